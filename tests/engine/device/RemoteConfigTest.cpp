/*
 * Checks how config values become readable and what a getter does with a bad one. Values wait
 * behind a fetch that ends when Poll reaches the delay or when CompleteFetch is called; until then
 * getters return the caller's default without a warning. Afterwards a value must exist, have the
 * right type, be finite and lie in the given range, or the default comes back with a warning. The
 * file tests cover timing and unreadable files, while the recording ones put values in directly
 * with Set.
 */
#include "TempDir.h"

#include "engine/base/Log.h"
#include "engine/device/FileRemoteConfig.h"
#include "engine/device/RecordingRemoteConfig.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine::device {
namespace {

TEST(FileRemoteConfig, ValuesArriveWithTheEventAfterTheDelay) {
    testing::TempDir dir;
    dir.Write(kRemoteConfigFileName,
              R"({"I_IS_FREQUENCY": 90, "F_EOL_REWARD_MULTIPLIER": 1.25, "S_NAME": "b", "B_ON": true})");
    FileRemoteConfig config(dir / kRemoteConfigFileName, 2.0);
    int raised = 0;
    Subscription sub = config.OnInitialized.Subscribe([&] { ++raised; });

    LogCapture capture;
    // Poll takes a clock time, not a step. The first call starts the delay, so the values are due
    // at 5.0 + 2.0 = 7.0 and 6.9 is still too early.
    config.Poll(5.0);
    config.Poll(6.9);
    EXPECT_FALSE(config.Initialized());
    EXPECT_EQ(config.GetInt("I_IS_FREQUENCY", 120), 120) << "defaults until the values arrive";
    EXPECT_FALSE(capture.Contains("I_IS_FREQUENCY")) << "an early read is not a bad value";

    config.Poll(7.0);
    // A further Poll after the values have arrived must not raise the event again, which the count
    // of 1 confirms.
    config.Poll(8.0);
    EXPECT_TRUE(config.Initialized());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(config.GetInt("I_IS_FREQUENCY", 120), 90);
    EXPECT_DOUBLE_EQ(config.GetDouble("F_EOL_REWARD_MULTIPLIER", 1.0), 1.25);
    EXPECT_EQ(config.GetString("S_NAME", "a"), "b");
    EXPECT_TRUE(config.GetBool("B_ON", false));
    EXPECT_EQ(config.GetInt("I_FIRST_IS_LEVEL", 5), 5);
    EXPECT_TRUE(capture.Contains("'I_FIRST_IS_LEVEL' is missing", LogLevel::Warning));
    EXPECT_TRUE(capture.Contains((dir / kRemoteConfigFileName).string(), LogLevel::Warning));
}

struct BadValue {
    const char* name;
    nlohmann::json value;  // null: the key is left out
    const char* problem;   // in the warning
};

class RemoteConfigBadValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(RemoteConfigBadValues, FallBackToTheDefaultWithAWarningNamingKeyAndSource) {
    RecordingRemoteConfig config;
    // Null is only the table's mark for a missing key and is never passed to Set.
    if (!GetParam().value.is_null()) config.Set("K_VALUE", GetParam().value);
    config.CompleteFetch();
    // Starts after the fetch, so the first captured line comes from the getters.
    LogCapture capture;

    // Both defaults lie inside their ranges, and every table value is bad for both getters: 1000
    // is above 10 and 100, and -1 is below 0.
    const double got = config.GetDouble("K_VALUE", 1.0, 0.0, 10.0);
    const int gotInt = config.GetInt("K_VALUE", 5, 0, 100);

    EXPECT_DOUBLE_EQ(got, 1.0);
    EXPECT_EQ(gotInt, 5);
    // Stops the test here if nothing was logged, because the next lines index the first entry.
    ASSERT_FALSE(capture.Lines().empty());
    const std::string& warning = capture.Lines()[0].text;
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(warning.find("K_VALUE"), std::string::npos) << warning;
    EXPECT_NE(warning.find(config.Source()), std::string::npos) << warning;
    EXPECT_NE(warning.find(GetParam().problem), std::string::npos) << warning;
}

// The text "7" is not converted to a number, nor true to 1. The last row is 2^64 - 1, which does
// not fit a signed 64-bit integer and must be reported as out of range, not wrapped to -1. The row
// names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    RemoteConfig, RemoteConfigBadValues,
    ::testing::Values(BadValue{"Missing", nullptr, "missing"},
                      BadValue{"WrongType", "7", "string"},
                      BadValue{"Bool", true, "boolean"},
                      BadValue{"NaN", std::numeric_limits<double>::quiet_NaN(), "finite"},
                      BadValue{"Infinite", std::numeric_limits<double>::infinity(), "finite"},
                      BadValue{"AboveRange", 1000, "outside"},
                      BadValue{"BelowRange", -1, "outside"},
                      BadValue{"PastInt64", nlohmann::json(18446744073709551615ull), "outside"}),
    [](const ::testing::TestParamInfo<BadValue>& param) { return std::string(param.param.name); });

TEST(RemoteConfig, IntegersMustBeWholeAndWarningsComeOncePerKey) {
    RecordingRemoteConfig config;
    // A number stored as floating point is still a valid integer if it is whole: 120.0 reads as
    // 120, while 2.5 is refused, not rounded.
    config.Set("I_A", 120.0);
    config.Set("I_B", 2.5);
    config.CompleteFetch();
    LogCapture capture;
    EXPECT_EQ(config.GetInt("I_A", 1), 120);
    EXPECT_EQ(config.GetInt("I_B", 1), 1);
    EXPECT_EQ(config.GetInt("I_B", 1), 1);
    // Two bad reads of I_B leave one line, and the good read of I_A leaves none.
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("not a whole number", LogLevel::Warning));
}

TEST(FileRemoteConfig, BrokenOrMissingFileInitialisesWithDefaultsAndNamesTheFileOnce) {
    testing::TempDir dir;
    // The text stops after a comma, so the valid first pair must not be used either: the read
    // below expects 120, not 90.
    dir.Write("broken.json", R"({"I_IS_FREQUENCY": 90,)");
    const struct {
        std::filesystem::path file;
        LogLevel level;
    } cases[] = {{dir / "broken.json", LogLevel::Warning}, {dir / "absent.json", LogLevel::Info}};
    for (const auto& c : cases) {
        LogCapture capture;
        FileRemoteConfig config(c.file, 0.0);
        // With a delay of 0 the first Poll already completes the fetch.
        config.Poll(0.0);
        EXPECT_TRUE(config.Initialized());
        EXPECT_EQ(config.GetInt("I_IS_FREQUENCY", 120), 120);
        EXPECT_TRUE(capture.Contains(c.file.string(), c.level)) << c.file;
        EXPECT_FALSE(capture.Contains("'I_IS_FREQUENCY' is missing")) << "no file, no per-key warnings";
    }
}

TEST(RecordingRemoteConfig, ChangesAfterTheFetchApplyAtOnce) {
    RecordingRemoteConfig config(1.0);
    config.Set("F_X", 2.0);
    config.Poll(0.0);
    EXPECT_FALSE(config.Initialized());
    config.Poll(1.0);
    ASSERT_TRUE(config.Initialized());
    // No Poll follows this Set, so the getter must see the new value directly.
    config.Set("F_X", 3.0);
    EXPECT_DOUBLE_EQ(config.GetDouble("F_X", 1.0), 3.0);
}

}  // namespace
}  // namespace engine::device
