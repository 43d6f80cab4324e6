/*
 * Holds one scene or template as ordered JSON, finds and places its objects, and puts the edited
 * text back only after the engine has loaded a candidate copy of it. Open fills the state the
 * other methods share, and Nodes walks the tree and hands out raw pointers into that JSON, on
 * which Find, WorldPlacement and Remove rely. Nodes must therefore be fetched again after an edit
 * that adds or erases list elements, and must not outlive the AuthoredFile. Names and components
 * are resolved by following template references to other files of the pack. Commit runs Check
 * first and then writes the same dump.
 */
#include "tools/AuthoredFile.h"

#include "engine/app/Engine.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"
#include "game/GameModule.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <unistd.h>

namespace Dorvane::Tools {
namespace {

// The value counts only as a whole: [1, 2] or a list with a string in it gives the full fallback,
// not a partly filled vector.
engine::Vec3 ReadVec3(const OrderedJson& node, const char* key, engine::Vec3 fallback) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The indent is taken from the leading spaces of the second line, so rewriting a file keeps its
// layout. Text on one line, or a second line that starts with a tab or no space, gives 2.
int DetectIndent(const std::string& text) {
    const auto newline = text.find('\n');
    if (newline == std::string::npos) return 2;
    int spaces = 0;
    for (std::size_t k = newline + 1; k < text.size() && text[k] == ' '; ++k) ++spaces;
    return spaces > 0 ? spaces : 2;
}

void Walk(OrderedJson& list, std::string prefix, std::vector<OrderedJson*>& chain, std::vector<AuthoredFile::Node>& nodes,
          const AuthoredFile& file) {
    if (!list.is_array()) return;
    for (auto& child : list) {
        if (!child.is_object()) continue;
        const std::string path = prefix.empty() ? file.NameOf(child) : prefix + "/" + file.NameOf(child);
        // The chain is copied into the node because the walk goes on changing it. Adding the node
        // before descending is what puts parents ahead of their children.
        nodes.push_back({&child, path, chain});
        if (auto it = child.find("children"); it != child.end()) {
            // The push and pop enclose the recursion, so the chain holds exactly the ancestors of
            // the list being walked.
            chain.push_back(&child);
            Walk(*it, path, chain, nodes, file);
            chain.pop_back();
        }
    }
}

}  // namespace

// Without rotation, a parent at x = 10 with scale 2 and a child at x = 1 give 10 + 2 * 1 = 12, and
// the scales multiply.
Placement Placement::Then(const Placement& child) const {
    return {Apply(child.position), rotation * child.rotation, scale * child.scale};
}

Placement Placement::Local(const Placement& world) const {
    const engine::Quat inverse = glm::inverse(rotation);
    engine::Vec3 offset = inverse * (world.position - position);
    // This undoes Then in reverse order: translation, rotation, then scale. With a parent at x =
    // 10 and scale 2, a world x of 12 gives (12 - 10) / 2 = 1. An axis scaled to almost nothing
    // cannot be undone, so it yields 0 instead of an infinite value.
    for (int axis = 0; axis < 3; ++axis) offset[axis] = std::fabs(scale[axis]) > 1e-6f ? offset[axis] / scale[axis] : 0.0f;
    engine::Vec3 localScale = world.scale;
    for (int axis = 0; axis < 3; ++axis) localScale[axis] = std::fabs(scale[axis]) > 1e-6f ? localScale[axis] / scale[axis] : 0.0f;
    return {offset, inverse * world.rotation, localScale};
}

std::optional<AuthoredFile> AuthoredFile::Open(const std::filesystem::path& contentRoot, const std::string& relative, std::string& error) {
    AuthoredFile result;
    result.root = contentRoot;
    result.file = contentRoot / relative;
    result.display = engine::DisplayPath(result.file, contentRoot);
    // Normalising first turns "scenes/../../x" into "../x", which the prefix test then catches.
    // Absolute paths need their own test, because joining one to the root discards the root.
    const std::string normal = std::filesystem::path(relative).lexically_normal().generic_string();
    if (std::filesystem::path(relative).is_absolute() || normal.starts_with("..")) {
        error = relative + ": not a path inside the content folder";
        return std::nullopt;
    }
    result.isScene = normal.starts_with("scenes/") && normal.ends_with(".scene.json");
    if (!result.isScene && !(normal.starts_with("templates/") && normal.ends_with(".json"))) {
        error = relative + ": not a scene (scenes/NAME.scene.json) or a template (templates/NAME.json)";
        return std::nullopt;
    }
    std::string text;
    if (!ReadTextFile(result.file, text)) {
        error = result.display + ": cannot read the file";
        return std::nullopt;
    }
    result.indent = DetectIndent(text);
    // With exceptions off, malformed text gives a discarded value that is not an object, so it
    // ends in the same error as a wrong shape.
    result.json = OrderedJson::parse(text, nullptr, false);
    // The contains test must come before the index, since indexing a missing key of a non-const
    // object would insert it.
    const bool shaped = result.isScene ? result.json.is_object() && result.json.contains("objects") && result.json["objects"].is_array()
                                       : result.json.is_object();
    if (!shaped) {
        error = result.display + (result.isScene ? ": expected an object with an \"objects\" list" : ": expected an object template");
        return std::nullopt;
    }
    return result;
}

std::vector<AuthoredFile::Node> AuthoredFile::Nodes() {
    std::vector<Node> nodes;
    std::vector<OrderedJson*> chain;
    if (isScene) {
        Walk(json["objects"], "", chain, nodes, *this);
    } else {
        // A template is a single object, so its root is the document itself and has an empty
        // chain; its children start with that root as their ancestor.
        nodes.push_back({&json, NameOf(json), {}});
        if (auto it = json.find("children"); it != json.end()) {
            chain.push_back(&json);
            Walk(*it, NameOf(json), chain, nodes, *this);
        }
    }
    return nodes;
}

std::optional<AuthoredFile::Node> AuthoredFile::Find(const std::string& idOrPath) {
    const auto nodes = Nodes();
    // The ids are searched through the whole file before any path, so an id match wins even over
    // an earlier object with that path. Among equal paths the first in file order is returned.
    for (const Node& node : nodes)
        if (node.json->value("id", std::string()) == idOrPath) return node;
    for (const Node& node : nodes)
        if (node.path == idOrPath) return node;
    return std::nullopt;
}

std::optional<std::filesystem::path> AuthoredFile::TemplateFile(const std::string& key) const {
    const OrderedJson catalog = ReadOrderedJson(root / "catalog.json");
    if (catalog.is_object() && catalog.contains("entries") && catalog["entries"].is_object()) {
        const auto& entries = catalog["entries"];
        // A catalog entry counts only if its kind is "template", and it takes precedence over the
        // file named after the key in the templates folder.
        if (auto it = entries.find(key); it != entries.end() && it->is_object() && it->value("kind", std::string()) == "template")
            return root / it->value("file", std::string());
    }
    const auto fallback = root / "templates" / (key + ".json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(fallback, ec)) return fallback;
    return std::nullopt;
}

std::optional<OrderedJson> AuthoredFile::TemplateJson(const std::string& key) const {
    const auto path = TemplateFile(key);
    if (!path) return std::nullopt;
    OrderedJson content = ReadOrderedJson(*path);
    if (!content.is_object()) return std::nullopt;
    return content;
}

std::string AuthoredFile::UnusedId(const std::string& base) const {
    // A std::function is used so that the lambda can call itself. It compares "id" and "$id" at
    // every depth, so objects and components share one set of names.
    std::function<bool(const OrderedJson&, const std::string&)> used = [&](const OrderedJson& value, const std::string& id) {
        if (value.is_object()) {
            for (const char* key : {"id", "$id"})
                if (auto it = value.find(key); it != value.end() && it->is_string() && it->get<std::string>() == id) return true;
            for (const auto& child : value)
                if (used(child, id)) return true;
        } else if (value.is_array()) {
            for (const auto& child : value)
                if (used(child, id)) return true;
        }
        return false;
    };
    std::string id = base;
    // With "Gun" and "Gun_2" taken, "Gun" gives "Gun_3". Nothing is reserved: a new id must be put
    // into the JSON before the next one is asked for, or the same name comes back.
    for (int n = 2; used(json, id); ++n) id = base + "_" + std::to_string(n);
    return id;
}

std::string AuthoredFile::NameOf(const OrderedJson& node) const {
    // A copy is needed because each step replaces the current object with the root of the template
    // it includes.
    OrderedJson current = node;
    for (int depth = 0; depth < 16; ++depth) {  // a template that includes itself is a content error
        if (auto it = current.find("name"); it != current.end() && it->is_string()) return it->get<std::string>();
        auto it = current.find("template");
        if (it == current.end() || !it->is_string()) break;
        auto included = TemplateJson(it->get<std::string>());
        if (!included) break;
        current = std::move(*included);
    }
    return "Object";
}

std::vector<OrderedJson> AuthoredFile::ComponentsOf(const OrderedJson& node) const {
    // The included templates' roots, innermost last; a loop is a content error, so stop after a few.
    std::vector<OrderedJson> levels{node};
    for (int depth = 0; depth < 16; ++depth) {
        auto it = levels.back().find("template");
        if (it == levels.back().end() || !it->is_string()) break;
        auto next = TemplateJson(it->get<std::string>());
        if (!next) break;
        levels.push_back(std::move(*next));
    }
    std::vector<OrderedJson> components;
    // The levels run from the node to its deepest template, and going backwards puts the deepest
    // first. If a node includes B and B includes C, the order is C's components, B's, then the
    // node's own.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        if (auto it = level->find("components"); it != level->end() && it->is_array())
            for (const auto& component : *it) components.push_back(component);
    return components;
}

bool AuthoredFile::Carries(const OrderedJson& node, const engine::TypeInfo& type) const {
    for (const OrderedJson& component : ComponentsOf(node)) {
        if (!component.is_object()) continue;
        // Names resolve through the registry, so RegisterAllTypes must have run before. An unknown
        // name is skipped, and IsA lets a component of a derived type count as well.
        const engine::TypeInfo* own = FindRegisteredType(component.value("$type", std::string()));
        if (own && own->IsA(type)) return true;
    }
    return false;
}

Placement AuthoredFile::LocalPlacement(const OrderedJson& node) {
    Placement placement;
    placement.position = ReadVec3(node, "position", engine::Vec3(0.0f));
    placement.rotation = engine::math::Euler(ReadVec3(node, "rotation", engine::Vec3(0.0f)));
    placement.scale = ReadVec3(node, "scale", engine::Vec3(1.0f));
    return placement;
}

Placement AuthoredFile::WorldPlacement(const Node& node) {
    Placement world;
    // A default Placement is the identity and the chain starts with the outermost ancestor, so
    // each step moves one level further in. Reversing the order would give another result once
    // rotation or scale is involved.
    for (const OrderedJson* ancestor : node.chain) world = world.Then(LocalPlacement(*ancestor));
    return world.Then(LocalPlacement(*node.json));
}

bool AuthoredFile::Remove(const Node& node) {
    // A node with ancestors lives in its parent's children, and one without lives in the scene's
    // objects. A template's root lies in no list, so it cannot be removed and the result is false.
    OrderedJson* list = node.chain.empty() ? (isScene ? &json["objects"] : nullptr) : &(*node.chain.back())["children"];
    if (!list || !list->is_array()) return false;
    for (std::size_t k = 0; k < list->size(); ++k) {
        // The address is compared, not the content, so an identical sibling is not taken by
        // mistake. Erasing shifts the later elements, after which pointers held to them refer to
        // something else.
        if (&(*list)[k] != node.json) continue;
        list->erase(k);
        return true;
    }
    return false;
}

std::vector<std::string> AuthoredFile::Check() {
    RegisterAllTypes();
    // The candidate is placed beside the real file under its own name: A.scene.json in process 42
    // becomes .A.scene.json.check-42. The real file stays untouched while the edit is tried.
    const auto candidate = file.parent_path() / ("." + file.filename().string() + ".check-" + std::to_string(getpid()));
    std::string error;
    std::vector<std::string> problems;
    if (!WriteFilesTogether({{candidate, json.dump(indent) + "\n"}}, error)) return {error};
    const std::string candidateDisplay = engine::DisplayPath(candidate, root);
    {
        engine::World world;
        engine::AssetSettings settings;
        settings.contentFolder = root;
        settings.cacheFolder = std::filesystem::temp_directory_path() / "dorvane-tools-no-cache";
        settings.runEnableHooks = false;
        settings.bundlesFromSource = true;
        auto& assets = world.AddSystem<engine::AssetSystem>(world, settings);
        try {
            if (isScene)
                assets.CheckSceneFile(candidate);
            else
                assets.CheckTemplateFile(candidate);
        } catch (const engine::ContentError& e) {
            // The loader saw only the candidate, so a leading candidate path is replaced by the
            // real file's; the message then names the file the user is editing.
            std::string message = e.what();
            if (message.starts_with(candidateDisplay)) message.replace(0, candidateDisplay.size(), display);
            problems.push_back(message);
        }
    }
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing, and it does not count as a problem
    // of the content.
    std::filesystem::remove(candidate, ec);
    return problems;
}

int AuthoredFile::Commit(bool dryRun, std::ostream& out, std::ostream& err) {
    // The check comes before the dry-run test, so a dry run also returns 1 for an edit that would
    // not load.
    const auto problems = Check();
    if (!problems.empty()) {
        for (const std::string& problem : problems) err << problem << "\n";
        err << display << ": the edited file would not load; nothing written\n";
        return 1;
    }
    if (dryRun) {
        out << "dry run: " << display << " not written\n";
        return 0;
    }
    std::string error;
    // Indent and final newline are the same as in Check, so the text written is the text that was
    // loaded.
    if (!WriteFilesTogether({{file, json.dump(indent) + "\n"}}, error)) {
        err << error << "\n";
        return 1;
    }
    out << display << " written\n";
    return 0;
}

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
}

const engine::TypeInfo* FindRegisteredType(const std::string& name) { return engine::TypeRegistry::Global().Find(name); }

double Tidy(float value) {
    // Rounding is done in double so that the JSON shows a short number: 0.1f widens to about
    // 0.1000000015, becomes 1000 after scaling and rounding, and comes out as 0.1.
    const double rounded = std::round(static_cast<double>(value) * 1e4) / 1e4;
    // For example, -0.00001 scales to -0.1 and rounds to negative zero, which compares equal to
    // 0.0 and is replaced by it.
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0"
}

OrderedJson TidyArray(const engine::Vec3& v) { return OrderedJson::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

}  // namespace Dorvane::Tools
