/*
 * Maps the first command line word to a function and runs it with the remaining words. One table
 * of rows serves both the lookup and the printed usage, so a new row shows up in the help and can
 * be run without further code. The chosen command's return value becomes the exit code; a missing
 * or unknown command gives 2.
 */
#include "tools/ToolCommands.h"

#include "tools/AuthoringCommands.h"
#include "tools/BalancingCommands.h"

#include <array>
#include <ostream>
#include <string_view>

namespace Dorvane::Tools {
namespace {

// The array's length follows from the rows, so adding one needs no count. The row order is the
// order of the help text, and the first row with a matching name wins, so names must differ.
constexpr std::array kCommands{
    ToolCommand{"validate", "[--content DIR]",
                "load every scene, template and data asset of the pack and list each problem", &RunValidate},
    ToolCommand{"export-weapons", "[--content DIR] [--out DIR] [--weapon ID]",
                "write each weapon's balancing table (default: <content>/tables/weapons/<id>.tsv)", &RunExportWeapons},
    ToolCommand{"import-weapons", "[--content DIR] [--tables DIR]",
                "read the weapon tables back into the weapon assets, all or nothing", &RunImportWeapons},
    ToolCommand{"import-characters", "[--content DIR] [--tables DIR]",
                "read the character tables (default: <content>/tables/characters) into the character assets",
                &RunImportCharacters},
    ToolCommand{"import-worlds", "[--content DIR] [--table FILE] [--collection ID]",
                "read the world table (default: <content>/tables/worlds.tsv) into the level collection's enemy multipliers",
                &RunImportWorlds},
    ToolCommand{"bake-navmesh", "[--content DIR] [--scene KEY]",
                "bake the navigation mesh of every surface with a baked file (all scenes, or one) and write it under content/",
                &RunBakeNavMesh},
    ToolCommand{"replace-objects", "[--content DIR] --file FILE --replacer ID|PATH [--dry-run]",
                "swap the placeholders a SceneObjectReplacement lists for instances of its template, in place",
                &RunReplaceObjects},
    ToolCommand{"rename-enemies", "[--content DIR] --file FILE [--dry-run]",
                "cut the last \" K_\" marker from the bandit names in the rooms of each EnemyAlertByKillCount",
                &RunRenameEnemies},
    ToolCommand{"copy-character", "[--content DIR] --file FILE [--from FILE] --source ID|PATH --destination ID|PATH [--dry-run]",
                "give a new enemy body what a finished enemy has: root components, receivers, triggers, sight, armour, gun",
                &RunCopyCharacter},
    ToolCommand{"clone-ragdoll", "[--content DIR] --file FILE --cloner ID|PATH [--dry-run]",
                "give the bones of a character with a RagdollCloner the bodies, shapes, joints and receivers of its source rig",
                &RunCloneRagdoll},
    ToolCommand{"check-navmesh", "[--content DIR] --scene KEY",
                "report for each NavmeshChecker of the scene whether the navigation mesh lies within 0.1 of it",
                &RunCheckNavmesh},
    ToolCommand{"weapon-buttons", "[--content DIR] --file FILE --creator ID|PATH create|rearrange|rearrange-by-price|clear [--dry-run]",
                "make one cell per weapon of a WeaponButtonCreator's class (replacing the ones it made), order or remove its cells",
                &RunWeaponButtons},
    ToolCommand{"gather-mission-holders", "[--content DIR] --file FILE [--dry-run]",
                "fill each MapUI's world blocks and each MissionHoldersChunk's cards with those below it, inactive ones included",
                &RunGatherMissionHolders},
};

// The caller picks the stream: help that was asked for goes to the normal output, help after a
// mistake to the error output.
void PrintUsage(std::ostream& out) {
    out << "usage: dorvane-tools <command> [options]\n\ncommands:\n";
    for (const ToolCommand& command : kCommands)
        out << "  " << command.name << " " << command.usage << "\n      " << command.summary << "\n";
}

}  // namespace

// The span looks at the static table, so it stays valid for the whole run of the program.
std::span<const ToolCommand> ToolCommands() { return kCommands; }

// The argument count is tested first, so argv[1] is not read when it is absent. No command prints
// the usage to the error stream and returns 2; "help" prints it to the output and returns 0.
int RunTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    if (argc < 2 || std::string_view(argv[1]) == "help" || std::string_view(argv[1]) == "--help") {
        PrintUsage(argc < 2 ? err : out);
        return argc < 2 ? 2 : 0;
    }
    const std::string_view name = argv[1];
    for (const ToolCommand& command : kCommands) {
        if (name != command.name) continue;
        // The command sees only what follows its name: "validate --content packs" gives the two
        // words "--content" and "packs". With nothing after the name both pointers are equal and
        // the list is empty.
        CommandContext context{{argv + 2, argv + argc}, out, err};
        return command.run(context);
    }
    // Reached only when no row matched, since a match returns from inside the loop.
    err << "unknown command \"" << name << "\"\n";
    PrintUsage(err);
    return 2;
}

}  // namespace Dorvane::Tools
