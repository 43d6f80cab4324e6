/*
 * Pins the exact results of the number-shortening, text and math helpers, with plain calls and no
 * engine world. Several results differ from what the helper names suggest, notably the RoundUp
 * group, which cuts towards zero. The tables and edge cases are therefore the reference for
 * callers that show or store these values.
 */
#include "framework/HelperMath.h"
#include "framework/HelperText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

namespace Helper = KorvaKit::Utilities::Helper;

// CovertValueToK rounds to the nearest tenth of a thousand, and ties go to the even tenth: 1150
// and 1250 both give 1.2K. GetRoundUpNumbers cuts down to a tenth of the suffix unit instead, so
// 1150 becomes 1100 and 1999999 becomes 1900000.
TEST(HelperShortForms, CurrencyLabelsMatchTheirTable) {
    struct Row {
        int input;
        const char* toK;
        long long roundUp;
        const char* roundUpText;
    };
    const Row rows[] = {
        {999, "999", 999, "999"},
        {1000, "1K", 1000, "1K"},
        {1050, "1K", 1000, "1K"},
        {1150, "1.2K", 1100, "1.1K"},
        {1250, "1.2K", 1200, "1.2K"},
        {1350, "1.4K", 1300, "1.3K"},
        {1500, "1.5K", 1500, "1.5K"},
        {12345, "12.3K", 12300, "12.3K"},
        {999950, "1000K", 999900, "999.9K"},
        {1999999, "2000K", 1900000, "1.9M"},
    };
    // The input is streamed into each check, since a failure inside the loop would otherwise not
    // say which row it came from.
    for (const Row& r : rows) {
        EXPECT_EQ(Helper::CovertValueToK(r.input), r.toK) << r.input;
        EXPECT_EQ(Helper::GetRoundUpNumbers(r.input), r.roundUp) << r.input;
        EXPECT_EQ(Helper::GetRoundUpNumbersAsString(r.input), r.roundUpText) << r.input;
    }
}

TEST(HelperShortForms, LargeAndOddInputs) {
    EXPECT_EQ(Helper::GetRoundUpNumbersAsString(2500000000LL), "2.5B");
    // Always down, also where a float cannot tell the remainder from the next unit.
    EXPECT_EQ(Helper::GetRoundUpNumbers(1999999999LL), 1900000000LL);
    EXPECT_EQ(Helper::GetRoundUpNumbersAsString(1999999999LL), "1.9B");
    EXPECT_EQ(Helper::GetRoundUpNumbers(999999999LL), 999900000LL);
    EXPECT_EQ(Helper::GetRoundUpNumbers(19999999999LL), 19900000000LL);
    EXPECT_EQ(Helper::GetRoundUpNumbersAsString(12345.9f), "12.3K");
    EXPECT_EQ(Helper::GetRoundUpNumbersAsString(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(Helper::CovertValueToK(INT_MAX).find('e'), std::string::npos);  // never in exponent form
    // K is the only suffix this helper uses, so a billion becomes a million K, while
    // GetRoundUpNumbersAsString goes on to M and B.
    EXPECT_EQ(Helper::CovertValueToK(1000000000), "1000000K");
    // Negative amounts come back unshortened from both helpers.
    EXPECT_EQ(Helper::CovertValueToK(-5000), "-5000");
    EXPECT_EQ(Helper::GetRoundUpNumbers(-5000), -5000);
}

TEST(HelperShortForms, FirstDigitsAndDigitCounts) {
    EXPECT_EQ(Helper::GetRoundUpBasedOnFirstFewDigits(12345, 2), 12000);
    EXPECT_EQ(Helper::GetRoundUpBasedOnFirstFewDigits(987, 5), 987);
    // The minus sign takes up one of the requested digits, just as GetDigitsCount gives 2 for -5.
    // Asking for 3 therefore keeps "-12" and zeroes the rest.
    EXPECT_EQ(Helper::GetRoundUpBasedOnFirstFewDigits(-12345, 3), -12000);
    EXPECT_EQ(Helper::GetRoundUpBasedOnFirstFewDigits(987, 3), 987);
    EXPECT_EQ(Helper::GetDigitsCount(0), 1);
    EXPECT_EQ(Helper::GetDigitsCount(999), 3);
    EXPECT_EQ(Helper::GetDigitsCount(1000), 4);
    EXPECT_EQ(Helper::GetDigitsCount(-5), 2);
    // Ten digits and the sign. This value has no positive counterpart in an int, so a count that
    // negated its input first would overflow.
    EXPECT_EQ(Helper::GetDigitsCount(INT_MIN), 11);
}

TEST(HelperText, CamelCaseBecomesASentence) {
    // A space goes before a capital that is followed by a small letter, even at the very start. In
    // "HUDPanel" only the P qualifies, so the run of capitals stays together.
    EXPECT_EQ(Helper::GetSentenceFromCamelCase("MainMenu"), " Main Menu");
    EXPECT_EQ(Helper::GetSentenceFromCamelCase("HUDPanel"), "HUD Panel");
}

TEST(HelperMath, RemapAndLayerMasks) {
    EXPECT_FLOAT_EQ(Helper::Remap(5, 0, 10, 0, 100), 50.0f);
    EXPECT_FLOAT_EQ(Helper::Remap(15, 0, 10, 0, 1), 1.5f);
    // An empty source range divides zero by zero, which gives NaN; RemapClamped returns the low
    // end of the target range instead.
    EXPECT_TRUE(std::isnan(Helper::Remap(3, 3, 3, 2, 4)));
    EXPECT_FLOAT_EQ(Helper::RemapClamped(15, 0, 10, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(Helper::RemapClamped(5, 3, 3, 2, 4), 2.0f);

    const std::int32_t all = -1;
    // Layer 31 is the sign bit of a 32-bit mask, and the two helpers disagree on it. They also
    // take mask and layer in opposite order.
    EXPECT_FALSE(Helper::Includes(all, 31));
    EXPECT_TRUE(Helper::IsInLayerMask(31, all));
    EXPECT_TRUE(Helper::Includes(1 << 17, 17));
    EXPECT_TRUE(Helper::Includes(1 << 17, 49));  // modulo 32
    EXPECT_FALSE(Helper::IsInLayerMask(16, 1 << 17));

    EXPECT_EQ(Helper::ChangeAlpha(engine::Color(1, 0, 0, 1), 1.7f).a, 1.0f);
    EXPECT_EQ(Helper::ChangeXZ(engine::Vec3(1, 2, 3), 7, 9), engine::Vec3(7, 2, 9));
}

TEST(HelperMath, BezierEndsOnItsOuterPointsAndNeedsFour) {
    const engine::Vec3 p[] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    EXPECT_EQ(Helper::CalculateCubicBezierPoint(0.0f, p), p[0]);
    EXPECT_EQ(Helper::CalculateCubicBezierPoint(1.0f, p), p[3]);
    // At one half the weights are 1, 3, 3 and 1 eighths, so x is (0 + 3 + 9 + 4) / 8 = 2.
    EXPECT_FLOAT_EQ(Helper::CalculateCubicBezierPoint(0.5f, p).x, 2.0f);
    EXPECT_THROW(Helper::CalculateCubicBezierPoint(0.5f, std::span<const engine::Vec3>(p, 3)), std::out_of_range);

    // A fixed seed repeats the same 50 draws on each run. The lower bound may be drawn, the upper
    // one may not.
    std::mt19937 rand(3);
    for (int i = 0; i < 50; ++i) {
        float f = Helper::NextFloat(rand, -2.0f, 2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LT(f, 2.0f);
    }
}

}  // namespace
