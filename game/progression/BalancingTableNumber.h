#pragma once
// The one reading of a number in every balancing table (weapons, characters, worlds), so a cell means
// the same in each: plain decimal with at most one sign, a fraction and an exponent ("-2", "+0.5",
// "1e3"); spaces around it are ignored. Hex, "inf", "nan", a second sign or trailing text are refused.
// Range checks are made in the type the value is stored in: a float cell that narrows to zero, to
// infinity or below its minimum is refused, not stored.
#include <optional>
#include <string>
#include <string_view>

namespace Dorvane::Data {

// The cell's value, or nothing when it is not a number as described above.
std::optional<double> ParseTableNumber(std::string_view cell);

// A whole number from `min` to the largest int. Fractions are cut off, as the spreadsheets hold whole
// numbers written as floats.
struct TableIntResult {
    std::optional<int> value;
    std::string problem;  // set when value is empty: why, without the column's name
};
TableIntResult ParseTableInt(std::string_view cell, int min);

// A float at least `min` (above it with `minExcluded`), finite, checked after narrowing to float.
struct TableFloatResult {
    std::optional<float> value;
    std::string problem;
};
TableFloatResult ParseTableFloat(std::string_view cell, float min, bool minExcluded = false);

}  // namespace Dorvane::Data
