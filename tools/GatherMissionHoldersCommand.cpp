// gather-mission-holders: fills, in a scene or template, each MapUI's list of world blocks and each
// MissionHoldersChunk's list of cards with what lies below it, inactive objects included, in hierarchy
// order, so a designer who adds or moves a card does not keep the lists by hand.
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"
#include "game/ui/menu/MapUI.h"
#include "game/ui/menu/MissionHolder.h"
#include "tools/AuthoredFile.h"
#include "tools/AuthoringCommands.h"
#include "tools/ToolOptions.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>

namespace Dorvane::Tools {
namespace {

OrderedJson* OwnComponent(OrderedJson& node, std::string_view type) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (auto& component : *it)
        if (component.is_object() && component.value("$type", std::string()) == type) return &component;
    return nullptr;
}

bool Below(const AuthoredFile::Node& ancestor, const AuthoredFile::Node& node) {
    return std::find(node.chain.begin(), node.chain.end(), ancestor.json) != node.chain.end();
}

std::string IdFor(AuthoredFile& file, const OrderedJson& node) {
    std::string base;
    bool upper = false;
    for (char c : file.NameOf(node)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = !base.empty();
            continue;
        }
        base += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                      : base.empty() ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return file.UnusedId(base.empty() ? "object" : base);
}

std::string Listed(const OrderedJson& list) {
    std::string text;
    if (list.is_array())
        for (const auto& entry : list) text += (text.empty() ? "" : ", ") + (entry.is_string() ? entry.get<std::string>() : entry.dump());
    return "[" + text + "]";
}

struct Gather {
    std::string_view ownerType;  // the component whose list is filled
    std::string_view field;
    const engine::TypeInfo* memberType;
};

}  // namespace

int RunGatherMissionHolders(CommandContext& context) {
    const auto options = ToolOptions::Parse(context.args, {"content", "file"}, context.err, {"dry-run"});
    if (!options) return 2;
    if (!options->Has("file")) {
        context.err << "gather-mission-holders needs --file\n";
        return 2;
    }
    RegisterAllTypes();
    std::string error;
    auto file = AuthoredFile::Open(options->ContentFolder(), options->Get("file"), error);
    if (!file) {
        context.err << error << "\n";
        return 1;
    }
    const Gather gathers[] = {
        {"MapUI", "m_MissionHoldersChunks", &engine::TypeOf<MissionHoldersChunk>()},
        {"MissionHoldersChunk", "MissionHolders", &engine::TypeOf<MissionHolder>()},
    };
    const engine::TypeInfo* ownerTypes[] = {&engine::TypeOf<MapUI>(), &engine::TypeOf<MissionHoldersChunk>()};

    // A key added to an object may copy the objects below it, so members get their ids first, one at a
    // time with the tree walked afresh, and the lists are read after.
    auto memberWithoutId = [&]() -> OrderedJson* {
        const auto nodes = file->Nodes();
        for (std::size_t g = 0; g < std::size(gathers); ++g)
            for (const AuthoredFile::Node& owner : nodes) {
                if (!OwnComponent(*owner.json, gathers[g].ownerType)) continue;
                for (const AuthoredFile::Node& node : nodes)
                    if (Below(owner, node) && !node.json->contains("id") && file->Carries(*node.json, *gathers[g].memberType)) return node.json;
            }
        return nullptr;
    };
    while (OrderedJson* member = memberWithoutId()) {
        const std::string id = IdFor(*file, *member);
        (*member)["id"] = id;
    }

    int owners = 0;
    bool changed = false;
    for (std::size_t g = 0; g < std::size(gathers); ++g) {
        const Gather& gather = gathers[g];
        const auto nodes = file->Nodes();
        for (const AuthoredFile::Node& owner : nodes) {
            OrderedJson* component = OwnComponent(*owner.json, gather.ownerType);
            if (!component) {
                if (file->Carries(*owner.json, *ownerTypes[g])) {
                    context.err << file->Display() << ": " << owner.path << "/" << gather.ownerType << "." << gather.field
                                << ": the component comes from the template \"" << owner.json->value("template", std::string())
                                << "\"; gather in that template\n";
                    return 1;
                }
                continue;
            }
            ++owners;
            OrderedJson list = OrderedJson::array();
            for (const AuthoredFile::Node& node : nodes)
                if (Below(owner, node) && file->Carries(*node.json, *gather.memberType)) list.push_back((*node.json)["id"]);
            const OrderedJson before = component->value(std::string(gather.field), OrderedJson::array());
            if (before == list) continue;
            context.out << owner.path << "/" << gather.ownerType << "." << gather.field << ": " << Listed(list) << " (was "
                        << Listed(before) << ")\n";
            // Only this component's own map grows here; no node below it is held across the change.
            (*component)[std::string(gather.field)] = std::move(list);
            changed = true;
        }
    }
    if (owners == 0) {
        context.err << file->Display() << ": no MapUI or MissionHoldersChunk to fill\n";
        return 1;
    }
    if (!changed) {
        context.out << file->Display() << ": every list is up to date; nothing written\n";
        return 0;
    }
    return file->Commit(options->Has("dry-run"), context.out, context.err);
}

}  // namespace Dorvane::Tools
