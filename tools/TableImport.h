#pragma once
// The part every table import shares: the tables of one folder read in turn, each checked against the
// asset named by its file name, and the asset files rewritten together only when no table had a problem.
#include "game/progression/BalancingTable.h"
#include "tools/ContentFiles.h"
#include "tools/ToolCommands.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Dorvane::Tools {

// What one table makes of its asset: its problems, or (when there are none) the change to the asset file.
struct TableEdit {
    std::vector<Data::TableError> problems;
    std::function<void(OrderedJson& asset)> apply;
};

// Checks the table `text` of asset `id`; nothing, with `error` set, when the asset cannot be loaded.
using TableReader = std::function<std::optional<TableEdit>(ContentFolder& content, const std::string& id,
                                                           const std::string& text, std::string& error)>;

// Imports the tables of --tables (by default tables/<tablesName> of the content folder).
int RunTableImport(CommandContext& context, const std::string& tablesName, const TableReader& read);

}  // namespace Dorvane::Tools
