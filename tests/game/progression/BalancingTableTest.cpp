/*
 * Checks that balancing tables, tab-separated text with one row per line, are read into weapon and
 * character data whole or not at all. Weapon cases start from the gun's own Export, damage it with
 * WithCell or WithoutTier, and expect Import to return errors that name a line and column while
 * the gun keeps its tiers. Character cases write their tables out by hand. The number cases call
 * the cell parsers directly, and the closing case sends refused cells through both Import methods
 * to show that one number rule holds for both kinds of table.
 */
#include "ProgressionTestSupport.h"

#include "game/progression/BalancingTable.h"
#include "game/progression/BalancingTableNumber.h"
#include "game/progression/PlayerData.h"

namespace progression_test {
namespace {

using Dorvane::Data::ParseTableInt;
using Dorvane::Data::TableError;
using Dorvane::Data::WeaponData;

// Replaces cell `column` (from 1) of line `line` (from 1).
std::string WithCell(const std::string& table, int line, int column, const std::string& value) {
    // The table has to end with a newline, since the loop drops text after the last one. Line and
    // column must exist in the table: neither is checked here.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(table.substr(start, end - start));
    std::string& row = lines[static_cast<std::size_t>(line - 1)];
    std::size_t cellStart = 0;
    for (int c = 1; c < column; ++c) cellStart = row.find('\t', cellStart) + 1;
    const std::size_t cellEnd = row.find('\t', cellStart);
    // The last cell of a row has no tab after it, so the replacement then runs to the end of the
    // row. In "a\tb\tc", column 3 starts at offset 4 and finds no further tab.
    row.replace(cellStart, cellEnd == std::string::npos ? std::string::npos : cellEnd - cellStart, value);
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Empties the seven tier cells of a line.
std::string WithoutTier(std::string table, int line) {
    // The tabs stay in place, so the line keeps its first two cells and its column count.
    for (int column = 3; column <= 9; ++column) table = WithCell(table, line, column, "");
    return table;
}

class BalancingTableTest : public ProgressionTest {};

// The cases run in turn on one gun without a reset, so a refused import that changed a tier would
// fail the cases after it too.
TEST_F(BalancingTableTest, ABadWeaponTableChangesNothingAndNamesTheCell) {
    WeaponData& gun = Get<WeaponData>("Gun");
    const std::string good = gun.Export();
    const auto tiersBefore = gun.Stats;
    struct Case {
        const char* name;
        std::string text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"damage not a number", WithCell(good, 4, 4, "lots"), 4, 4},
        {"negative upgrade price", WithCell(good, 3, 3, "-5"), 3, 3},
        {"field of view of zero", WithCell(good, 6, 9, "0"), 6, 9},
        {"level range upside down", WithCell(good, 7, 2, "3-1"), 7, 2},
        {"tier after the end", WithoutTier(good, 5), 6, 3},
        {"reward tier cut away", good.substr(0, good.find("ShotCount")), 3, 3},
        {"character table", "Tier\tHealth\tSpeed\tAccuracy\tPrice\n0\t100\t1\t0.5\t0\n", 1, 3},
        {"empty", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TableError> errors = gun.Import(c.text);
        // Stops here if the import was accepted, because front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().line, c.line) << errors.front().Describe("t.tsv");
        EXPECT_EQ(errors.front().column, c.column) << errors.front().Describe("t.tsv");
        EXPECT_EQ(gun.Stats, tiersBefore);
        EXPECT_EQ(gun.DisplayName, "Gun");
    }
    EXPECT_EQ(Dorvane::Data::TableError({4, 4, "Damage: \"lots\" is not a number"}).Describe("tables/weapons/Gun.tsv"),
              "tables/weapons/Gun.tsv:4:4: Damage: \"lots\" is not a number");
}

TEST_F(BalancingTableTest, AnExportedTableReadsBackWholeEvenWithFewTiers) {
    WeaponData& gun = Get<WeaponData>("Gun");
    gun.Stats.resize(3);
    gun.DisplayName = "Gun Mk II";
    gun.ShotCount = 4;
    gun.BurstCount = 3;
    gun.DelayBetweenBurst = 0.08f;
    gun.LevelMinMax = {2, 5};
    gun.Stats[2].Stats.Spread = 0.35f;
    // The text and the expected tiers are taken before the fields are overwritten below, so values
    // that match again afterwards were put back by Import.
    const std::string table = gun.Export();
    const auto expected = gun.Stats;
    gun.DisplayName = "Gun";
    gun.ShotCount = 1;
    gun.BurstCount = 1;
    gun.DelayBetweenBurst = 0.0f;
    gun.LevelMinMax = {1, 2};
    gun.Stats.clear();

    ASSERT_TRUE(gun.Import(table).empty());
    EXPECT_EQ(gun.Stats, expected);
    EXPECT_EQ(gun.ShotCount, 4);
    EXPECT_EQ(gun.BurstCount, 3);
    EXPECT_FLOAT_EQ(gun.DelayBetweenBurst, 0.08f);
    EXPECT_EQ(gun.LevelMinMax, (Dorvane::Data::LevelRange{2, 5}));
    EXPECT_EQ(gun.DisplayName, "Gun Mk II");
    // Exporting again must give the same text, which also catches a value that drifts on its way
    // through the table.
    EXPECT_EQ(gun.Export(), table);
}

TEST_F(BalancingTableTest, CharacterTablesSkipBlankLinesAndRefuseBadRowsWhole) {
    auto& hero = Get<Dorvane::Characters::PlayerData>("Hero");
    ASSERT_TRUE(hero.Import("Tier\tHealth\tSpeed\tAccuracy\tPrice\n0\t100\t1\t0.5\t0\n\n1\t112.9\t1.05\t0.55\t250.7\n\n").empty());
    ASSERT_EQ(hero.Stats.size(), 2u);
    EXPECT_EQ(hero.Stats[1].Health, 112);  // whole numbers are cut, as the sheet writes floats
    EXPECT_EQ(hero.Stats[1].Price, 250);

    // Tier 0 is valid and tier 1 is not. Taking over the good row alone would leave one tier
    // instead of two.
    const auto errors = hero.Import("Tier\tHealth\tSpeed\tAccuracy\tPrice\n0\t100\t1\t0.5\t0\n1\t120\tfast\t0.6\t300\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[0].column, 3);
    EXPECT_EQ(hero.Stats.size(), 2u);
}

TEST(BalancingTableNumber, OneReadingOfACellForEveryTable) {
    using Dorvane::Data::ParseTableNumber;
    // An empty optional means the cell is refused. Spaces and tabs around a number are dropped,
    // but not between sign and digits, and one sign at most is taken. 1e400 is well formed yet too
    // large for a double.
    const std::pair<const char*, std::optional<double>> cells[] = {
        {"16", 16.0},     {" -2.5 ", -2.5},   {"+0.5", 0.5},        {".5", 0.5},           {"1e3", 1000.0},
        {"0x10", {}},     {"+-83", {}},       {"-+1", {}},          {"--1", {}},           {"inf", {}},
        {"nan", {}},      {"1e400", {}},      {"12abc", {}},        {"", {}},              {"+", {}},
        {"1,5", {}},      {"- 1", {}},        {"\t3\t", 3.0},
    };
    for (const auto& [cell, expected] : cells) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(ParseTableNumber(cell), expected);
    }
}

TEST(BalancingTableNumber, FloatsAreCheckedInTheTypeTheyAreStoredIn) {
    using Dorvane::Data::ParseTableFloat;
    // With true as third argument the value must lie above the minimum, not just reach it. 1e-50
    // is above 0 as a double but becomes 0 as a float, so the strict call refuses it and the next
    // one accepts it.
    EXPECT_FALSE(ParseTableFloat("1e-50", 0.0f, true).value) << "narrows to 0, which is not above 0";
    EXPECT_EQ(ParseTableFloat("1e-50", 0.0f).value, 0.0f);
    EXPECT_FALSE(ParseTableFloat("1e39", 0.0f).value) << "beyond the float range";
    EXPECT_FALSE(ParseTableFloat("-1e39", std::numeric_limits<float>::lowest()).value);
    EXPECT_EQ(ParseTableFloat("3.4e38", 0.0f).value, 3.4e38f);
    // 4294967297 is 2^32 + 1, which would wrap to 1 if it were cut to 32 bits.
    EXPECT_EQ(ParseTableInt("4294967297", 0).value, std::nullopt);
    EXPECT_EQ(ParseTableInt("12.9", 0).value, 12);
    const std::string blob(5000, '9');
    const std::string problem = ParseTableFloat(blob + "x", 0.0f).problem;
    EXPECT_LT(problem.size(), 200u) << "a huge cell is quoted cut";
}

TEST_F(BalancingTableTest, TheWeaponAndCharacterTablesRefuseWhatTheNumberRuleRefuses) {
    WeaponData& gun = Get<WeaponData>("Gun");
    const std::string good = gun.Export();
    const auto tiersBefore = gun.Stats;
    // 1e-50 is a well-formed number; it is refused because this column must stay above 0 once
    // stored as a float.
    for (const char* cell : {"1e-50", "0x10", "+-1"}) {
        SCOPED_TRACE(cell);
        const auto errors = gun.Import(WithCell(good, 4, 9, cell));  // FovMultiplier
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().column, 9);
        EXPECT_EQ(gun.Stats, tiersBefore);
    }
    ASSERT_FALSE(gun.Import(WithCell(good, 4, 4, "0x10")).empty()) << "Damage";
    auto& hero = Get<Dorvane::Characters::PlayerData>("Hero");
    const auto errors = hero.Import("Tier\tHealth\tSpeed\tAccuracy\tPrice\n0\t0x10\t1\t0.5\t0\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].column, 2);
}

}  // namespace
}  // namespace progression_test
