#pragma once
// Helper: number and text formatting, chiefly the currency labels' short forms ("1.2K", "1.9M").
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace KorvaKit::Utilities::Helper {

inline constexpr std::int64_t NUMBER_1_THOUSAND = 1000;
inline constexpr std::int64_t NUMBER_1_MILLION = 1000000;
inline constexpr std::int64_t NUMBER_1_BILLION = 1000000000;
inline constexpr std::int64_t NUMBER_1_TRILLION = 1000000000000;

// Below 1000 the plain number; otherwise thousands to one decimal, halves to even, then "K"
// (1150 -> "1.2K", 1250 -> "1.2K", 999950 -> "1000K"). Works in single precision like the labels always have.
std::string CovertValueToK(int value);
// Rounds down to one decimal of the largest unit reached (thousand, million, billion): 12345 -> 12300.
std::int64_t GetRoundUpNumbers(std::int64_t number);
// GetRoundUpNumbers written with its unit: 12345 -> "12.3K", 1999999 -> "1.9M", 2500000000 -> "2.5B".
// (A template so that every integer type picks it over the float form.)
std::string RoundUpNumberText(std::int64_t number);
template <std::integral I>
std::string GetRoundUpNumbersAsString(I number) {
    return RoundUpNumberText(static_cast<std::int64_t>(number));
}
// Truncates toward zero first (NaN counts as 0, out-of-range values saturate).
std::string GetRoundUpNumbersAsString(float number);
// Keeps the first `firstDigitsLength` characters of the decimal text and zeroes the rest:
// (12345, 2) -> 12000, (-12345, 3) -> -12000; a shorter text is returned unchanged.
int GetRoundUpBasedOnFirstFewDigits(int number, int firstDigitsLength);
// Decimal digits, counting a minus sign: 0 -> 1, -5 -> 2.
int GetDigitsCount(int n);
// A space before every capital that starts a word: "MainMenu" -> " Main Menu".
std::string GetSentenceFromCamelCase(std::string_view camel);

// The shortest decimal text that reads back as the same float, never in exponent form.
std::string ShortestFloatText(float value);

}  // namespace KorvaKit::Utilities::Helper
