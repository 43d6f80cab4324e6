/*
 * Turns the text of a weapon or character table into tiers, collecting the problems of its data
 * rows instead of stopping at the first one. Text is cut into lines and lines into cells, and a
 * CellReader checks the cells and adds to an error list shared by the whole parse. A row becomes a
 * tier only if that list did not grow while its cells were read. Good rows stay in the result
 * beside the errors of bad ones, so Ok() has to be checked before the tiers are used.
 */
#include "game/progression/BalancingTable.h"

#include "game/progression/BalancingTableNumber.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace Dorvane::Data {
namespace {

// The result has at least one line, even for empty text, and a final newline adds an empty last
// line: "a\r\nb\n" gives "a", "b" and "". The lines are views into `text`, so they must not
// outlive it.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Empty cells are kept so that an index still matches its column: a line starting with two tabs
// has its first tier value at index 2.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find('\t', start);
        cells.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return cells;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// Reads one cell of `cells` (0-based `index`), reporting it as column index + 1.
class CellReader {
public:
    // Keeps references to the cells and the error list, so both must outlive the reader.
    CellReader(const std::vector<std::string_view>& lineCells, int line, std::vector<TableError>& out)
        : cells(lineCells), lineNumber(line), errors(out) {}

    // A cell past the end of a short line counts as missing just like a blank one, and either way
    // the error is recorded here.
    bool Present(std::size_t index, std::string_view name) {
        if (index < cells.size() && !Trim(cells[index]).empty()) return true;
        Fail(index, std::string(name) + " is missing");
        return false;
    }

    std::optional<int> Integer(std::size_t index, std::string_view name, int min) {
        if (!Present(index, name)) return std::nullopt;
        TableIntResult read = ParseTableInt(cells[index], min);
        // A problem that opens with the quoted cell is joined with a colon (Price: "abc" is not a
        // number); others run on as a sentence (Price must be a whole number ...).
        if (!read.value) Fail(index, std::string(name) + (read.problem.starts_with("\"") ? ": " : " ") + read.problem);
        return read.value;
    }

    std::optional<float> Float(std::size_t index, std::string_view name, float min, bool minExcluded = false) {
        if (!Present(index, name)) return std::nullopt;
        TableFloatResult read = ParseTableFloat(cells[index], min, minExcluded);
        if (!read.value) Fail(index, std::string(name) + (read.problem.starts_with("\"") ? ": " : " ") + read.problem);
        return read.value;
    }

    std::optional<float> AnyFloat(std::size_t index, std::string_view name) {
        return Float(index, name, std::numeric_limits<float>::lowest());
    }

    void Fail(std::size_t index, std::string message) {
        errors.push_back({lineNumber, static_cast<int>(index) + 1, std::move(message)});
    }

    std::size_t Count() const { return cells.size(); }
    std::string_view Cell(std::size_t index) const { return index < cells.size() ? cells[index] : std::string_view(); }

private:
    const std::vector<std::string_view>& cells;
    int lineNumber;
    std::vector<TableError>& errors;
};

constexpr std::array<std::string_view, 7> kTierColumns{"UpgradePrice", "Damage",   "RoundsPerMinute", "Spread",
                                                       "TotalAmmunation", "Accuracy", "FovMultiplier"};
constexpr std::size_t kFirstTierColumn = 2;

// Splits at the first dash, so 1-2 gives x = 1 and y = 2, while -1-2 fails because nothing stands
// before that dash. Equal ends such as 3-3 are accepted.
std::optional<LevelRange> ParseLevelRange(CellReader& reader, std::size_t index) {
    const std::string_view cell = Trim(reader.Cell(index));
    const std::size_t dash = cell.find('-');
    LevelRange range;
    const auto readPart = [](std::string_view part, int& out) {
        part = Trim(part);
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // The number has to fill the whole part: from_chars stops quietly at the first character
        // it can't use, so without the end check 2x would read as 2.
        return !part.empty() && ec == std::errc() && end == part.data() + part.size();
    };
    if (dash == std::string_view::npos || !readPart(cell.substr(0, dash), range.x) ||
        !readPart(cell.substr(dash + 1), range.y)) {
        reader.Fail(index, "LevelMinMax: expected two whole numbers joined by \"-\" (like 1-2), got \"" +
                               std::string(cell) + "\"");
        return std::nullopt;
    }
    if (range.x > range.y) {
        reader.Fail(index, "LevelMinMax: the first level " + std::to_string(range.x) + " is above the maximum " +
                               std::to_string(range.y));
        return std::nullopt;
    }
    return range;
}

// A header value shares its line with a tier, so it is read whether or not the line has tier
// cells. A failed read leaves the optional empty but records an error, which tells it apart from a
// line the table does not have.
void ReadWeaponHeaderValue(CellReader& reader, int line, WeaponTable& table) {
    constexpr std::size_t kValue = 1;
    switch (line) {
        case 2:
            if (Trim(reader.Cell(kValue)).empty()) reader.Fail(kValue, "Name is missing");
            else table.DisplayName = std::string(Trim(reader.Cell(kValue)));
            break;
        case 3: table.Price = reader.Integer(kValue, "Price", 0); break;
        case 4: table.ShotCount = reader.Integer(kValue, "ShotCount", 1); break;
        case 5: table.BurstCount = reader.Integer(kValue, "BurstCount", 1); break;
        case 6: table.DelayBetweenBurst = reader.Float(kValue, "DelayBetweenBurst", 0.0f); break;
        case 7:
            if (Trim(reader.Cell(kValue)).empty()) reader.Fail(kValue, "LevelMinMax is missing");
            else table.LevelMinMax = ParseLevelRange(reader, kValue);
            break;
        default: break;
    }
}

// One filled cell from column 3 on is enough, so a half-filled row goes on to be parsed and
// reported instead of quietly ending the tiers.
bool HasTierCells(const std::vector<std::string_view>& cells) {
    for (std::size_t i = kFirstTierColumn; i < cells.size(); ++i)
        if (!Trim(cells[i]).empty()) return true;
    return false;
}

}  // namespace

std::string TableError::Describe(std::string_view source) const {
    if (column > 0) return fmt::format("{}:{}:{}: {}", source, line, column, message);
    return fmt::format("{}:{}: {}", source, line, message);
}

std::string FormatTableNumber(float value) { return fmt::format("{}", value); }
std::string FormatTableNumber(int value) { return std::to_string(value); }

std::optional<UpgradableStats> ParseWeaponTierRow(std::string_view line, int lineNumber, std::vector<TableError>& errors) {
    const auto cells = SplitCells(line);
    CellReader reader(cells, lineNumber, errors);
    // The list may already hold errors from other lines, so success is judged by growth, not by
    // emptiness.
    const std::size_t before = errors.size();
    if (cells.size() < kFirstTierColumn + kTierColumns.size()) {
        // Points at the first absent cell: a line with five cells is reported at column 6.
        reader.Fail(std::min(cells.size(), kFirstTierColumn + kTierColumns.size() - 1),
                    fmt::format("a tier needs {} cells in columns 3-9, the line has {} column(s)", kTierColumns.size(),
                                cells.size()));
        return std::nullopt;
    }
    UpgradableStats tier;
    // The whole row is read before it is judged, so one pass names all its bad cells.
    const auto price = reader.Integer(2, kTierColumns[0], 0);
    const auto damage = reader.Integer(3, kTierColumns[1], 0);
    const auto rpm = reader.Integer(4, kTierColumns[2], 1);
    const auto spread = reader.Float(5, kTierColumns[3], 0.0f);
    const auto ammo = reader.Integer(6, kTierColumns[4], 0);
    const auto accuracy = reader.AnyFloat(7, kTierColumns[5]);
    const auto fov = reader.Float(8, kTierColumns[6], 0.0f, true);
    // Each failed read has recorded an error, so past this line all seven optionals hold a value
    // and may be dereferenced.
    if (errors.size() != before) return std::nullopt;
    tier.Price = *price;
    tier.Stats.Damage = *damage;
    tier.Stats.RoundsPerMinute = *rpm;
    tier.Stats.Spread = *spread;
    tier.Stats.TotalAmmunition = *ammo;
    tier.Stats.Accuracy = *accuracy;
    tier.Stats.FovMultiplier = *fov;
    return tier;
}

WeaponTableParse ParseWeaponTable(std::string_view text) {
    WeaponTableParse result;
    const auto lines = SplitLines(text);
    auto& errors = result.errors;
    if (lines.size() < 2 || IsBlank(text)) {
        errors.push_back({1, 0, "a weapon table needs its header line and at least one tier line"});
        return result;
    }
    const auto header = SplitCells(lines[0]);
    for (std::size_t i = 0; i < kTierColumns.size(); ++i) {
        const std::size_t column = kFirstTierColumn + i;
        // The first wrong title ends the parse, so a different kind of table yields one error
        // rather than a list of them for its rows. Titles are compared after trimming, and columns
        // 1 and 2 are not checked.
        if (column >= header.size() || Trim(header[column]) != kTierColumns[i]) {
            errors.push_back({1, static_cast<int>(column) + 1,
                              fmt::format("not a weapon balancing table: expected \"{}\" in this header cell",
                                          kTierColumns[i])});
            return result;
        }
    }
    int endedAt = 0;  // the line whose tier cells were empty
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const auto cells = SplitCells(lines[i]);
        CellReader reader(cells, lineNumber, errors);
        // A blank line (the final newline of a short table) holds no header value: the weapon keeps its own.
        if (lineNumber <= 7 && !IsBlank(lines[i])) ReadWeaponHeaderValue(reader, lineNumber, result.table);
        if (!HasTierCells(cells)) {
            if (endedAt == 0) endedAt = lineNumber;
            continue;
        }
        if (endedAt != 0) {
            reader.Fail(kFirstTierColumn, fmt::format("tier cells after the end of the tiers (line {} has none)", endedAt));
            continue;
        }
        if (auto tier = ParseWeaponTierRow(lines[i], lineNumber, errors)) result.table.Tiers.push_back(*tier);
    }
    // Added only when nothing else was reported, since rejected rows already explain an empty
    // list.
    if (result.table.Tiers.empty() && errors.empty())
        errors.push_back({2, static_cast<int>(kFirstTierColumn) + 1, "the table has no tier: a weapon needs at least one"});
    return result;
}

CharacterTableParse ParseCharacterTable(std::string_view text) {
    CharacterTableParse result;
    auto& errors = result.errors;
    if (IsBlank(text)) {
        errors.push_back({1, 0, "the character table is empty"});
        return result;
    }
    const auto lines = SplitLines(text);
    // Starts after the header, whose titles are not checked here; column 1 is not read either.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (IsBlank(lines[i])) continue;  // spreadsheets leave blank lines and a final newline
        const int lineNumber = static_cast<int>(i) + 1;
        const auto cells = SplitCells(lines[i]);
        CellReader reader(cells, lineNumber, errors);
        const std::size_t before = errors.size();
        const auto health = reader.Integer(1, "Health", 1);
        const auto speed = reader.Float(2, "Speed", 0.0f);
        const auto accuracy = reader.AnyFloat(3, "Accuracy");
        const auto price = reader.Integer(4, "Price", 0);
        // A short line is reported once per missing column, unlike a weapon tier, and the next
        // rows are still read.
        if (errors.size() != before) continue;
        // The order follows PlayerUpgradableStats rather than the table, where price comes last.
        result.tiers.push_back({*price, *health, *speed, *accuracy});
    }
    if (result.tiers.empty() && errors.empty())
        errors.push_back({static_cast<int>(lines.size() > 1 ? 2 : 1), 0, "the table has no tier: a character needs at least one"});
    return result;
}

}  // namespace Dorvane::Data
