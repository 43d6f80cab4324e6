// The weapon's balancing table: export to tab-separated text and import back, all or nothing.
#include "game/progression/WeaponData.h"

#include <algorithm>

namespace Dorvane::Data {
namespace {

// Tabs and line breaks would split the table's cells.
std::string CellText(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

constexpr int kHeaderLines = 6;  // name, price, shot count, burst count, delay, level range

}  // namespace

std::vector<TableError> WeaponData::CheckImport(const WeaponTableParse& parsed) const {
    std::vector<TableError> errors = parsed.errors;
    if (!errors.empty()) return errors;
    const int tiers = static_cast<int>(parsed.table.Tiers.size());
    for (std::size_t i = 0; i < StatsReward.size(); ++i) {
        const int at = StatsReward[i].m_UnlockAtTier;
        if (at >= 1 && at < tiers) continue;
        const AttachmentData* attachment = StatsReward[i].m_AttachmentData.Get();
        errors.push_back({1 + tiers, 3,
                          "the table has " + std::to_string(tiers) + " tier(s), but tier reward " + std::to_string(i) + " (" +
                              (attachment ? attachment->Name() : std::string("no attachment")) + ") unlocks at tier " +
                              std::to_string(at) + "; rewards need a tier from 1 to " + std::to_string(tiers - 1)});
    }
    return errors;
}

void WeaponData::ApplyImport(const WeaponTable& table) {
    if (table.DisplayName) DisplayName = *table.DisplayName;
    if (table.Price) Price = *table.Price;
    if (table.ShotCount) ShotCount = *table.ShotCount;
    if (table.BurstCount) BurstCount = *table.BurstCount;
    if (table.DelayBetweenBurst) DelayBetweenBurst = *table.DelayBetweenBurst;
    if (table.LevelMinMax) LevelMinMax = *table.LevelMinMax;
    Stats = table.Tiers;
    tier = -1;
}

std::vector<TableError> WeaponData::Import(const std::string& text) {
    const WeaponTableParse parsed = ParseWeaponTable(text.empty() ? ImportData : text);
    std::vector<TableError> errors = CheckImport(parsed);
    if (errors.empty()) ApplyImport(parsed.table);
    return errors;
}

// Every header value gets its line even when the weapon has fewer tiers than header lines, so the
// table always reads back whole.
std::string WeaponData::Export() const {
    std::string out(kWeaponTableHeader);
    const std::size_t lines = std::max<std::size_t>(Stats.size(), kHeaderLines);
    for (std::size_t i = 0; i < lines; ++i) {
        switch (i) {
            case 0: out += "Name\t" + CellText(DisplayName); break;
            case 1: out += "Price\t" + FormatTableNumber(Price); break;
            case 2: out += "ShotCount\t" + FormatTableNumber(ShotCount); break;
            case 3: out += "BurstCount\t" + FormatTableNumber(BurstCount); break;
            case 4: out += "DelayBetweenBurst\t" + FormatTableNumber(DelayBetweenBurst); break;
            case 5: out += "LevelMinMax\t" + FormatTableNumber(LevelMinMax.x) + "-" + FormatTableNumber(LevelMinMax.y); break;
            default: out += "\t"; break;
        }
        out += i < Stats.size() ? Stats[i].GetTSVRows() : std::string("\t\t\t\t\t\t\t\n");
    }
    return out;
}

}  // namespace Dorvane::Data
