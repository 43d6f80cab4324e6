#pragma once
// The balancing-table commands: weapons out to tables/weapons/<asset id>.tsv and back, characters in
// from tables/characters/<asset id>.tsv. An import checks every row of every table first and changes no
// file when any is bad.
#include "tools/ToolCommands.h"

namespace Dorvane::Tools {

int RunExportWeapons(CommandContext& context);
int RunImportWeapons(CommandContext& context);
int RunImportCharacters(CommandContext& context);
// The worlds' enemy health (column 2) and damage (column 6) multipliers, all worlds or none.
int RunImportWorlds(CommandContext& context);
// Not a balancing command, but as small: checks the whole content pack (ValidateCommand.cpp).
int RunValidate(CommandContext& context);
// Writes the baked navigation meshes of the pack's scenes (NavBakeCommand.cpp).
int RunBakeNavMesh(CommandContext& context);

}  // namespace Dorvane::Tools
