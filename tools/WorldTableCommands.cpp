// import-worlds: the worlds' enemy multipliers from the world balancing table into the level collection.
#include "game/flow/LevelCollection.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RegisterFlowTypes.h"
#include "tools/BalancingCommands.h"
#include "tools/ContentFiles.h"
#include "tools/ToolOptions.h"

#include <ostream>

namespace Dorvane::Tools {

// Copies enemy health and damage multipliers from a tab-separated worlds table into the WorldMaps
// list of a level collection asset. The collection is loaded first, since its world count is
// needed to parse the table. The asset file is then read again as ordered JSON, edited in place
// and written back only if its text changes. Every check comes before the edit, so a bad table or
// a mismatched list leaves the file untouched.
int RunImportWorlds(CommandContext& context) {
    const auto options = ToolOptions::Parse(context.args, {"content", "table", "collection"}, context.err);
    if (!options) return 2;
    RegisterFlowTypes();
    ContentFolder content(options->ContentFolder());
    const std::string id = options->Get("collection", "LevelCollection");
    const std::filesystem::path table =
        options->Has("table") ? std::filesystem::path(options->Get("table")) : content.Root() / "tables" / "worlds.tsv";
    std::string error;
    const auto* collection = content.Load<Controllers::LevelCollection>(id, error);
    if (!collection) {
        context.err << error << "\n";
        return 1;
    }
    std::string text;
    if (!ReadTextFile(table, text)) {
        context.err << table.string() << ": cannot read the table\n";
        return 1;
    }
    std::vector<std::pair<float, float>> values;
    std::vector<std::string> problems;
    if (!LevelManager::ParseWorldMapTable(text, collection->WorldMaps.size(), values, problems)) {
        for (const std::string& problem : problems) context.err << content.Display(table) << ": " << problem << "\n";
        context.err << "nothing imported: " << problems.size() << " error(s)\n";
        return 1;
    }
    const std::filesystem::path& assetFile = *content.AssetFile(id);
    // Keeps the text as it was on disk, to tell later whether the import changed anything.
    std::string before;
    ReadTextFile(assetFile, before);
    OrderedJson asset = ReadOrderedJson(assetFile);
    // Values are matched to worlds by position, so the raw list must be as long as the parsed one.
    // The object test comes first because the key lookups after it need an object.
    if (!asset.is_object() || !asset["WorldMaps"].is_array() || asset["WorldMaps"].size() != values.size()) {
        context.err << content.Display(assetFile) << ": WorldMaps: not the list the collection loaded\n";
        return 1;
    }
    // Pair k belongs to WorldMaps[k]: first is health, second is damage. Other keys of the entry
    // stay as they are.
    for (std::size_t k = 0; k < values.size(); ++k) {
        asset["WorldMaps"][k]["EnemyHealthMultiplier"] = AuthoredNumber(values[k].first);
        asset["WorldMaps"][k]["EnemyDamageMultiplier"] = AuthoredNumber(values[k].second);
    }
    const std::string after = AssetFileText(asset);
    // The comparison covers the full text, so a file laid out differently from AssetFileText's
    // output is rewritten even when its multipliers are equal.
    if (after != before && !WriteFilesTogether({{assetFile, after}}, error)) {
        context.err << error << "\n";
        return 1;
    }
    context.out << values.size() << " world(s) read, " << (after == before ? "nothing changed" : content.Display(assetFile) + " changed")
                << "\n";
    return 0;
}

}  // namespace Dorvane::Tools
