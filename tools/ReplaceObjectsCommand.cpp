// replace-objects: a SceneObjectReplacement's listed placeholders become instances of its template, placed
// under the replacement's object where each placeholder stood in the world, and leave its list.
#include "tools/AuthoredFile.h"
#include "tools/AuthoringCommands.h"
#include "tools/ToolOptions.h"

#include <fmt/format.h>

#include <ostream>

namespace Dorvane::Tools {
namespace {

// Gives the first matching component as a pointer into the node's own JSON, or null when there is
// none. The pointer is good only until that JSON is moved by a removal or an insertion.
OrderedJson* ReplacementComponent(OrderedJson& node) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (auto& component : *it)
        if (component.is_object() && component.value("$type", std::string()) == "SceneObjectReplacement") return &component;
    return nullptr;
}

// An object counts as containing itself. The test compares JSON addresses, so both nodes must have
// been looked up in the same state of the file.
bool Contains(const AuthoredFile::Node& ancestor, const AuthoredFile::Node& node) {
    if (ancestor.json == node.json) return true;
    for (const OrderedJson* up : node.chain)
        if (up == ancestor.json) return true;
    return false;
}

// For the log only; expects an array of at least three numbers.
std::string Vector(const OrderedJson& v) { return fmt::format("({}, {}, {})", v[0].get<double>(), v[1].get<double>(), v[2].get<double>()); }

}  // namespace

// Checks the whole list first, then takes the placeholders out one by one while collecting their
// instances, and appends those to the replacement's children at the end. Nothing reaches the disk
// before the commit.
int RunReplaceObjects(CommandContext& context) {
    const auto options = ToolOptions::Parse(context.args, {"content", "file", "replacer"}, context.err, {"dry-run"});
    if (!options) return 2;
    if (!options->Has("file") || !options->Has("replacer")) {
        context.err << "replace-objects needs --file and --replacer\n";
        return 2;
    }
    RegisterAllTypes();
    std::string error;
    auto file = AuthoredFile::Open(options->ContentFolder(), options->Get("file"), error);
    if (!file) {
        context.err << error << "\n";
        return 1;
    }
    const std::string replacerName = options->Get("replacer");
    auto replacer = file->Find(replacerName);
    OrderedJson* component = replacer ? ReplacementComponent(*replacer->json) : nullptr;
    if (!component) {
        context.err << file->Display() << ": " << replacerName << ": no object with a SceneObjectReplacement\n";
        return 1;
    }
    const std::string where = file->Display() + ": " + replacer->path + "/SceneObjectReplacement";
    const std::string key = component->value("m_Object", std::string());
    if (key.empty() || !file->TemplateExists(key)) {
        context.err << where << ".m_Object: " << (key.empty() ? "no template set" : "\"" + key + "\" names no template") << "\n";
        return 1;
    }
    OrderedJson list = component->value("m_ReplaceObjectList", OrderedJson::array());
    if (!list.is_array()) {
        context.err << where << ".m_ReplaceObjectList: expected a list\n";
        return 1;
    }

    // Every entry is checked before anything moves, so a bad list leaves the file as it was.
    std::vector<std::string> ids;
    // Empty slots are passed over, so a list with nothing but empty slots ends as "nothing listed"
    // with exit code 0.
    for (const auto& entry : list) {
        if (entry.is_null() || (entry.is_string() && entry.get<std::string>().empty())) continue;  // an empty slot
        const std::string id = entry.is_string() ? entry.get<std::string>() : entry.dump();
        const auto target = file->Find(id);
        // The lookup can match by other means than the id, so the id found is compared with the
        // one asked for. An entry that is no string, such as 12, is dumped as text only for the
        // message.
        if (!entry.is_string() || !target || target->json->value("id", std::string()) != id) {
            context.err << where << ".m_ReplaceObjectList: \"" << id << "\" names no object of the file\n";
            return 1;
        }
        // Removing an ancestor of the replacement would take the replacement, and the place for
        // the new instances, with it.
        if (Contains(*target, *replacer)) {
            context.err << where << ".m_ReplaceObjectList: \"" << id << "\" holds the replacement itself\n";
            return 1;
        }
        ids.push_back(id);
    }
    if (ids.empty()) {
        context.out << where << ": nothing listed to replace\n";
        return 0;
    }

    // Taken once, before the first removal, while the replacer's node still points at valid JSON.
    const Placement parent = AuthoredFile::WorldPlacement(*replacer);
    std::vector<OrderedJson> instances;
    // Ids are walked instead of stored nodes because each removal can move the JSON that a node
    // found earlier points to.
    for (const std::string& id : ids) {
        const auto target = file->Find(id);
        // The new instance stands where the placeholder stood in the world, whatever the replacement's pose.
        const Placement local = parent.Local(AuthoredFile::WorldPlacement(*target));
        OrderedJson instance = OrderedJson::object();
        instance["template"] = key;
        // The position is relative to the replacement: with it at (10, 0, 0), unturned and
        // unscaled, a placeholder at (12, 0, 5) gives (2, 0, 5).
        instance["position"] = TidyArray(local.position);
        instance["rotation"] = TidyArray(engine::math::EulerAngles(local.rotation));
        context.out << "replace " << target->path << " by " << key << " at " << Vector(instance["position"]) << ", rotation "
                    << Vector(instance["rotation"]) << " under " << replacer->path << "\n";
        // Held back until the removals are over, since the replacer's node may be stale until it
        // is looked up again.
        instances.push_back(std::move(instance));
        file->Remove(*target);
    }
    // The removal may have moved the replacement's node within the JSON.
    replacer = file->Find(replacerName);
    // The component lies inside the replacer's JSON, so its pointer has to be renewed as well.
    component = ReplacementComponent(*replacer->json);
    (*component)["m_ReplaceObjectList"] = OrderedJson::array();  // the replaced objects are gone
    // A missing key is created here as null, which the next line turns into an empty list.
    OrderedJson& children = (*replacer->json)["children"];
    if (!children.is_array()) children = OrderedJson::array();
    for (auto& instance : instances) children.push_back(std::move(instance));
    return file->Commit(options->Has("dry-run"), context.out, context.err);
}

}  // namespace Dorvane::Tools
