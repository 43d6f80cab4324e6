#pragma once
// Gives a freshly imported enemy body what a finished enemy has: the components of its root, the damage
// receivers on the humanoid bones, and for a bandit its alert triggers, sight, armour and gun. Works on the
// JSON of the two characters (one file or two) with the rules below; every field goes through the type
// registry, so what the copy writes is what the game would load.
//
// Reference rules, per field of a copied component:
//  - a reference to a component is carried only into an empty member, and never when it points into the
//    source character (the destination keeps its own);
//  - a list of component references likewise, judged by its first element, and not when the source list
//    is empty;
//  - any other reference (objects, data assets, records) is carried, but one that points into the source
//    character is remapped to the destination's object at the same path; without such an object the
//    member is skipped with a warning, so the destination never keeps a reference into the source.
#include "engine/reflect/TypeInfo.h"
#include "tools/AuthoredFile.h"

#include <functional>
#include <map>
#include <set>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Dorvane::Tools {

// The pair formed for each matched body part.
struct DamageReceivers {
    std::string m_OriginalDamageReceiver;     // path of the source bone
    std::string m_DestinationDamageReceiver;  // path of the destination bone
};

class CopyAiCharacter {
public:
    // `source` may be the same file as `destination`; the source is only read.
    CopyAiCharacter(AuthoredFile& source, AuthoredFile::Node sourceRoot, AuthoredFile& destination, AuthoredFile::Node destinationRoot,
                    std::ostream& log);

    void MatchAll();
    void MatchCurrentObject();
    void MatchDamageReceiver();
    void MatchAlertTrigger();
    void CopySpotBehaviour();
    void MatchArmor();
    void MatchGun();

    // Copies one source component onto the destination object at `destinationPath` (relative to the
    // destination root, "" for the root). False when the rules skip the component.
    bool CopyComponent(const OrderedJson& sourceComponent, const std::string& sourceObjectPath, const std::string& destinationPath);

    const std::vector<DamageReceivers>& Receivers() const { return receivers; }
    int Warnings() const { return warnings; }

private:
    struct Part {
        const OrderedJson* json;
        std::string path;  // relative to the character root; "" for the root
        bool activeInHierarchy;
    };
    enum class FieldKind { Value, ComponentReference, ComponentReferenceList, OtherReference };

    bool CopyComponentOnto(const OrderedJson& sourceComponent, const std::string& sourceObjectPath, OrderedJson& destinationObject,
                           const std::string& destinationPath);
    // A new object under the destination's `parentPath`, named and placed like the source part; null
    // when the parent is missing.
    OrderedJson* AddDestinationObject(const std::string& parentPath, const Part& like, std::string& newPath);
    std::vector<Part> SourceParts() const;
    std::vector<Part> DestinationParts();
    OrderedJson* DestinationAt(const std::string& path);
    bool HasComponent(const OrderedJson& node, const std::string& typeName) const;
    std::vector<const OrderedJson*> ComponentsOfType(const OrderedJson& node, const std::string& typeName) const;
    static FieldKind KindOf(const engine::FieldInfo& field);

    // Where a source-file id points: inside the source character (its relative path), elsewhere in the
    // source file, or nowhere in it (a data asset id).
    struct IdTarget {
        bool inSource = false;
        std::string path;
        std::string componentType;  // set for a component's $id
    };
    std::optional<IdTarget> SourceId(const std::string& id) const;
    bool PointsIntoSource(const OrderedJson& value) const;
    // The id to write in the destination for `id`, or none (the warning says why).
    std::optional<std::string> DestinationId(const std::string& id, const std::string& sourceObjectPath, const std::string& destinationPath,
                                             std::string& why);
    std::optional<OrderedJson> RemapValue(const OrderedJson& value, const std::string& sourceObjectPath, const std::string& destinationPath,
                                          std::string& why);
    std::string UniqueId(const std::string& base);
    void Warn(const std::string& where, const std::string& what);
    std::string DestinationDisplay(const std::string& path) const;

    AuthoredFile& sourceFile;
    AuthoredFile& destinationFile;
    OrderedJson sourceRoot;  // a snapshot: the destination's edits never move it
    std::string sourceRootPath;
    OrderedJson* destinationRoot;
    std::string destinationRootPath;
    std::string destinationRootId;
    bool sameFile;
    std::map<std::string, IdTarget> sourceIds;
    std::set<std::string> destinationIds;
    std::vector<DamageReceivers> receivers;
    std::ostream& log;
    int warnings = 0;
};

}  // namespace Dorvane::Tools
