/*
 * Reads single table cells as numbers and words the reason when one is refused. Both typed parsers
 * go through ParseTableNumber, which works in double, and check the range before narrowing to int
 * or float. Their result holds either a value or a problem text that quotes the cell.
 */
#include "game/progression/BalancingTableNumber.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Dorvane::Data {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Bad cells can be huge (a pasted blob); messages quote only the start.
std::string Quoted(std::string_view cell) {
    constexpr std::size_t kLongest = 40;
    cell = Trim(cell);
    if (cell.size() <= kLongest) return "\"" + std::string(cell) + "\"";
    return "\"" + std::string(cell.substr(0, kLongest)) + "...\" (" + std::to_string(cell.size()) + " characters)";
}

}  // namespace

// A decimal point, an exponent and one leading sign are accepted: -.5 gives -0.5, while --5, inf
// and 12abc are refused.
std::optional<double> ParseTableNumber(std::string_view cell) {
    cell = Trim(cell);
    bool negative = false;
    if (!cell.empty() && (cell.front() == '+' || cell.front() == '-')) {
        negative = cell.front() == '-';
        cell.remove_prefix(1);
    }
    // from_chars would take a sign of its own; after ours only a digit or a point may follow.
    if (cell.empty() || !(std::isdigit(static_cast<unsigned char>(cell.front())) || cell.front() == '.')) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

TableIntResult ParseTableInt(std::string_view cell, int min) {
    const std::optional<double> number = ParseTableNumber(cell);
    if (!number) return {std::nullopt, Quoted(cell) + " is not a number"};
    // The fraction is dropped, not refused, so 3.9 reads as 3. The minimum is tested on the cut
    // value: with min 0, -0.5 becomes zero and passes.
    const double whole = std::trunc(*number);
    // Compared as double before the cast, because converting a value outside the range of int is
    // undefined.
    if (whole < min || whole > std::numeric_limits<int>::max())
        return {std::nullopt, fmt::format("must be a whole number from {} to {}, got {}", min,
                                          std::numeric_limits<int>::max(), Quoted(cell))};
    return {static_cast<int>(whole), {}};
}

TableFloatResult ParseTableFloat(std::string_view cell, float min, bool minExcluded) {
    const std::optional<double> number = ParseTableNumber(cell);
    if (!number) return {std::nullopt, Quoted(cell) + " is not a number"};
    const auto refuse = [&] {
        return TableFloatResult{std::nullopt,
                                fmt::format("must be {} {} (as a float), got {}", minExcluded ? "above" : "at least", min,
                                            Quoted(cell))};
    };
    // Beyond the float range the narrowing itself would be undefined.
    if (std::abs(*number) > static_cast<double>(std::numeric_limits<float>::max())) return refuse();
    const float value = static_cast<float>(*number);
    // The minimum is checked on the narrowed value: 1e-50 becomes 0 as a float, so an excluded
    // minimum of 0 refuses it.
    if (!std::isfinite(value) || value < min || (minExcluded && value <= min)) return refuse();
    return {value, {}};
}

}  // namespace Dorvane::Data
