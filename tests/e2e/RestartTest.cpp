// Progress survives a restart: the second run of --autoplay, on the same data directory, plays the next
// mission.
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "tests/engine/prefs/FaultyVfs.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Each call builds its own game module and engine, so progress passes from one call to the next
// through the files in dataDir. The seed is the same for every call, and prefsVfs names the store
// that the preferences go through.
nlohmann::json Autoplay(const std::filesystem::path& dataDir, const std::string& prefsVfs = {}) {
    auto game = Dorvane::MakeGameModule();
    game->RegisterTypes();
    engine::EngineConfig config;
    config.contentDir = engine::testing::Harness::ProjectContent();
    config.dataDir = dataDir;
    config.recordingServices = true;
    config.seed = 3;
    config.prefsVfs = prefsVfs;
    engine::Engine engine(config);
    engine::RunOptions options;
    options.autoplay = true;
    options.seed = config.seed;  // as `--seed 3` seeds the bot too
    options.frames = 60 * 120;
    game->Install(engine, options);
    engine::RunSummary summary = engine::RunHeadless(engine, *game, options);
    // The summary keeps the exit code in a field of its own; copying it into the report lets the
    // tests check everything through one JSON value.
    summary.report["exitCode"] = summary.exitCode;
    return summary.report;
}

TEST(Restart, AutoplayGoesOnFromTheSavedMission) {
    // The process id keeps test processes that run at once out of each other's data. The directory
    // is emptied first because a failed ASSERT returns before the removal at the end, and leftover
    // progress would change which level is played.
    const auto dataDir = std::filesystem::temp_directory_path() / ("dorvane-restart-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);

    nlohmann::json first = Autoplay(dataDir);
    ASSERT_EQ(first["exitCode"], 0) << first.dump(2);
    EXPECT_EQ(first["playLevel"], 1);
    EXPECT_EQ(first["savedCompletedLevels"], 1);

    nlohmann::json second = Autoplay(dataDir);
    ASSERT_EQ(second["exitCode"], 0) << second.dump(2);
    // The first run saved a count of 1, so this one plays level 1 + 1 = 2 and raises the count to
    // 2.
    EXPECT_EQ(second["playLevel"], 2);
    EXPECT_EQ(second["savedCompletedLevels"], 2);
    std::filesystem::remove_all(dataDir);
}

// A store that refuses writes: the run keeps the progress it read, says the mission was not saved and
// fails, and the next run offers the same mission again.
TEST(Restart, AFailedSaveIsReportedAndTheMissionIsOfferedAgain) {
    using engine::testing_support::FaultyVfs;
    const auto dataDir = std::filesystem::temp_directory_path() / ("dorvane-savefault-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);

    nlohmann::json first = Autoplay(dataDir);
    ASSERT_EQ(first["exitCode"], 0) << first.dump(2);

    // The faults are set after the first run, so that run's progress is already on disk to be
    // read. They are cleared straight after the faulty run, ahead of the checks, so the last run
    // and later tests start without them.
    FaultyVfs::Faults() = {.readOnlyFile = true};
    nlohmann::json refused = Autoplay(dataDir, FaultyVfs::kName);
    FaultyVfs::Faults() = {};
    EXPECT_EQ(refused["playLevel"], 2) << "the saved progress was read";
    EXPECT_EQ(refused["savedCompletedLevels"], 1) << "the report says what the file holds";
    EXPECT_TRUE(refused["saves"]["savingOff"].get<bool>());
    EXPECT_GT(refused["saves"]["unsavedChanges"].get<int>(), 0);
    EXPECT_TRUE(refused.contains("saveError"));
    EXPECT_NE(refused["exitCode"], 0);

    nlohmann::json again = Autoplay(dataDir);
    EXPECT_EQ(again["playLevel"], 2);
    // The file still held 1 after the refused save, so level 2 is played again and this time the
    // count reaches 2.
    EXPECT_EQ(again["savedCompletedLevels"], 2);
    EXPECT_EQ(again["exitCode"], 0);
    std::filesystem::remove_all(dataDir);
}

}  // namespace
