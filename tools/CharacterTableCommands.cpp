// import-characters.
#include "game/progression/BalancingTable.h"
#include "game/progression/PlayerData.h"
#include "tools/BalancingCommands.h"
#include "tools/ContentFiles.h"
#include "tools/TableImport.h"

#include <utility>

namespace Dorvane::Tools {

// Returns whatever RunTableImport returns. The lambda is handed one table's text and asset id, and
// it changes nothing itself.
int RunImportCharacters(CommandContext& context) {
    const auto read = [](ContentFolder& content, const std::string& id, const std::string& text,
                         std::string& error) -> std::optional<TableEdit> {
        // The loaded asset is not used. The call only proves that the id names a PlayerData, and
        // it fills the error if not.
        if (!content.Load<Characters::PlayerData>(id, error)) return std::nullopt;
        Data::CharacterTableParse parsed = Data::ParseCharacterTable(text);
        // Bad rows travel inside the TableEdit, with no edit function; nullopt is kept for an
        // asset that fails to load.
        if (!parsed.Ok()) return TableEdit{std::move(parsed.errors), {}};
        // The closure owns the tiers, so it can run after the parse result is gone. It replaces
        // Stats whole: a table of two rows leaves two tiers, however many there were.
        return TableEdit{{}, [tiers = std::move(parsed.tiers)](OrderedJson& asset) {
                             OrderedJson stats = OrderedJson::array();
                             for (const Characters::PlayerUpgradableStats& tier : tiers) {
                                 OrderedJson entry = OrderedJson::object();
                                 entry["Price"] = tier.Price;
                                 entry["Health"] = tier.Health;
                                 entry["Speed"] = AuthoredNumber(tier.Speed);
                                 entry["Accuracy"] = AuthoredNumber(tier.Accuracy);
                                 stats.push_back(std::move(entry));
                             }
                             asset["Stats"] = std::move(stats);
                         }};
    };
    return RunTableImport(context, "characters", read);
}

}  // namespace Dorvane::Tools
