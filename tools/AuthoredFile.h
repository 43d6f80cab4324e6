#pragma once
// One scene or template file of the content pack held as JSON for an authoring command: its objects with
// their paths, local and world placement, the components a node carries (those of an included template's
// root as well), and the check-then-write of the edited text.
#include "engine/base/Math.h"
#include "tools/ContentFiles.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class TypeInfo;
}

namespace Dorvane::Tools {

struct Placement {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 scale{1.0f};

    engine::Vec3 Apply(const engine::Vec3& point) const { return position + rotation * (scale * point); }
    Placement Then(const Placement& child) const;  // the child's placement in this one's space
    // `world` expressed in this placement's space (a non-uniform scale is ignored for the rotation).
    Placement Local(const Placement& world) const;
};

class AuthoredFile {
public:
    // Null with `error` set when the file is missing, outside the pack, or no scene or template.
    static std::optional<AuthoredFile> Open(const std::filesystem::path& contentRoot, const std::string& relative, std::string& error);

    const std::string& Display() const { return display; }
    bool IsScene() const { return isScene; }
    OrderedJson& Json() { return json; }

    struct Node {
        OrderedJson* json = nullptr;
        std::string path;                 // "Room 1/Bandit A"
        std::vector<OrderedJson*> chain;  // ancestors, outermost first
    };
    // Every object in file order, parents before children.
    std::vector<Node> Nodes();
    // By "id", else by path.
    std::optional<Node> Find(const std::string& idOrPath);
    // The object's name as the game builds it: its own, else its template's root's, else "Object".
    std::string NameOf(const OrderedJson& node) const;
    // The components of the node, those of the template it includes first (recursively).
    std::vector<OrderedJson> ComponentsOf(const OrderedJson& node) const;
    bool Carries(const OrderedJson& node, const engine::TypeInfo& type) const;
    static Placement LocalPlacement(const OrderedJson& node);
    static Placement WorldPlacement(const Node& node);
    // Removes the node (and its subtree) from its parent's children or the scene's objects.
    bool Remove(const Node& node);
    // Whether `key` names a template of the pack.
    bool TemplateExists(const std::string& key) const { return TemplateFile(key).has_value(); }
    // The template's file as JSON; none when `key` names no template or it is not an object.
    std::optional<OrderedJson> TemplateJson(const std::string& key) const;
    // `base`, or `base_2`, `base_3`... so that no object or component of the file has it yet.
    std::string UnusedId(const std::string& base) const;

    // Loads the edited JSON in a scratch world; the problems, naming this file, when it does not load.
    std::vector<std::string> Check();
    // Checks, then writes unless `dryRun`; reports on `out` or `err`. 0, or 1 when it did not load or write.
    int Commit(bool dryRun, std::ostream& out, std::ostream& err);

private:
    std::optional<std::filesystem::path> TemplateFile(const std::string& key) const;

    std::filesystem::path root;
    std::filesystem::path file;
    std::string display;
    bool isScene = false;
    int indent = 2;
    OrderedJson json;
};

// Every engine and game type, so that content names resolve (repeating it is harmless).
void RegisterAllTypes();
// The registered type; null when unknown.
const engine::TypeInfo* FindRegisteredType(const std::string& name);
// Rounded to what a designer would write (1e-4), for positions and angles the tools compute.
double Tidy(float value);
OrderedJson TidyArray(const engine::Vec3& v);

}  // namespace Dorvane::Tools
