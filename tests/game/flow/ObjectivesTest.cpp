// Objectives: accuracy and health percentages, the scene's targets, and what a played mission counts
// and saves.
#include "engine/assets/AssetSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/bot/PlayerBot.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/scripted/KillAllScript.h"
#include "tests/game/flow/MissionFixture.h"

namespace mission_test {
namespace {

using Dorvane::Objectives::ObjectiveManager;
using Dorvane::Objectives::ObjectiveType;
using Dorvane::Objectives::Objective::AccuracyObjective;

// Each row replays its feed in order and then updates the progress once. The accuracy is the
// whole-number percentage of hits per shot, and the progress is that percentage capped at the
// target: 2 hits in 3 shots is 66.67, cut to 66, and with a target of 50 the progress stops at 50.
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
        // A character other than 's' is fed as a hit, so a new kind of step needs its own branch
        // here.
        for (char step : c.feed) step == 's' ? accuracy.IncreaseBulletCount() : accuracy.IncreaseBulletHitCount();
        accuracy.UpdateProgress();
        EXPECT_EQ(accuracy.Accuracy, c.accuracy);
        EXPECT_EQ(accuracy.CurrentProgress, c.progress);
    }
}

// Lets the test choose the health values and raise the damage event separately, with no real
// player in a scene. Both values are public, so a test can set a state such as a maximum of 0.
struct PlayerHealthStandIn : Dorvane::IPlayerHealth {
    int current = 100, max = 100;
    engine::Event<PlayerHealthStandIn, int, int> damaged;
    int GetCurrentHealth() const override { return current; }
    int GetMaxHealth() const override { return max; }
    engine::EventSink<int, int>& DamageReceivedEvent() override { return damaged; }
    // Only raises the event and leaves the current health alone. A test sets the new health first,
    // because the objective reads it back through the interface when the event arrives.
    void Hurt(int amount, int type) const { damaged.Raise(amount, type); }
};

TEST(HealthObjective, FollowsEveryDamageAndNeverDividesByZero) {
    PlayerHealthStandIn player;
    Dorvane::Objectives::Objective::HealthObjective health;
    health.SetTarget(80);
    health.Bind(&player);
    // Set before the event is raised: 67 of 100 gives 67 percent, and as that is below the target
    // of 80 the progress is not capped.
    player.current = 67;
    player.Hurt(33, 1);
    EXPECT_EQ(health.Percentage, 67);
    EXPECT_EQ(health.CurrentProgress, 67);
    // The current health is still 67, so a plain percentage would divide 67 by 0; the objective
    // has to report 0 instead.
    player.max = 0;
    player.Hurt(10, 1);
    EXPECT_EQ(health.Percentage, 0);
    // The wording follows the number passed in, not the target of 80 set above: 100 has a sentence
    // of its own, while 80 is put into the general one.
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
    // A kind of objective the scene does not set up is looked up as null, so callers have to check
    // the result before using it.
    EXPECT_EQ(objectives.GetObjective(ObjectiveType::KillCount), nullptr);
}

TEST_F(ObjectivesTest, PlayedMissionCountsShotsHitsHeadshotsBlastsHealthAndKillsAndSaves) {
    h.Assets().Get<Dorvane::LevelManager>("LevelManager");  // the saved progress, first level current
    LoadWithItsPlayer("Mission_01");
    engine::SceneObject& runner = h.GetWorld().CreateObject("Run");
    auto* script = runner.AddComponent<Dorvane::Scripted::KillAllScript>();
    // Both conditions are needed: the mission must be running for its events to count, and the
    // script must have found its player, which is dereferenced below.
    ASSERT_TRUE(h.RunUntil([&] { return Controller().IsMissionStarted() && script->Player(); }, 120));

    ObjectiveManager& objectives = *ObjectiveManager::Instance();
    // Counted by hand so that the check for at least one blast does not depend on how the bot
    // happens to fight.
    objectives.ExplosiveObjective()->IncreaseBlastCount();
    auto* health = script->Player()->GetPlayerHealth();
    // A known hit of 30 guarantees that the health objective has some damage to follow, even if
    // the bandits never hit the player.
    ASSERT_TRUE(health->DealDamage(30, DamageType::Bullet));
    ASSERT_TRUE(h.RunUntil([&] { return script->Finished(); }, 60 * 120));

    EXPECT_EQ(script->GetResult(), Dorvane::Scripted::KillAllScript::Result::Completed) << script->Report().dump();
    // The bot fires the kit's semi-automatic pistol: one bullet counted per shot, a hit per bullet that
    // reached a living bandit (the bot's own count also holds hits on the dead), its headshots.
    const Dorvane::Bot::ShotCounts& counts = script->GetBot()->Counts();
    EXPECT_EQ(objectives.AccuracyObjective()->BulletCount(), counts.shots);
    EXPECT_GT(objectives.AccuracyObjective()->BulletHitCount(), 0);
    // An upper bound and not an equality, since the two counts differ in both directions: the
    // bot's also holds hits on the dead, and the objective's may hold blasts, at most one for each
    // of the 4 bandits.
    EXPECT_LE(objectives.AccuracyObjective()->BulletHitCount(), counts.hits + 4) << "hits, and at most one blast per bandit";
    EXPECT_EQ(objectives.HeadshotObjective()->CurrentProgress, counts.headshots);
    EXPECT_GE(objectives.ExplosiveObjective()->CurrentProgress, 1);
    EXPECT_GE(counts.damageTaken, 30) << "the test's hit and the bandits'";
    // Takes points of damage as percent, which works for a maximum health of 100 with no healing
    // during the run.
    EXPECT_EQ(objectives.HealthObjective()->Percentage, 100 - counts.damageTaken);
    EXPECT_EQ(Controller().TotalDeadEnemy, 4);  // the kills the mission report counts
    EXPECT_TRUE(objectives.LevelCompleteObjective()->IsCompleted());

    // Met challenges are stored for the level (positions 0 to 2), and the completed count goes up.
    EXPECT_EQ(ObjectiveManager::GetObjectiveCompletedCount(0), static_cast<int>(objectives.AccuracyObjective()->IsCompleted()) +
                                                                    static_cast<int>(objectives.HeadshotObjective()->IsCompleted()) + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Dorvane::LevelManager::kTotalLevelCompletedKey, 0), 1);
}

TEST_F(ObjectivesTest, CompletedCountReadsOnlyTheFirstThreePositions) {
    // Positions 0 and 2 are the two that count. Positions 3 and 4 hold 1 as well but lie past the
    // three that are read, so a loop running too far would give 4 here.
    for (int position : {0, 2, 3, 4}) engine::PlayerPrefs::SetInt(ObjectiveManager::ObjectiveSaveKey(6, position), 1);
    engine::PlayerPrefs::SetInt(ObjectiveManager::ObjectiveSaveKey(6, 1), 2);  // only 1 counts as set
    EXPECT_EQ(ObjectiveManager::GetObjectiveCompletedCount(6), 2);
}

}  // namespace
}  // namespace mission_test
