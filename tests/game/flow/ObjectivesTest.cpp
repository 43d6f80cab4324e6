// Objectives: accuracy and health percentages, the scene's targets, and what a played mission counts
// and saves.
#include "engine/assets/AssetSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/scripted/KillAllScript.h"
#include "tests/game/flow/MissionFixture.h"

namespace mission_test {
namespace {

using Dorvane::Objectives::ObjectiveManager;
using Dorvane::Objectives::ObjectiveType;
using Dorvane::Objectives::Objective::AccuracyObjective;

struct AccuracyCase {
    const char* name;
    int target;
    std::vector<char> feed;  // 's' a shot, 'h' a hit
    int accuracy;
    int progress;
};

TEST(AccuracyObjective, CountsAtMostOneHitPerShotAndTruncates) {
    const AccuracyCase cases[] = {
        {"three shots, two hits", 50, {'s', 'h', 's', 'h', 's'}, 66, 50},
        {"two hits for one shot count once", 100, {'s', 'h', 'h'}, 100, 100},
        {"a hit without a shot is ignored", 100, {'h', 's'}, 0, 0},
        {"before any shot nothing has missed", 80, {}, 100, 80},
    };
    for (const AccuracyCase& c : cases) {
        SCOPED_TRACE(c.name);
        AccuracyObjective accuracy;
        accuracy.SetTarget(c.target);
        for (char step : c.feed) step == 's' ? accuracy.IncreaseBulletCount() : accuracy.IncreaseBulletHitCount();
        accuracy.UpdateProgress();
        EXPECT_EQ(accuracy.Accuracy, c.accuracy);
        EXPECT_EQ(accuracy.CurrentProgress, c.progress);
    }
}

struct PlayerHealthStandIn : Dorvane::IPlayerHealth {
    int current = 100, max = 100;
    engine::Event<PlayerHealthStandIn, int, int> damaged;
    int GetCurrentHealth() const override { return current; }
    int GetMaxHealth() const override { return max; }
    engine::EventSink<int, int>& DamageReceivedEvent() override { return damaged; }
    void Hurt(int amount, int type) const { damaged.Raise(amount, type); }
};

TEST(HealthObjective, FollowsEveryDamageAndNeverDividesByZero) {
    PlayerHealthStandIn player;
    Dorvane::Objectives::Objective::HealthObjective health;
    health.SetTarget(80);
    health.Bind(&player);
    player.current = 67;
    player.Hurt(33, 1);
    EXPECT_EQ(health.Percentage, 67);
    EXPECT_EQ(health.CurrentProgress, 67);
    player.max = 0;
    player.Hurt(10, 1);
    EXPECT_EQ(health.Percentage, 0);
    EXPECT_EQ(health.GetText(100), "Take No Damage");
    EXPECT_EQ(health.GetText(80), "Health over 80%");
}

class ObjectivesTest : public MissionFixture {};

TEST_F(ObjectivesTest, TargetsOfTheSceneApplyToTheTexts) {
    Load("Mission_05");
    ObjectiveManager& objectives = *ObjectiveManager::Instance();
    std::vector<std::string> texts;
    for (const auto& row : objectives.GenerateChallengeData()) texts.push_back(row.m_Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Take No Damage", "Make 4 Headshots", "Save All The Hostages"}));
    EXPECT_FALSE(objectives.HeadshotObjective()->IsCompleted());
    EXPECT_EQ(objectives.GetObjective(ObjectiveType::KillCount), nullptr);
}

TEST_F(ObjectivesTest, PlayedMissionCountsShotsHitsHeadshotsBlastsHealthAndKillsAndSaves) {
    h.Assets().Get<Dorvane::LevelManager>("LevelManager");  // the saved progress, first level current
    Load("Mission_01");
    engine::SceneObject& runner = h.GetWorld().CreateObject("Run");
    auto* script = runner.AddComponent<Dorvane::Scripted::KillAllScript>();
    ASSERT_TRUE(h.RunUntil([&] { return Controller().IsMissionStarted() && script->Player(); }, 120));

    ObjectiveManager& objectives = *ObjectiveManager::Instance();
    objectives.ExplosiveObjective()->IncreaseBlastCount();
    script->Player()->DealDamage(30, DamageType::Bullet);
    ASSERT_TRUE(h.RunUntil([&] { return script->Finished(); }, 60 * 30));

    EXPECT_EQ(script->GetResult(), Dorvane::Scripted::KillAllScript::Result::Completed);
    // The stand-in shoots through the bodies: the barrel in room 1 kills Bandit A by its blast (one shot,
    // one hit on a living bandit), B and C fall to one headshot each, D (120 hit points) to a head hit
    // and a headshot.
    EXPECT_EQ(objectives.AccuracyObjective()->BulletCount(), 5);
    EXPECT_EQ(objectives.AccuracyObjective()->BulletHitCount(), 5);
    EXPECT_EQ(objectives.AccuracyObjective()->Accuracy, 100);
    EXPECT_EQ(objectives.HeadshotObjective()->CurrentProgress, 3);
    EXPECT_EQ(objectives.ExplosiveObjective()->CurrentProgress, 2);
    EXPECT_EQ(objectives.HealthObjective()->Percentage, 70);
    EXPECT_EQ(Controller().TotalDeadEnemy, 4);  // the kills the mission report counts
    EXPECT_TRUE(objectives.LevelCompleteObjective()->IsCompleted());

    // Met challenges are stored for the level (positions 0 to 2), and the completed count goes up.
    EXPECT_EQ(ObjectiveManager::GetObjectiveCompletedCount(0), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Dorvane::LevelManager::kTotalLevelCompletedKey, 0), 1);
}

TEST_F(ObjectivesTest, CompletedCountReadsOnlyTheFirstThreePositions) {
    for (int position : {0, 2, 3, 4}) engine::PlayerPrefs::SetInt(ObjectiveManager::ObjectiveSaveKey(6, position), 1);
    engine::PlayerPrefs::SetInt(ObjectiveManager::ObjectiveSaveKey(6, 1), 2);  // only 1 counts as set
    EXPECT_EQ(ObjectiveManager::GetObjectiveCompletedCount(6), 2);
}

}  // namespace
}  // namespace mission_test
