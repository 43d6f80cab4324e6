// The set-piece levels played end to end by the headless runner, as `dorvane --headless --play-level N
// --script kill-all` plays them: the ride (mission 9, level 10) and the orbit (mission 10, level 11) run
// through their three rooms to completion and save the count; the tutorial (level 1) is won by the bot.
#include "tests/e2e/HeadlessMission.h"

#include <gtest/gtest.h>

namespace {

// Seeded alike for the game and the bot, as `--seed 2` is.
nlohmann::json PlayMissionRun(int level) { return e2e::PlayHeadlessMission(level, "kill-all", 60 * 240, 2); }

class HelicopterMissionRun : public ::testing::TestWithParam<int> {};

TEST_P(HelicopterMissionRun, ClearsEveryRoomFromTheAirAndSavesTheCount) {
    const int level = GetParam();
    nlohmann::json report = PlayMissionRun(level);
    ASSERT_EQ(report["exitCode"], 0) << report.dump(2);
    EXPECT_EQ(report["errors"], 0);
    EXPECT_EQ(report["mission"]["result"], "completed") << report["mission"].dump(2);
    ASSERT_EQ(report["mission"]["rooms"].size(), 3u);
    for (const auto& room : report["mission"]["rooms"]) EXPECT_GE(room["banditsKilled"], 2) << room.dump();
    EXPECT_EQ(report["savedCompletedLevels"], level);
}

// The ride and the orbit.
INSTANTIATE_TEST_SUITE_P(Missions, HelicopterMissionRun, ::testing::Values(10, 11));

// Level 1, the tutorial: the bot shoots the raised practice targets down and the mission is won.
TEST(TutorialRun, TheBotShootsThePracticeTargetsAndTheTutorialIsWon) {
    nlohmann::json report = PlayMissionRun(1);
    ASSERT_EQ(report["exitCode"], 0) << report.dump(2);
    EXPECT_EQ(report["errors"], 0);
    EXPECT_EQ(report["mission"]["result"], "completed") << report["mission"].dump(2);
    EXPECT_EQ(report["savedCompletedLevels"], 1);
}

}  // namespace
