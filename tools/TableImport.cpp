/*
 * Reads each .tsv file of a folder, lets the command's reader check it against the asset named by
 * the file's stem, and applies the resulting edit to that asset's JSON in memory. Changed texts
 * are gathered and written together at the end, only if the error count is still zero. A bad table
 * does not stop the loop, so one run reports the problems of all tables.
 */
#include "tools/TableImport.h"

#include "tools/ToolOptions.h"

#include <ostream>
#include <utility>

namespace Dorvane::Tools {

int RunTableImport(CommandContext& context, const std::string& tablesName, const TableReader& read) {
    const auto options = ToolOptions::Parse(context.args, {"content", "tables"}, context.err);
    if (!options) return 2;
    ContentFolder content(options->ContentFolder());
    const std::filesystem::path folder =
        options->Has("tables") ? std::filesystem::path(options->Get("tables")) : content.Root() / "tables" / tablesName;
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
        std::optional<TableEdit> edit;
        if (!ReadTextFile(file, text)) error = display + ": cannot read the table";
        else if (!(edit = read(content, id, text, error))) error = display + ": " + error;
        if (!error.empty()) {
            context.err << error << "\n";
            ++errors;
            continue;
        }
        for (const Data::TableError& problem : edit->problems) context.err << problem.Describe(display) << "\n";
        errors += static_cast<int>(edit->problems.size());
        if (!edit->problems.empty()) continue;
        // An edit exists only if the reader could load the asset, which is what the dereference
        // relies on.
        const std::filesystem::path& assetFile = *content.AssetFile(id);
        std::string before;
        ReadTextFile(assetFile, before);
        OrderedJson asset = ReadOrderedJson(assetFile);
        if (!asset.is_object()) {
            context.err << content.Display(assetFile) << ": not a JSON object\n";
            ++errors;
            continue;
        }
        edit->apply(asset);
        const std::string after = AssetFileText(asset);
        // Compared as text, so an asset file laid out differently from AssetFileText counts as
        // changed even with equal values. Five tables of which two alter their asset report "5
        // table(s) read, 2 asset(s) changed".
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
