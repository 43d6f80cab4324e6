// The level manager's counters against the saved store, across a restart; world lookup and enemy
// multipliers on the real level collection; the analytics paths of a level's start, completion and
// failure.
#include "FlowTestSupport.h"

#include "engine/base/Log.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/Services.h"
#include "game/flow/LevelManager.h"
#include "game/progression/RemoteConfigValues.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AnalyticsController.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::LevelManager;
using Dorvane::Analytics::AnalyticsController;
using Dorvane::Data::WeaponClass;
using flow_test::GameRun;

// Takes the level manager from the run's assets, so it also works in tests that never boot to the
// menu and have no scene loader.
LevelManager& Levels(GameRun& run) { return *run.Assets().Get<LevelManager>("LevelManager"); }
// The default of -1 tells a count that was never saved from a saved count of 0.
int Saved(GameRun& run) { return run.H().GetEngine().Prefs().GetInt(LevelManager::kTotalLevelCompletedKey, -1); }

TEST(Progression, CountersAreSavedNeverLoweredByReplaysAndRestoredAfterARestart) {
    engine::LogCapture log;  // selecting a level with no scene loader logs that nothing loads
    std::map<std::string, int> saved;
    int last = 0;
    {
        // This run lives in its own block so that it is gone before the second one is built. Only
        // the map of saved values and the level count outlive it, just as only the store outlives
        // a closed game.
        GameRun run;
        LevelManager& levels = Levels(run);
        last = levels.LevelCount();
        // The steps below use levels up to 6 and then the last one. With at least 7 levels,
        // playing the last gives a count of 6 or more, which can be told from the saved 5.
        ASSERT_GT(last, 6);
        EXPECT_EQ(levels.TotalLevelCompleted(), 0);
        EXPECT_EQ(levels.CurrentLevelNumber(), 1);
        EXPECT_EQ(levels.CurrentLevelIndex(), 0);
        // Reading the counters writes nothing: the key is still absent although the count already
        // reads as 0.
        EXPECT_EQ(Saved(run), -1);

        levels.SetLevelNumber(5);  // count 4
        levels.LevelCompleted(WeaponClass::Pistol);
        EXPECT_EQ(Saved(run), 5);
        // The current number is the completed count plus one while progress is at its furthest:
        // completing level 5 saves 5 and makes 6 current.
        EXPECT_EQ(levels.CurrentLevelNumber(), 6);

        // A replay of level 3 with 5 completed changes nothing saved and moves on to level 4.
        ASSERT_TRUE(levels.PlayLevel(3));
        levels.LevelCompleted(WeaponClass::Pistol);
        EXPECT_EQ(Saved(run), 5);
        EXPECT_EQ(levels.TotalLevelCompleted(), 5);
        EXPECT_EQ(levels.CurrentLevelNumber(), 4);

        // A skip of an earlier level keeps the count; a failure saves nothing.
        levels.LevelFailed(AnalyticsController::FailedType::PlayerDied, WeaponClass::Pistol);
        // Level 4 is current after the failure, so the skip moves on to 5. Finishing level 4 is
        // worth a count of 4, which must not replace the saved 5.
        levels.SkipCurrentLevel();
        EXPECT_EQ(Saved(run), 5);
        EXPECT_EQ(levels.CurrentLevelNumber(), 5);

        // Playing the last level raises the count in memory only; completing it stays on it.
        ASSERT_TRUE(levels.PlayLevel(last));
        // The count in memory and the one in the store differ from here until the completion:
        // playing a level implies that all before it are done, but only finishing it is saved.
        EXPECT_EQ(levels.TotalLevelCompleted(), last - 1);
        EXPECT_EQ(Saved(run), 5);
        levels.LevelCompleted(WeaponClass::Sniper);
        EXPECT_EQ(Saved(run), last);
        // There is no level after the last, so the number stays at it instead of becoming the
        // count plus one.
        EXPECT_EQ(levels.CurrentLevelNumber(), last);
        // Level numbers run from 1 to the level count; both neighbours of that range are refused
        // by the return value.
        EXPECT_FALSE(levels.PlayLevel(last + 1));
        EXPECT_FALSE(levels.PlayLevel(0));
        saved = flow_test::SavedProgress(run.H().GetEngine().Prefs());
    }
    GameRun restarted(saved);
    LevelManager& levels = Levels(restarted);
    EXPECT_EQ(levels.TotalLevelCompleted(), last);
    EXPECT_EQ(levels.CurrentLevelNumber(), last) << "every level done: the last one is current";
}

// One saved count and what must be read from it: the completed count, held between 0 and the last
// level, and the current level number, which is that count plus one but never past the last level.
struct SavedCount {
    int saved;
    int count;
    int number;
};

// Stands for the shipped collection's level count in a SavedCount.
constexpr int kLast = -1000;

// Builds a whole run just to ask for the count. The run is destroyed on return, before the caller
// builds its own with the saved value under test.
int ShippedLevelCount() {
    GameRun probe;
    return Levels(probe).LevelCount();
}

class ProgressionAtStart : public ::testing::TestWithParam<SavedCount> {};

TEST_P(ProgressionAtStart, ReadsTheSavedCountWithoutLoweringIt) {
    const SavedCount& c = GetParam();
    engine::LogCapture log;
    const int last = ShippedLevelCount();
    // These two bounds keep the rows meaningful: a saved 4 needs a level 5 to move on to, and a
    // saved 40 has to lie past the last level. If the collection grows to 40 levels, the row has
    // to change.
    ASSERT_LT(4, last);
    ASSERT_LT(last, 40);
    // Swaps the marker for the real level count and passes other values through. The marker is far
    // from the real entries, so even the -3 row cannot be mistaken for it.
    const auto resolved = [last](int value) { return value == kLast ? last : value; };
    const int saved = resolved(c.saved);
    GameRun run({{LevelManager::kTotalLevelCompletedKey, saved}});
    LevelManager& levels = Levels(run);
    EXPECT_EQ(levels.TotalLevelCompleted(), resolved(c.count));
    const int number = resolved(c.number);
    EXPECT_EQ(levels.CurrentLevelNumber(), number);
    EXPECT_EQ(levels.CurrentLevelIndex(), number - 1);
    // Holds for the rows out of range too: -3 is read as 0 completed and 40 as the last level, yet
    // the store keeps -3 and 40.
    EXPECT_EQ(Saved(run), saved) << "reading never rewrites the saved count";
    // A count past the last level is read as the last level, and said.
    EXPECT_EQ(log.Contains("above the " + std::to_string(last) + " levels", engine::LogLevel::Warning), saved > last);
}

INSTANTIATE_TEST_SUITE_P(, ProgressionAtStart,
                         ::testing::Values(SavedCount{0, 0, 1}, SavedCount{4, 4, 5}, SavedCount{kLast, kLast, kLast}, SavedCount{40, kLast, kLast},
                                           SavedCount{-3, 0, 1}));

TEST(Worlds, LookupAndEnemyMultipliers) {
    GameRun run;
    LevelManager& levels = Levels(run);
    // The tutorial and four missions, then four: health 2 and 3, damage 1 and 1.25.
    EXPECT_EQ(levels.GetWorldMapIndex(4), 0);
    // Lookups take indexes that start at 0. The first world holds five levels, indexes 0 to 4, so
    // index 5 opens the second world and 8 is its fourth and last.
    EXPECT_EQ(levels.GetWorldMapIndex(5), 1);
    EXPECT_EQ(levels.GetWorldMapIndex(8), 1);
    // An index past the end falls back to world 0 here, while the next lookup returns null for it.
    // Only the null tells a missing world from the first one.
    EXPECT_EQ(levels.GetWorldMapIndex(levels.LevelCount()), 0) << "past the last level";
    EXPECT_EQ(levels.GetWorldMapForLevelIndex(levels.LevelCount()), nullptr);

    // Set to something other than 1 so that each result below shows whether the remote value was
    // applied.
    run.Assets().Get<Dorvane::RemoteConfigValues>("RemoteConfigValues")->EnemyHealthMultiplier = 1.5f;
    levels.SetLevelNumber(2);
    EXPECT_FLOAT_EQ(levels.GetCurrentEnemyHealthMultiplier(), 2.0f) << "the first world is never scaled remotely";
    // Level 7 is index 6, in the second world: its health of 3 times the remote 1.5 is 4.5.
    // Against the first world's unscaled 2 that is 2.25, and the damage of 1.25 is not touched by
    // the health setting.
    levels.SetLevelNumber(7);
    EXPECT_FLOAT_EQ(levels.GetCurrentEnemyHealthMultiplier(), 4.5f);
    EXPECT_FLOAT_EQ(levels.GetEnemyHealthMultiplierRelativeToFirstWorld(), 2.25f);
    EXPECT_FLOAT_EQ(levels.GetCurrentEnemyDamageMultiplier(), 1.25f);

    auto& worlds = levels.LevelCollection->WorldMaps;
    // With the first world read as 1, the ratio becomes 4.5 / 1 = 4.5.
    worlds[0].EnemyHealthMultiplier = 0.0f;  // unset: read as 1, never a division by 0
    EXPECT_FLOAT_EQ(levels.GetEnemyHealthMultiplierRelativeToFirstWorld(), 4.5f);
    // Emptying the later worlds and leaving one level in the second gives 5 + 1 = 6 levels,
    // indexes 0 to 5, so the current index 6 belongs to none. Both multipliers then fall back to
    // 1, without the remote 1.5.
    for (std::size_t k = 2; k < worlds.size(); ++k) worlds[k].LevelCount = 0;
    worlds[1].LevelCount = 1;  // level 7 now lies beyond every world
    EXPECT_FLOAT_EQ(levels.GetCurrentEnemyDamageMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(levels.GetCurrentEnemyHealthMultiplier(), 1.0f);

    EXPECT_EQ(LevelManager::GetProperLevelNo(7), "07");
    EXPECT_EQ(LevelManager::GetProperLevelNo(9), "09");
    EXPECT_EQ(LevelManager::GetProperLevelNo(10), "10");
}

TEST(Worlds, TheImportAppliesEveryWorldOrNone) {
    GameRun run;
    LevelManager& levels = Levels(run);
    auto& worlds = levels.LevelCollection->WorldMaps;
    ASSERT_GE(worlds.size(), 2u);
    // The tables below give the first two worlds; the others get a plain row each, after them.
    std::string others;
    // The import needs a row for each world, so the tables are filled up to the size of the
    // shipped collection and do not depend on how many worlds it has.
    for (std::size_t k = 2; k < worlds.size(); ++k) others += "0\t1\t5\t3\t4\t5\t2\n";
    const auto table = [&others](const std::string& rows) { return rows + others; };
    std::vector<std::string> problems;
    // The first row is valid and only the second is bad, so an import that applied rows as it read
    // them would already have changed the first world.
    EXPECT_FALSE(levels.ImportWorldMapData(table("h\n0\t1\t5\t3\t4\t5\t2\n0\t1\tx\t3\t4\t5\t2\n"), problems));
    ASSERT_EQ(problems.size(), 1u);
    // Lines are counted from 1 with the header included, columns from 0: the bad cell is the third
    // one of the second data row.
    EXPECT_EQ(problems[0], "line 3, column 2: \"x\" is not a number");
    EXPECT_FLOAT_EQ(worlds[0].EnemyHealthMultiplier, 2.0f) << "nothing applied";
    // The number rule of every balancing table: no hex (the weapon table refuses it too), checked as a float.
    EXPECT_FALSE(levels.ImportWorldMapData(table("h\n0\t1\t0x10\t3\t4\t5\t2\n0\t1\t5\t3\t4\t5\t2\n"), problems));
    // 1e-50 is a valid number as a double but lies below the smallest float, where it would turn
    // into 0, so it has to be refused as well.
    EXPECT_FALSE(levels.ImportWorldMapData(table("h\n0\t1\t5\t3\t4\t5\t1e-50\n0\t1\t5\t3\t4\t5\t2\n"), problems));
    EXPECT_FLOAT_EQ(worlds[0].EnemyHealthMultiplier, 2.0f) << "nothing applied";
    EXPECT_TRUE(levels.ImportWorldMapData(table("h\n0\t1\t5\t3\t4\t5\t2\n0\t1\t6\t3\t4\t5\t2.5\n"), problems));
    EXPECT_FLOAT_EQ(worlds[0].EnemyHealthMultiplier, 5.0f);
    EXPECT_FLOAT_EQ(worlds[1].EnemyDamageMultiplier, 2.5f);
}

// The design events of the level paths, in order (other reports left out).
std::vector<std::string> LevelEvents(GameRun& run) {
    std::vector<std::string> out;
    for (const auto& event : run.H().Services().designAnalytics->DesignEvents()) {
        const std::string& id = event.eventId;
        // Matches only at the start of the id, so "Started:" does not also catch "LevelStarted:".
        // None of these prefixes begins another one, so an event is added at most once. A value is
        // cut to whole seconds, which hides the fractions left by frame steps.
        for (const char* prefix : {"LevelStarted:", "EquippedWeapon:", "Started:", "Completed:", "LevelCompleted:", "Failed:",
                                   "LevelFailed:", "QuitRestarted:"})
            if (id.rfind(prefix, 0) == 0) out.push_back(id + (event.value ? "=" + std::to_string(static_cast<int>(*event.value)) : ""));
    }
    return out;
}

TEST(Analytics, LevelStartRoomsAndCompletion) {
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    LevelManager& levels = *LevelManager::Instance;
    // Drops what the boot reported, so the exact count of events below holds.
    run.H().Services().designAnalytics->Clear();
    levels.SetLevelNumber(4);  // mission 3: rifles only
    const std::string rifle = Dorvane::Data::WeaponInventory::Instance->GetEquippedWeaponOfType(WeaponClass::Rifle)->UniqueName;

    levels.LevelStarted(WeaponClass::Rifle);
    levels.RoomStarted();
    run.H().StepSeconds(2.0);
    levels.RoomCompleted();
    levels.RoomStarted();
    run.H().StepSeconds(1.0);
    // Room 2 is still open here. The level's own completion adds no completion for the room, which
    // is why six events are expected and not seven.
    levels.LevelCompleted(WeaponClass::Rifle);

    const std::vector<std::string> events = LevelEvents(run);
    ASSERT_EQ(events.size(), 6u);
    // Only the id is compared, as the value behind the equals sign is not something this test sets
    // up.
    EXPECT_EQ(events[0].substr(0, events[0].find('=')), "LevelStarted:Level_4:Rifle");
    EXPECT_EQ(events[1], "EquippedWeapon:Level_4:" + rifle + ":0:0");
    EXPECT_EQ(events[2], "Started:Level_4:Room_1");
    EXPECT_EQ(events[3], "Completed:Level_4:Room_1=2");
    EXPECT_EQ(events[4], "Started:Level_4:Room_2");
    // The level's time runs across its rooms, 2 + 1 = 3 seconds, while room 1 reported just its
    // own 2.
    EXPECT_EQ(events[5], "LevelCompleted:Level_4:Rifle=3");
    auto& sdk = *run.H().Services().publisherAnalytics;
    ASSERT_EQ(sdk.Records("levelStarted").size(), 1u);
    EXPECT_EQ(sdk.Records("levelStarted")[0].fields["level"], 4);
    ASSERT_EQ(sdk.Records("levelCompleted").size(), 1u);
    // Completing clears the mark of a level in progress; if it stayed, the next start would report
    // this mission as left by quitting.
    EXPECT_EQ(run.H().GetEngine().Prefs().GetInt(AnalyticsController::LAST_PLAYED_LEVEL_NUMBER), -1);
    EXPECT_EQ(Saved(run), 4);
}

TEST(Analytics, FailureReportsTheRoomThenTheLevelAndResetsTheRoomCount) {
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    LevelManager& levels = *LevelManager::Instance;
    run.H().Services().designAnalytics->Clear();
    levels.LevelStarted(WeaponClass::Pistol);
    levels.RoomStarted();
    run.H().StepSeconds(1.0);
    levels.LevelFailed(AnalyticsController::FailedType::HostageByEnemy, WeaponClass::Pistol);
    const std::vector<std::string> events = LevelEvents(run);
    ASSERT_GE(events.size(), 2u);
    // Looked up from the end because the start events come first. The room's event carries the
    // cause of the failure and the level's carries the weapon class, so their order and contents
    // both matter.
    EXPECT_EQ(events[events.size() - 2], "Failed:Level_1:Room_1:HostageByEnemy=1");
    EXPECT_EQ(events.back(), "LevelFailed:Level_1:Pistol=1");
    EXPECT_EQ(levels.CurrentRoomNumber(), 0);
    EXPECT_EQ(levels.CurrentLevelNumber(), 1);
    EXPECT_EQ(run.H().Services().publisherAnalytics->Records("levelFailed").size(), 1u);
    // A failed mission has ended just like a completed one, so its mark is cleared too.
    EXPECT_EQ(run.H().GetEngine().Prefs().GetInt(AnalyticsController::LAST_PLAYED_LEVEL_NUMBER), -1);
}

TEST(Analytics, AMissionLeftByClosingTheGameIsReportedWhenItStartsAgain) {
    std::map<std::string, int> saved;
    {
        GameRun run;
        ASSERT_TRUE(run.BootToMenu());
        LevelManager::Instance->SetLevelNumber(2);
        LevelManager::Instance->LevelStarted(WeaponClass::Pistol);
        LevelManager::Instance->RoomStarted();
        LevelManager::Instance->RoomStarted();
        // Taken while the mission is running, with neither a completion nor a failure reported, as
        // when the game is closed in the middle of it. Two rooms were started, so room 2 is the
        // one to be named later.
        saved = flow_test::SavedProgress(run.H().GetEngine().Prefs());
    }
    GameRun run(saved);
    ASSERT_TRUE(run.BootToMenu());
    // Nothing sets the level in this run, so the mission started below is the one that was left.
    EXPECT_EQ(LevelManager::Instance->CurrentLevelNumber(), 2);
    run.H().Services().designAnalytics->Clear();
    LevelManager::Instance->LevelStarted(WeaponClass::Pistol);
    const std::vector<std::string> events = LevelEvents(run);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "QuitRestarted:Level_2:Room_2");
    // The report does not leave the mark cleared: the mission is in progress again, and a second
    // quit has to be noticed as well.
    EXPECT_EQ(run.H().GetEngine().Prefs().GetInt(AnalyticsController::LAST_PLAYED_LEVEL_NUMBER), 2);
}

}  // namespace
