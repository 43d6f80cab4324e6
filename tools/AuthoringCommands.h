#pragma once
// The level- and character-authoring commands. Each edits one scene or template file of the pack, checks
// the edited file by loading it the way the game does (every field through the type registry) and writes
// it only when it loads; with --dry-run it prints what would change and writes nothing.
#include "tools/ToolCommands.h"

namespace Dorvane::Tools {

// Swaps the placeholders listed by a SceneObjectReplacement for instances of its template.
int RunReplaceObjects(CommandContext& context);
// Cuts the last " K_" marker from the names of the bandits in the rooms of EnemyAlertByKillCount components.
int RunRenameEnemies(CommandContext& context);
// Copies a finished enemy's components, receivers, triggers, sight, armour and gun onto a new body.
int RunCopyCharacter(CommandContext& context);
// Builds a character's ragdoll from the source rig its RagdollCloner names, bone by bone by name.
int RunCloneRagdoll(CommandContext& context);
// Reports for each NavmeshChecker of a scene whether the navigation mesh lies within reach of it.
int RunCheckNavmesh(CommandContext& context);

// Creates, orders or clears the cells of a WeaponButtonCreator (one per weapon of its class).
int RunWeaponButtons(CommandContext& context);
// Fills each MapUI's world blocks and each MissionHoldersChunk's cards with what lies below it.
int RunGatherMissionHolders(CommandContext& context);

}  // namespace Dorvane::Tools
