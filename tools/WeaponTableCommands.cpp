// export-weapons and import-weapons.
#include "game/progression/BalancingTable.h"
#include "game/progression/WeaponData.h"
#include "tools/BalancingCommands.h"
#include "tools/ContentFiles.h"
#include "tools/TableImport.h"
#include "tools/ToolOptions.h"

#include <ostream>
#include <utility>

namespace Dorvane::Tools {
namespace {

using Data::WeaponData;
using Data::WeaponTable;

// Carries weapon balancing numbers between WeaponData assets and one .tsv table per weapon. Export
// loads the requested weapons, turns each into text with Export() and writes the tables in a
// single call once all have loaded. Import hands RunTableImport a reader that parses a table,
// checks it against the loaded weapon and returns either problems or an edit. That edit is
// ApplyWeaponTable, working on the asset's JSON: an optional field the table leaves out keeps its
// value in the asset, while the tier list is rebuilt from the table.
void ApplyWeaponTable(OrderedJson& asset, const WeaponTable& table) {
    if (table.DisplayName) asset["DisplayName"] = *table.DisplayName;
    if (table.Price) asset["Price"] = *table.Price;
    if (table.ShotCount) asset["ShotCount"] = *table.ShotCount;
    if (table.BurstCount) asset["BurstCount"] = *table.BurstCount;
    if (table.DelayBetweenBurst) asset["DelayBetweenBurst"] = AuthoredNumber(*table.DelayBetweenBurst);
    if (table.LevelMinMax) asset["LevelMinMax"] = OrderedJson::array({table.LevelMinMax->x, table.LevelMinMax->y});
    OrderedJson tiers = OrderedJson::array();
    for (const Data::UpgradableStats& tier : table.Tiers) {
        OrderedJson stats = OrderedJson::object();
        stats["Damage"] = tier.Stats.Damage;
        stats["RoundsPerMinute"] = tier.Stats.RoundsPerMinute;
        stats["Spread"] = AuthoredNumber(tier.Stats.Spread);
        stats["TotalAmmunition"] = tier.Stats.TotalAmmunition;
        stats["Accuracy"] = AuthoredNumber(tier.Stats.Accuracy);
        stats["FovMultiplier"] = AuthoredNumber(tier.Stats.FovMultiplier);
        OrderedJson entry = OrderedJson::object();
        entry["Stats"] = std::move(stats);
        entry["Price"] = tier.Price;
        tiers.push_back(std::move(entry));
    }
    // Replaces the whole list instead of merging tier by tier: a table with two tiers leaves
    // exactly two entries, even if the asset had three, and a table with none leaves an empty
    // array.
    asset["Stats"] = std::move(tiers);
}

}  // namespace

int RunExportWeapons(CommandContext& context) {
    const auto options = ToolOptions::Parse(context.args, {"content", "out", "weapon"}, context.err);
    // Exit code 2 is for options that do not parse; failures after this point return 1.
    if (!options) return 2;
    ContentFolder content(options->ContentFolder());
    const std::filesystem::path out =
        options->Has("out") ? std::filesystem::path(options->Get("out")) : content.Root() / "tables" / "weapons";
    const std::vector<std::string> ids =
        options->Has("weapon") ? std::vector<std::string>{options->Get("weapon")} : content.AssetIdsOfType("WeaponData");
    if (ids.empty()) {
        context.err << "no WeaponData asset under " << (content.Root() / "assets").string() << "\n";
        return 1;
    }
    std::vector<std::pair<std::filesystem::path, std::string>> tables;
    int errors = 0;
    // Keeps going after a failed load so one run reports every unreadable weapon. With three ids
    // and one failure, two texts are collected, but errors is 1 and the function returns before
    // writing anything.
    for (const std::string& id : ids) {
        std::string error;
        const WeaponData* weapon = content.Load<WeaponData>(id, error);
        if (!weapon) {
            context.err << error << "\n";
            ++errors;
            continue;
        }
        tables.emplace_back(out / (id + ".tsv"), weapon->Export());
    }
    if (errors > 0) {
        context.err << "nothing exported: " << errors << " weapon(s) could not be read\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::string error;
    if (!WriteFilesTogether(tables, error)) {
        context.err << error << "\n";
        return 1;
    }
    for (const auto& [file, text] : tables) context.out << "exported " << content.Display(file) << "\n";
    return 0;
}

int RunImportWeapons(CommandContext& context) {
    const auto read = [](ContentFolder& content, const std::string& id, const std::string& text,
                         std::string& error) -> std::optional<TableEdit> {
        const WeaponData* weapon = content.Load<WeaponData>(id, error);
        // An empty optional means the weapon itself did not load; faults in the table travel
        // inside a TableEdit instead.
        if (!weapon) return std::nullopt;
        const Data::WeaponTableParse parsed = Data::ParseWeaponTable(text);
        std::vector<Data::TableError> problems = weapon->CheckImport(parsed);
        // A rejected table carries its problems and no edit.
        if (!problems.empty()) return TableEdit{std::move(problems), {}};
        // The lambda owns a copy of the table because parsed is destroyed when this reader
        // returns, before the edit can run.
        return TableEdit{{}, [table = parsed.table](OrderedJson& asset) { ApplyWeaponTable(asset, table); }};
    };
    return RunTableImport(context, "weapons", read);
}

}  // namespace Dorvane::Tools
