// Saves from before the tutorial became level 1 keep exactly their progress: every level-numbered value
// moves up by one, once; a fresh save and a current one are left alone; a save holding a value the game
// never writes is kept as it is and the error names the key. The boot reads a migrated save as the same
// next mission.
#include "FlowTestSupport.h"

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/SaveMigration.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/armory/AutoShowPanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Dorvane::LevelManager;
using Dorvane::SaveMigration;
using Dorvane::Analytics::AnalyticsController;
using Dorvane::Objectives::ObjectiveManager;

constexpr const char* kCount = LevelManager::kTotalLevelCompletedKey;
constexpr const char* kLastPlayed = AnalyticsController::LAST_PLAYED_LEVEL_NUMBER;

// Builds the store key from a level index, which starts at 0, and a challenge position: index 4
// and position 1 give "obj_4_1".
std::string Challenge(int index, int position) { return ObjectiveManager::ObjectiveSaveKey(index, position); }

// A player of the older numbering: missions 1 to 3 done, the challenges of missions 1 and 3 (level
// indexes 0 and 2), mission 3 played last, the armory last opened itself at level 2.
void WriteOldSave(engine::PreferenceStore& store) {
    // No version is written here. Progress without a version is what makes the migration take this
    // for an old save.
    store.SetInt(kCount, 3);
    store.SetInt(Challenge(0, 0), 1);
    store.SetInt(Challenge(0, 2), 1);
    store.SetInt(Challenge(2, 1), 1);
    store.SetInt(kLastPlayed, 3);
    store.SetInt(SaveMigration::kArmoryLastShownKey, 2);
    store.SetInt("analytics_last_room", 2);
}

TEST(SaveMigration, AnOldSaveMovesEveryLevelNumberUpByOneOnce) {
    // The key is declared both in the migration and in the panel that uses it. If one were renamed
    // alone, the migration would move a value the panel no longer reads, so a mismatch stops the
    // build.
    static_assert(std::string_view(SaveMigration::kArmoryLastShownKey) == Dorvane::UI::AutoShowPanel::kLastShownKey);
    engine::MemoryPreferenceStore store;
    WriteOldSave(store);
    SaveMigration::Result result = SaveMigration::Run(store);
    EXPECT_TRUE(result.migrated);
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(store.GetInt(kCount), 4) << "the tutorial and missions 1 to 3";
    // A challenge keeps its position and moves one level index up: index 0 goes to 1 and index 2
    // to 3.
    EXPECT_EQ(store.GetInt(Challenge(1, 0)), 1);
    EXPECT_EQ(store.GetInt(Challenge(1, 2)), 1);
    EXPECT_EQ(store.GetInt(Challenge(3, 1)), 1);
    EXPECT_FALSE(store.HasKey(Challenge(0, 0))) << "the tutorial's own challenges are not done";
    // Position 1 of the first level was never met, so its new place stays empty instead of being
    // filled with a value.
    EXPECT_FALSE(store.HasKey(Challenge(1, 1)));
    // The old place has to be cleared after the move, or mission 2, which now has index 2, would
    // show a challenge that was met in mission 3.
    EXPECT_FALSE(store.HasKey(Challenge(2, 1)));
    EXPECT_EQ(store.GetInt(kLastPlayed), 4);
    EXPECT_EQ(store.GetInt(SaveMigration::kArmoryLastShownKey), 3);
    EXPECT_EQ(store.GetInt("analytics_last_room"), 2) << "a room number is not a level number";
    EXPECT_EQ(store.GetInt(SaveMigration::kVersionKey), SaveMigration::kCurrentVersion);

    // A second start finds the version and moves nothing again.
    EXPECT_FALSE(SaveMigration::Run(store).migrated);
    EXPECT_EQ(store.GetInt(kCount), 4);
    EXPECT_EQ(store.GetInt(kLastPlayed), 4);
}

// The new count adds one for the tutorial if any mission was done or the flag says so. The two
// reasons do not add up: 8 missions with the flag give 9, not 10, and a 0 without the flag stays
// 0.
struct CountCase {
    const char* name;
    int count;          // -1: no count saved
    int tutorialFlag;   // -1: no flag saved
    int migratedCount;  // -1: still no count
};

class OldCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(OldCount, CoversTheTutorialOnlyWhenItWasDone) {
    const CountCase& c = GetParam();
    engine::MemoryPreferenceStore store;
    // A count that was never saved is left out of the store rather than written as 0, since the
    // flag has to be honoured in both situations.
    if (c.count >= 0) store.SetInt(kCount, c.count);
    if (c.tutorialFlag >= 0) store.SetInt("Tutorialcompleted", c.tutorialFlag);
    // Adding one blindly would turn this -1 into 0, which no longer means that no level is in
    // progress.
    store.SetInt(kLastPlayed, -1);  // never played: stays "none"
    SaveMigration::Run(store);
    EXPECT_EQ(store.HasKey(kCount) ? store.GetInt(kCount) : -1, c.migratedCount);
    EXPECT_EQ(store.GetInt(kLastPlayed), -1);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits only, as googletest demands.
INSTANTIATE_TEST_SUITE_P(, OldCount,
                         ::testing::Values(CountCase{"NothingDone", 0, -1, 0}, CountCase{"OnlyTheTutorial", 0, 1, 1},
                                           CountCase{"FlagWithoutCount", -1, 1, 1}, CountCase{"OneMission", 1, -1, 2},
                                           CountCase{"EightMissionsAndTheFlag", 8, 1, 9}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SaveMigration, AFreshSaveGetsTheVersionAndACurrentOneIsLeftAlone) {
    engine::MemoryPreferenceStore fresh;
    EXPECT_FALSE(SaveMigration::Run(fresh).migrated);
    // Nothing is moved, but the version is still written; without it, the first progress made in
    // the current numbering would be taken for an old save at the next start.
    EXPECT_EQ(fresh.GetInt(SaveMigration::kVersionKey), SaveMigration::kCurrentVersion);
    EXPECT_FALSE(fresh.HasKey(kCount));

    // Holds the same count of 3 as the old save above. Only the version key differs, and it alone
    // decides that 3 stays 3 instead of becoming 4.
    engine::MemoryPreferenceStore current;
    current.SetInt(SaveMigration::kVersionKey, SaveMigration::kCurrentVersion);
    current.SetInt(kCount, 3);
    current.SetInt(Challenge(2, 0), 1);
    EXPECT_FALSE(SaveMigration::Run(current).migrated);
    EXPECT_EQ(current.GetInt(kCount), 3);
    EXPECT_EQ(current.GetInt(Challenge(2, 0)), 1);
}

// One way to spoil a save. The function is a plain pointer, so the rows can only use lambdas
// without captures, and the key is the text that both the returned error and the log have to
// contain.
struct BadSave {
    const char* name;
    void (*write)(engine::PreferenceStore&);
    const char* key;
};

class CorruptSave : public ::testing::TestWithParam<BadSave> {};

TEST_P(CorruptSave, KeepsItsProgressAndNamesTheKey) {
    const BadSave& c = GetParam();
    engine::LogCapture log;
    engine::MemoryPreferenceStore store;
    WriteOldSave(store);
    // Applied on top of a good old save, so there is real progress that a migration stopping
    // halfway would have changed.
    c.write(store);
    SaveMigration::Result result = SaveMigration::Run(store);
    EXPECT_FALSE(result.migrated);
    EXPECT_NE(result.error.find(c.key), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("kept as it is"), std::string::npos) << result.error;
    EXPECT_TRUE(log.Contains(c.key, engine::LogLevel::Error));
    // Nothing moved.
    EXPECT_EQ(store.GetInt(Challenge(0, 0)), 1);
    EXPECT_EQ(store.GetInt(Challenge(2, 1)), 1);
    EXPECT_EQ(store.GetInt(kLastPlayed), 3);
    // The row that spoils the count has replaced the 3 with text, so there is no number left to
    // compare. The key is wrapped in a string to compare its characters and not its address.
    if (std::string(c.key) != kCount) {
        EXPECT_EQ(store.GetInt(kCount), 3);
    }
}

// A value is bad by its type, such as text or a float where the game writes whole numbers, or, for
// the version, by being a number the migration does not know. The challenge row uses a level index
// the old save does not have, so all stored challenges need checking, not just the expected ones.
INSTANTIATE_TEST_SUITE_P(
    , CorruptSave,
    ::testing::Values(BadSave{"CountIsText", [](engine::PreferenceStore& s) { s.SetString(kCount, "three"); }, kCount},
                      BadSave{"ChallengeIsAFloat", [](engine::PreferenceStore& s) { s.SetFloat(Challenge(4, 1), 1.0f); }, "obj_4_1"},
                      BadSave{"VersionIsText", [](engine::PreferenceStore& s) { s.SetString(SaveMigration::kVersionKey, "two"); },
                              SaveMigration::kVersionKey},
                      BadSave{"VersionFromALaterGame", [](engine::PreferenceStore& s) { s.SetInt(SaveMigration::kVersionKey, 7); },
                              SaveMigration::kVersionKey}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SaveMigration, TheBootOffersAnOldSavesNextMissionUnderItsNewNumber) {
    engine::LogCapture log;
    // The store is handed over as one of the older numbering, so the migration has to run during
    // start-up, before the level manager reads its count.
    flow_test::GameRun run({{kCount, 3}}, flow_test::GameRun::SaveOf::OlderNumbering);
    LevelManager& levels = *run.Assets().Get<LevelManager>("LevelManager");
    EXPECT_EQ(levels.TotalLevelCompleted(), 4);
    // The saved 3 becomes 4 and the next level number 5. That is index 4 in a list that now begins
    // with the tutorial at index 0, hence the fourth mission, which was also next under the old
    // numbering.
    EXPECT_EQ(levels.CurrentLevelNumber(), 5);
    ASSERT_NE(levels.GetCurrentLevelData(), nullptr);
    EXPECT_EQ(levels.GetCurrentLevelData()->PrimarySceneRef.key, "Mission_04") << "the same mission as before";
    EXPECT_EQ(levels.AllLevelData().front().PrimarySceneRef.key, "Tutorial");
    // The raised count is in the store as well as in memory, so the next start reads 4 again.
    EXPECT_EQ(run.H().GetEngine().Prefs().GetInt(kCount), 4);
}

}  // namespace
