// Progress survives a restart: the second run of --autoplay, on the same data directory, plays the next
// mission.
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

nlohmann::json Autoplay(const std::filesystem::path& dataDir) {
    auto game = Dorvane::MakeGameModule();
    game->RegisterTypes();
    engine::EngineConfig config;
    config.contentDir = engine::testing::Harness::ProjectContent();
    config.dataDir = dataDir;
    config.recordingServices = true;
    config.seed = 3;
    engine::Engine engine(config);
    engine::RunOptions options;
    options.autoplay = true;
    options.frames = 60 * 120;
    game->Install(engine, options);
    engine::RunSummary summary = engine::RunHeadless(engine, *game, options);
    summary.report["exitCode"] = summary.exitCode;
    return summary.report;
}

TEST(Restart, AutoplayGoesOnFromTheSavedMission) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("dorvane-restart-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);

    nlohmann::json first = Autoplay(dataDir);
    ASSERT_EQ(first["exitCode"], 0) << first.dump(2);
    EXPECT_EQ(first["playLevel"], 1);
    EXPECT_EQ(first["savedCompletedLevels"], 1);

    nlohmann::json second = Autoplay(dataDir);
    ASSERT_EQ(second["exitCode"], 0) << second.dump(2);
    EXPECT_EQ(second["playLevel"], 2);
    EXPECT_EQ(second["savedCompletedLevels"], 2);
    std::filesystem::remove_all(dataDir);
}

}  // namespace
