// Bandits of the game's missions count themselves into the mission's enemy total and take the world's
// enemy-health multiplier.
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/characters/AICharacter.h"
#include "game/characters/Bandit.h"
#include "game/characters/Health.h"
#include "game/characters/Hostage.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::Characters::Hostage;

// Loads missions in a test harness and checks the state that bandits and hostages give themselves:
// the level's enemy total, scaled health, and the animator values for idling and death. Each row
// of this type pairs a level number with the scene to load and the results expected from it.
struct WorldCase {
    int levelNumber;
    const char* scene;
    int totalEnemy;
    int firstBanditHealth;  // authored 50
};

TEST(BanditContent, CountsItselfAndScalesByTheWorldsMultiplier) {
    Dorvane::RegisterGameTypes();
    const WorldCase cases[] = {{2, "Mission_01", 4, 100}, {6, "Mission_05", 5, 150}};  // levels after the tutorial
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new harness for each case, so the level number and enemy total of one world do not
        // carry into the next.
        engine::testing::Harness h;
        auto* levels = h.Assets().Get<Dorvane::LevelManager>("LevelManager");
        ASSERT_NE(levels, nullptr);
        // Has to precede the load, because bandits scale their health as the scene starts: 50 x 2
        // = 100 and 50 x 3 = 150.
        levels->SetLevelNumber(c.levelNumber);  // Harbor District x2, Uptown x3
        h.LoadScene(c.scene);
        EXPECT_EQ(Dorvane::LevelController::Instance()->TotalEnemy, c.totalEnemy);
        auto* bandit = h.GetWorld().FindObjectOfType<Dorvane::Characters::Bandit>();
        ASSERT_NE(bandit, nullptr);
        auto* health = bandit->GetComponent<Dorvane::Characters::Health>();
        EXPECT_EQ(health->MaxHealth, c.firstBanditHealth);
        // Current health must be scaled along with the maximum, or the bandit would start the
        // mission already hurt.
        EXPECT_EQ(health->CurrentHealth(), c.firstBanditHealth);
    }
}

TEST(BodyContent, AnimatorFollowsIdlePosesAndDeath) {
    Dorvane::RegisterGameTypes();
    engine::testing::Harness h;
    h.LoadScene("Mission_01");
    auto* hostage = h.GetWorld().FindObjectOfType<Dorvane::Characters::Hostage>();
    auto* bandit = h.GetWorld().FindObjectOfType<Dorvane::Characters::Bandit>();
    ASSERT_TRUE(hostage && bandit);
    engine::Animator& hostagePose = *hostage->GetAnimator();
    engine::Animator& banditPose = *bandit->GetComponent<Dorvane::Characters::AICharacter>()->GetAnimator();

    h.Step();
    EXPECT_EQ(hostagePose.GetInt("HostageIdleId"), static_cast<int>(Hostage::HostageIdleId::Praying));
    h.StepSeconds(1.0);  // the bandit's idle pose starts after its unscaled delay
    EXPECT_EQ(banditPose.GetInt("EnemyIdleId"), static_cast<int>(bandit->m_IdleAnimationId));
    // Keeps the comparison above meaningful: a bandit authored without a pose could match it
    // without playing anything.
    EXPECT_NE(bandit->m_IdleAnimationId, Dorvane::Characters::Bandit::EnemyIdleId::None);

    hostage->GetHealth()->DealDamage(1000, Dorvane::Characters::DamageType::Bullet);
    EXPECT_TRUE(hostagePose.GetBool("IsDead"));
    // Both values change within the damage call, as no frame is stepped before they are read; -1
    // replaces the praying pose.
    EXPECT_EQ(hostagePose.GetInt("HostageIdleId"), -1);
}

}  // namespace
