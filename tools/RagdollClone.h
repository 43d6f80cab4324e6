#pragma once
// What clone-ragdoll does to one character of a scene or template (JSON through AuthoredFile): the set-up
// pairs each active rigid body of the source rig with the character's bone of the same name (depth-first,
// the first match wins, the source rig itself never searched), tags and layers the bone as a body part and
// gives it a rigid body, a collider of the body's shape, a joint and a damage receiver when the source has
// them, each only once however often it runs; the match then copies the pose (set as the world pose under
// the bone's parent), the body, shape, joint (its connected body remapped into the character's rig) and
// receiver settings, and switches the source rig off.
//
// Pairs are kept as pairs: a source body without a bone is reported and left out, so no later bone is
// given another's settings.
#include "tools/AuthoredFile.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace Dorvane::Tools {

class RagdollClone {
public:
    RagdollClone(AuthoredFile& file, AuthoredFile::Node cloner, OrderedJson& component, std::ostream& log);

    // False (with the reason on the log) when the source rig is missing or inside no file object.
    bool SetUp();
    void Match();

    struct Pair {
        std::string sourcePath;
        std::string bonePath;
    };
    const std::vector<Pair>& Pairs() const { return pairs; }
    const std::vector<std::string>& Unmatched() const { return unmatched; }

private:
    OrderedJson* NodeAt(const std::string& path);
    AuthoredFile::Node NodeInfo(const std::string& path);
    OrderedJson* ComponentOf(OrderedJson& node, const std::string& type);
    OrderedJson& GetOrAdd(OrderedJson& node, const std::string& type);
    std::string IdOf(OrderedJson& holder, const char* key, const std::string& wanted);
    void CopyKeys(const OrderedJson& from, OrderedJson& to, std::initializer_list<const char*> keys);

    AuthoredFile& file;
    AuthoredFile::Node cloner;
    OrderedJson& component;
    std::ostream& log;
    std::string sourceRootPath;
    std::vector<Pair> pairs;
    std::vector<std::string> unmatched;
    std::set<std::string> ids;
};

}  // namespace Dorvane::Tools
