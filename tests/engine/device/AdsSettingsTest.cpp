/*
 * Checks how ad simulation settings are read from JSON text and from a file. Bad input does not
 * stop the reading: the problem goes to an optional error list and to the log, and the field
 * concerned keeps its default. Expected defaults come from a default-constructed
 * AdsSimulationSettings instead of written-out numbers, so the tests still hold when a default
 * changes. A missing file counts as normal and reports nothing.
 */
#include "TempDir.h"

#include "engine/base/Log.h"
#include "engine/device/AdsSettings.h"

#include <gtest/gtest.h>

namespace engine::device {
namespace {

TEST(AdsSettings, ReadsEveryField) {
    // Whole numbers such as 6 must be accepted for the floating-point fields as well.
    const AdsSimulationSettings s = ParseAdsSettings(R"({
        "initLatencySeconds": 0.25, "loadLatencySeconds": {"min": 1, "max": 4}, "fillRate": 0.5,
        "showSeconds": 6, "clickRate": 0.2, "outcomes": {"skipped": 2, "neverAnswers": 1},
        "reward": {"label": "coins", "amount": 5}})",
                                                     "ads.json");
    EXPECT_DOUBLE_EQ(s.initLatencySeconds, 0.25);
    EXPECT_DOUBLE_EQ(s.loadLatencyMinSeconds, 1.0);
    EXPECT_DOUBLE_EQ(s.loadLatencyMaxSeconds, 4.0);
    EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(s.showSeconds, 6.0);
    EXPECT_DOUBLE_EQ(s.clickRate, 0.2);
    // Weights left out of "outcomes" count as zero.
    EXPECT_DOUBLE_EQ(s.outcomes.completed, 0.0);
    EXPECT_DOUBLE_EQ(s.outcomes.skipped, 2.0);
    EXPECT_DOUBLE_EQ(s.outcomes.failedToShow, 0.0);
    EXPECT_DOUBLE_EQ(s.outcomes.neverAnswers, 1.0);
    EXPECT_EQ(s.reward.label, "coins");
    EXPECT_EQ(s.reward.amount, 5);
}

// Pairs one faulty text with the name its error has to contain. Both pointers refer to string
// literals, which live for the whole run.
struct BrokenCase {
    const char* text;
    const char* field;  // named in the error
};

class BrokenAdsSettings : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenAdsSettings, AreReportedWithFileAndFieldAndFallBackToDefaults) {
    // Has to exist before the parse, or the logged error would be missed.
    LogCapture capture;
    std::vector<std::string> errors;
    const AdsSimulationSettings s = ParseAdsSettings(GetParam().text, "data/ads.json", &errors);
    const AdsSimulationSettings defaults;

    // One mistake gives exactly one report. The ASSERT also keeps errors[0] below from reading an
    // empty vector.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("data/ads.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().field), std::string::npos) << errors[0];
    // The log must carry the same text as the list, so callers that pass no list still learn of
    // the problem.
    EXPECT_TRUE(capture.Contains(errors[0], LogLevel::Error));
    EXPECT_DOUBLE_EQ(s.fillRate, defaults.fillRate);
    EXPECT_DOUBLE_EQ(s.loadLatencyMinSeconds, defaults.loadLatencyMinSeconds);
    EXPECT_DOUBLE_EQ(s.loadLatencyMaxSeconds, defaults.loadLatencyMaxSeconds);
    EXPECT_DOUBLE_EQ(s.outcomes.completed, defaults.outcomes.completed);
    EXPECT_EQ(s.reward.amount, defaults.reward.amount);
}

// Text that is no JSON object has no field to blame and is reported as "(file)". A minimum above
// the maximum is blamed on the parent field, a single bad member on its dotted path. Outcomes of 0
// and 0 are refused because omitted weights also count as zero, leaving a total of 0 and nothing
// to choose from. The last case shows that names are case-sensitive and unknown ones are errors.
INSTANTIATE_TEST_SUITE_P(
    AdsSettings, BrokenAdsSettings,
    ::testing::Values(BrokenCase{"{\"fillRate\": ", "(file)"},
                      BrokenCase{"[1, 2]", "(file)"},
                      BrokenCase{R"({"fillRate": 1.5})", "fillRate"},
                      BrokenCase{R"({"fillRate": "high"})", "fillRate"},
                      BrokenCase{R"({"loadLatencySeconds": {"min": 3, "max": 1}})", "loadLatencySeconds"},
                      BrokenCase{R"({"loadLatencySeconds": {"min": -1}})", "loadLatencySeconds.min"},
                      BrokenCase{R"({"loadLatencySeconds": 2})", "loadLatencySeconds"},
                      BrokenCase{R"({"outcomes": {"completed": 0, "skipped": 0}})", "outcomes"},
                      BrokenCase{R"({"outcomes": {"completed": -1}})", "outcomes.completed"},
                      BrokenCase{R"({"reward": {"amount": 2.5}})", "reward.amount"},
                      BrokenCase{R"({"fillrate": 0.5})", "fillrate"}));

TEST(AdsSettings, OneBadFieldKeepsTheGoodOnes) {
    std::vector<std::string> errors;
    // A fill rate of 2 is out of range and gives way to the default, while the valid field beside
    // it is still applied.
    const AdsSimulationSettings s = ParseAdsSettings(R"({"fillRate": 2, "showSeconds": 9})", "ads.json", &errors);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_DOUBLE_EQ(s.showSeconds, 9.0);
    EXPECT_DOUBLE_EQ(s.fillRate, AdsSimulationSettings{}.fillRate);
}

TEST(AdsSettings, MissingFileGivesDefaultsAndABrokenOneIsNamed) {
    testing::TempDir dir;
    std::vector<std::string> errors;
    // The file does not exist yet, and that alone must not produce an error.
    LoadAdsSettings(dir / "ads.json", &errors);
    EXPECT_TRUE(errors.empty());

    dir.Write("ads.json", "{ not json");
    const AdsSimulationSettings s = LoadAdsSettings(dir / "ads.json", &errors);
    ASSERT_EQ(errors.size(), 1u);
    // The error has to hold the full path, so that the broken file can be found.
    EXPECT_NE(errors[0].find((dir / "ads.json").string()), std::string::npos);
    EXPECT_DOUBLE_EQ(s.fillRate, AdsSimulationSettings{}.fillRate);
}

}  // namespace
}  // namespace engine::device
