// import-characters.
#include "game/progression/BalancingTable.h"
#include "game/progression/PlayerData.h"
#include "tools/BalancingCommands.h"
#include "tools/ContentFiles.h"
#include "tools/ToolOptions.h"

#include <ostream>

namespace Dorvane::Tools {

int RunImportCharacters(CommandContext& context) {
    const auto options = ToolOptions::Parse(context.args, {"content", "tables"}, context.err);
    if (!options) return 2;
    ContentFolder content(options->ContentFolder());
    const std::filesystem::path folder =
        options->Has("tables") ? std::filesystem::path(options->Get("tables")) : content.Root() / "tables" / "characters";
    const auto files = FilesWithExtension(folder, ".tsv");
    if (files.empty()) {
        context.err << "no .tsv table in " << folder.string() << "\n";
        return 1;
    }
    std::vector<std::pair<std::filesystem::path, std::string>> writes;
    std::vector<std::string> imported;
    int errors = 0;
    for (const auto& file : files) {
        const std::string display = content.Display(file);
        const std::string id = file.stem().string();
        std::string text, error;
        if (!ReadTextFile(file, text)) error = display + ": cannot read the table";
        else if (!content.Load<Characters::PlayerData>(id, error)) error = display + ": " + error;
        if (!error.empty()) {
            context.err << error << "\n";
            ++errors;
            continue;
        }
        const Data::CharacterTableParse parsed = Data::ParseCharacterTable(text);
        for (const Data::TableError& problem : parsed.errors) context.err << problem.Describe(display) << "\n";
        errors += static_cast<int>(parsed.errors.size());
        if (!parsed.Ok()) continue;
        const std::filesystem::path& assetFile = *content.AssetFile(id);
        std::string before;
        ReadTextFile(assetFile, before);
        OrderedJson asset = ReadOrderedJson(assetFile);
        if (!asset.is_object()) {
            context.err << content.Display(assetFile) << ": not a JSON object\n";
            ++errors;
            continue;
        }
        OrderedJson tiers = OrderedJson::array();
        for (const Characters::PlayerUpgradableStats& tier : parsed.tiers) {
            OrderedJson entry = OrderedJson::object();
            entry["Price"] = tier.Price;
            entry["Health"] = tier.Health;
            entry["Speed"] = AuthoredNumber(tier.Speed);
            entry["Accuracy"] = AuthoredNumber(tier.Accuracy);
            tiers.push_back(std::move(entry));
        }
        asset["Stats"] = std::move(tiers);
        const std::string after = AssetFileText(asset);
        if (after == before) continue;
        writes.emplace_back(assetFile, after);
        imported.push_back(display + " -> " + content.Display(assetFile));
    }
    if (errors > 0) {
        context.err << "nothing imported: " << errors << " error(s)\n";
        return 1;
    }
    std::string error;
    if (!WriteFilesTogether(writes, error)) {
        context.err << error << "\n";
        return 1;
    }
    for (const std::string& line : imported) context.out << "imported " << line << "\n";
    context.out << files.size() << " table(s) read, " << writes.size() << " asset(s) changed\n";
    return 0;
}

}  // namespace Dorvane::Tools
