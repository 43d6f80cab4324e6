// rename-enemies: the bandits of every room that carries an EnemyAlertByKillCount lose the last " K_"
// marker of their names (the marker groups them while a level is built).
#include "game/characters/LevelAuthoringComponents.h"
#include "game/flow/Room.h"
#include "tools/AuthoredFile.h"
#include "tools/AuthoringCommands.h"
#include "tools/ToolOptions.h"

#include <ostream>
#include <set>

namespace Dorvane::Tools {

// Works in two passes over one list of nodes: the first finds the room of each marker, the second
// renames the bandits below those rooms. A marker without a room, or a file without a marker, ends
// the run with 1 before any name is touched; 0 without a commit means there was nothing to rename.
int RunRenameEnemies(CommandContext& context) {
    const auto options = ToolOptions::Parse(context.args, {"content", "file"}, context.err, {"dry-run"});
    if (!options) return 2;
    if (!options->Has("file")) {
        context.err << "rename-enemies needs --file\n";
        return 2;
    }
    RegisterAllTypes();
    std::string error;
    auto file = AuthoredFile::Open(options->ContentFolder(), options->Get("file"), error);
    if (!file) {
        context.err << error << "\n";
        return 1;
    }
    const engine::TypeInfo& marker = engine::TypeOf<Utilities::EnemyAlertByKillCount>();
    const engine::TypeInfo& room = engine::TypeOf<Environment::Room>();
    const engine::TypeInfo& bandit = engine::TypeOf<Characters::Bandit>();

    const auto nodes = file->Nodes();
    std::set<const OrderedJson*> rooms;
    int markers = 0;
    for (const auto& node : nodes) {
        if (!file->Carries(*node.json, marker)) continue;
        ++markers;
        // The room is the object itself or its nearest parent with a Room.
        const OrderedJson* found = file->Carries(*node.json, room) ? node.json : nullptr;
        // The chain ends with the direct parent, so walking it backwards meets the nearest room
        // first and stops there; a room further out is not marked.
        for (auto up = node.chain.rbegin(); !found && up != node.chain.rend(); ++up)
            if (file->Carries(**up, room)) found = *up;
        if (!found) {
            context.err << file->Display() << ": " << node.path << "/EnemyAlertByKillCount: no Room on the object or its parents\n";
            return 1;
        }
        // Several markers in one room give a single entry, as the set compares JSON addresses.
        rooms.insert(found);
    }
    if (markers == 0) {
        context.err << file->Display() << ": no EnemyAlertByKillCount in the file\n";
        return 1;
    }
    int renamed = 0;
    for (const auto& node : nodes) {
        bool inRoom = false;
        // The chain holds parents at any depth, so a bandit in a room nested inside a marked room
        // counts too. The object itself is not in its chain.
        for (const OrderedJson* up : node.chain) inRoom = inRoom || rooms.count(up) > 0;
        if (!inRoom || !file->Carries(*node.json, bandit)) continue;
        const std::string name = file->NameOf(*node.json);
        const std::string cleaned = Utilities::EnemyAlertByKillCount::CleanedName(name);
        // A name without the marker comes back equal and is skipped, so only real changes are
        // logged and counted.
        if (cleaned == name) continue;
        context.out << "rename " << node.path << " to \"" << cleaned << "\"\n";
        (*node.json)["name"] = cleaned;
        ++renamed;
    }
    if (renamed == 0) {
        context.out << file->Display() << ": no bandit name carries the marker; nothing changed\n";
        return 0;
    }
    return file->Commit(options->Has("dry-run"), context.out, context.err);
}

}  // namespace Dorvane::Tools
