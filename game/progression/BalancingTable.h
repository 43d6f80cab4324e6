#pragma once
// The tab-separated balancing tables of weapons and characters, as the designers' spreadsheets export
// them. Parsing checks every row before anything is handed back, so a caller either gets a whole table
// or a list of errors (line and column named, both counted from 1) and changes nothing.
//
// Weapon table: line 1 is the header; column 1 holds labels, column 2 the weapon's header values on
// lines 2-7 (name, price, shot count, burst count, delay between bursts, level range "first-max"),
// columns 3-9 one upgrade tier per line from line 2 on. The tiers end at the first line whose tier
// cells are empty.
//
// Character table: line 1 is the header; every further line that is not blank is one tier with health,
// speed, accuracy and price in columns 2-5.
#include "game/progression/LevelRange.h"
#include "game/progression/PlayerUpgradableStats.h"
#include "game/progression/StatData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dorvane::Data {

struct TableError {
    int line = 0;    // from 1
    int column = 0;  // from 1; 0 when the whole line is meant
    std::string message;

    // "<source>:<line>:<column>: <message>"
    std::string Describe(std::string_view source) const;
};

struct WeaponTable {
    // A header value is absent when the table is too short to hold its line; importing keeps the
    // weapon's own value then.
    std::optional<std::string> DisplayName;
    std::optional<int> Price;
    std::optional<int> ShotCount;
    std::optional<int> BurstCount;
    std::optional<float> DelayBetweenBurst;
    std::optional<LevelRange> LevelMinMax;
    std::vector<UpgradableStats> Tiers;
};

struct WeaponTableParse {
    WeaponTable table;
    std::vector<TableError> errors;
    bool Ok() const { return errors.empty(); }
};

struct CharacterTableParse {
    std::vector<Characters::PlayerUpgradableStats> tiers;
    std::vector<TableError> errors;
    bool Ok() const { return errors.empty(); }
};

// The exact first line of a weapon table.
inline constexpr std::string_view kWeaponTableHeader =
    "\t\tUpgradePrice\tDamage\tRoundsPerMinute\tSpread\tTotalAmmunation\tAccuracy\tFovMultiplier\n";

WeaponTableParse ParseWeaponTable(std::string_view text);
CharacterTableParse ParseCharacterTable(std::string_view text);

// Parses the seven tier cells (columns 3-9) of one weapon-table line.
std::optional<UpgradableStats> ParseWeaponTierRow(std::string_view line, int lineNumber, std::vector<TableError>& errors);

// A tier's number as the table writes it: the shortest text that reads back to the same value.
std::string FormatTableNumber(float value);
std::string FormatTableNumber(int value);

}  // namespace Dorvane::Data
