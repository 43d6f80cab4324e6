// Bandits of the game's missions count themselves into the mission's enemy total and take the world's
// enemy-health multiplier.
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/Bandit.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"

#include <gtest/gtest.h>

namespace {

struct WorldCase {
    int levelNumber;
    const char* scene;
    int totalEnemy;
    int firstBanditHealth;  // authored 50
};

TEST(BanditContent, CountsItselfAndScalesByTheWorldsMultiplier) {
    Dorvane::RegisterGameTypes();
    const WorldCase cases[] = {{1, "Mission_01", 4, 100}, {5, "Mission_05", 4, 150}};
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::testing::Harness h;
        auto* levels = h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        ASSERT_NE(levels, nullptr);
        levels->SetLevelNumber(c.levelNumber);  // Harbor District x2, Uptown x3
        h.LoadScene(c.scene);
        EXPECT_EQ(Dorvane::LevelController::Instance()->TotalEnemy, c.totalEnemy);
        auto* bandit = h.GetWorld().FindObjectOfType<Dorvane::Characters::Bandit>();
        ASSERT_NE(bandit, nullptr);
        auto* health = bandit->GetComponent<Dorvane::Characters::Health>();
        EXPECT_EQ(health->MaxHealth, c.firstBanditHealth);
        EXPECT_EQ(health->CurrentHealth(), c.firstBanditHealth);
    }
}

}  // namespace
