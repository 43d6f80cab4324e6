/*
 * Turns numbers into short label texts and splits camel-case names. There are two short forms:
 * CovertValueToK rounds to the nearest tenth and knows only thousands, while
 * GetRoundUpNumbersAsString cuts down to a tenth and picks K, M or B. Both build their final
 * digits with ShortestFloatText, so a whole value shows no decimal point. The digit helpers work
 * on int and count a minus sign as a character.
 */
#include "framework/HelperText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace KorvaKit::Utilities::Helper {

std::string ShortestFloatText(float value) {
    // 64 characters are enough for any finite float in fixed notation; the longest, tiny
    // fractions, need about 50.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string CovertValueToK(int value) {
    // Negative values leave here too, so -5000 is written in full.
    if (value < NUMBER_1_THOUSAND) return std::to_string(value);
    // Each step is rounded to single precision on purpose: the tie cases (1050, 1250) depend on it.
    volatile float thousands = static_cast<float>(value) / 1000.0f;
    volatile float tenths = thousands * 10.0f;
    // In the default rounding mode, halves go to the even neighbour: 1250 gives 12.5 and then 12
    // ("1.2K"), 1350 gives 13.5 and then 14 ("1.4K").
    const double rounded = std::nearbyint(static_cast<double>(tenths));
    const float shown = static_cast<float>(rounded) / 10.0f;
    return ShortestFloatText(shown) + "K";
}

std::int64_t GetRoundUpNumbers(std::int64_t number) {
    if (number < NUMBER_1_THOUSAND) return number;
    std::int64_t unit = NUMBER_1_THOUSAND;
    if (number >= NUMBER_1_BILLION) unit = NUMBER_1_BILLION;
    else if (number >= NUMBER_1_MILLION) unit = NUMBER_1_MILLION;
    // In integers: single precision cannot hold the remainder of a billion and rounded 1999999999 up.
    const std::int64_t tenth = unit / 10;
    // For 1999999 the unit is 1000000 and the tenth 100000: the remainder 999999 holds 9 tenths,
    // so the result is 900000 + 1000000 = 1900000.
    return tenth * ((number % unit) / tenth) + unit * (number / unit);
}

std::string RoundUpNumberText(std::int64_t number) {
    const std::int64_t n = GetRoundUpNumbers(number);
    if (n < NUMBER_1_THOUSAND) return std::to_string(n);
    // There is no larger unit, so amounts of a trillion and more keep counting in B.
    if (n > NUMBER_1_BILLION - 1) return ShortestFloatText(static_cast<float>(n) / 1000000000.0f) + "B";
    if (n > NUMBER_1_MILLION - 1) return ShortestFloatText(static_cast<float>(n) / 1000000.0f) + "M";
    return ShortestFloatText(static_cast<float>(n) / 1000.0f) + "K";
}

std::string GetRoundUpNumbersAsString(float number) {
    std::int64_t whole = 0;
    // NaN and values of 2^63 or more have no defined conversion to a 64-bit integer, so they are
    // settled before the cast.
    if (std::isnan(number)) whole = 0;
    else if (number >= 9.2233720368547758e18f) whole = std::numeric_limits<std::int64_t>::max();
    else if (number <= -9.2233720368547758e18f) whole = std::numeric_limits<std::int64_t>::min();
    else whole = static_cast<std::int64_t>(number);
    return RoundUpNumberText(whole);
}

int GetRoundUpBasedOnFirstFewDigits(int number, int firstDigitsLength) {
    const std::string text = std::to_string(number);
    const auto keep = static_cast<std::size_t>(firstDigitsLength < 0 ? 0 : firstDigitsLength);
    if (text.size() < keep) return number;
    // A minus sign uses up one kept character: (-12345, 3) keeps "-12". A length of 0 or less
    // leaves only zeros, so the result is 0.
    const std::string rounded = text.substr(0, keep) + std::string(text.size() - keep, '0');
    long long parsed = 0;
    const char* begin = rounded.data();
    if (*begin == '-') ++begin;
    std::from_chars(begin, rounded.data() + rounded.size(), parsed);
    // Zeroing digits never increases the magnitude, so the value fits back into int.
    return static_cast<int>(rounded[0] == '-' ? -parsed : parsed);
}

int GetDigitsCount(int n) {
    if (n == 0) return 1;
    // Widened before negating, because the lowest int has no positive counterpart in int.
    long long magnitude = n < 0 ? -static_cast<long long>(n) : n;
    int digits = 0;
    while (magnitude > 0) {
        magnitude /= 10;
        ++digits;
    }
    return n < 0 ? digits + 1 : digits;
}

std::string GetSentenceFromCamelCase(std::string_view camel) {
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    std::string out;
    out.reserve(camel.size() + 8);
    for (std::size_t i = 0; i < camel.size(); ++i) {
        // Only a capital followed by a lowercase letter gets a space, which keeps runs of capitals
        // together: "HUDMenu" becomes "HUD Menu". A capital at the very end gets none.
        if (upper(camel[i]) && i + 1 < camel.size() && lower(camel[i + 1])) out.push_back(' ');
        out.push_back(camel[i]);
    }
    return out;
}

}  // namespace KorvaKit::Utilities::Helper
