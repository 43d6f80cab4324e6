// The car chase played end to end, as `dorvane --headless --play-level N --script kill-all` does: the
// player's bot fights from the pickup's bed until every rider of the first wave and of the reserves is
// dead, and the mission's completion is saved.
#include "engine/app/CommandLine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

// The car chase's number in the shipped level collection.
int CarChaseLevel() {
    std::ifstream file(engine::testing::Harness::ProjectContent() / "assets/levels/LevelCollection.json");
    const nlohmann::json collection = nlohmann::json::parse(file);
    for (const auto& level : collection["Levels"])
        if (level["PrimarySceneRef"] == "Mission_11") return level["Number"].get<int>();
    return 0;
}

TEST(CarChaseRun, TheBotClearsTheChaseAndTheCompletionIsSaved) {
    const int level = CarChaseLevel();
    ASSERT_GT(level, 0) << "Mission_11 is in the level collection";
    auto game = Dorvane::MakeGameModule();
    game->RegisterTypes();
    engine::testing::Harness harness;
    engine::RunOptions options;
    options.playLevel = level;
    options.script = "kill-all";
    options.frames = 60 * 240;
    game->Install(harness.GetEngine(), options);
    engine::RunSummary summary = engine::RunHeadless(harness.GetEngine(), *game, options);
    const nlohmann::json& report = summary.report;
    ASSERT_EQ(summary.exitCode, 0) << report.dump(2);
    EXPECT_EQ(report["errors"], 0);
    EXPECT_EQ(report["mission"]["result"], "completed") << report["mission"].dump(2);
    ASSERT_EQ(report["mission"]["rooms"].size(), 1u) << "the chase is one room";
    const auto& chase = report["mission"]["rooms"][0];
    EXPECT_EQ(chase["banditsKilled"], 8) << "both riders of the two first-wave cars and of the two reserves";
    EXPECT_GE(chase["shots"].get<int>(), 8) << "the bot fired through the player's controls";
    EXPECT_GE(chase["hits"].get<int>(), 4);
    EXPECT_EQ(report["savedCompletedLevels"], level);
    EXPECT_EQ(report["sceneOrder"].back(), "MainMenu");
}

}  // namespace
