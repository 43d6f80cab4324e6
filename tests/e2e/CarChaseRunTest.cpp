// The car chase played end to end, as `dorvane --headless --play-level N --script kill-all` does: the
// player's bot fights from the pickup's bed until every rider of the first wave and of the reserves is
// dead, and the mission's completion is saved.
#include "engine/testing/Harness.h"
#include "tests/e2e/HeadlessMission.h"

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
    const nlohmann::json report = e2e::PlayHeadlessMission(level, "kill-all", 60 * 240);
    ASSERT_EQ(report["exitCode"], 0) << report.dump(2);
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
