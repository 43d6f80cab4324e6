// Enemies shoot back: alerted bandits fire bursts at the player through its health, reload an empty
// magazine instead of firing it, and a player who never fires loses the mission.
#include "DamageFixture.h"

#include "game/characters/AlertController.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/GunWeapon.h"
#include "game/flow/LevelController.h"
#include "game/bot/PlayerBot.h"
#include "game/player/Player.h"
#include "game/scripted/KillAllScript.h"
#include "tests/support/StandInPlayer.h"

namespace damage_test {
namespace {

using Dorvane::Characters::Behaviours::NPC::GunAttackBehaviour;
using Dorvane::Scripted::KillAllScript;

TEST_F(DamageFixture, APlayerWhoNeverFiresIsShotDeadAndTheMissionIsLost) {
    Load("Mission_01");
    engine::SceneObject& runner = h.GetWorld().CreateObject("Run");
    auto* script = runner.AddComponent<KillAllScript>();
    script->m_HoldFire = true;
    // Out of cover with the scope up and never a shot: the bandits' vulnerability windows open and close.
    ASSERT_TRUE(h.RunUntil([&] { return script->Finished(); }, 60 * 300));
    EXPECT_EQ(script->GetResult(), KillAllScript::Result::Failed);
    EXPECT_TRUE(script->Player()->IsDead);
    EXPECT_EQ(script->GetBot()->Counts().shots, 0);
    EXPECT_GT(script->GetBot()->Counts().hitsTaken, 0);
    EXPECT_TRUE(Dorvane::LevelController::Instance()->IsMissionFailed());
}

TEST_F(DamageFixture, TheKillAllRunTakesDamageAndStillClearsTheMission) {
    Load("Mission_04", 5);
    engine::SceneObject& runner = h.GetWorld().CreateObject("Run");
    auto* script = runner.AddComponent<KillAllScript>();
    ASSERT_TRUE(h.RunUntil([&] { return script->Finished(); }, 60 * 180));
    EXPECT_EQ(script->GetResult(), KillAllScript::Result::Completed) << script->Report().dump();
    const auto report = script->Report();
    EXPECT_LT(report["playerHealth"].get<int>(), report["playerMaxHealth"].get<int>()) << report.dump();
    EXPECT_EQ(report["playerMaxHealth"].get<int>() - report["playerHealth"].get<int>(), report["bot"]["damageTaken"].get<int>());
    int shots = 0;
    for (auto* gun : h.GetWorld().FindObjectsOfType<GunAttackBehaviour>()) shots += gun->ShotsFired();
    EXPECT_GT(shots, 0);
}

TEST_F(DamageFixture, AnEmptyMagazineReloadsInsteadOfFiring) {
    Load("Mission_01");
    Dorvane::Testing::StandInPlayer::Spawn(h.GetWorld(), nullptr, {0.0f, 0.0f, 14.0f});
    Character& bandit = Body("Bandit A");
    auto& attack = *bandit.GetComponent<GunAttackBehaviour>();
    bandit.GetComponent<Dorvane::Characters::Behaviours::NPC::AlertController>()->AlertEnemy();
    h.StepSeconds(0.5);
    ASSERT_TRUE(attack.Enabled());
    ASSERT_NE(attack.Weapon(), nullptr);
    // It takes cover first and fires once it comes out.
    ASSERT_TRUE(h.RunUntil([&] { return attack.ShotsFired() > 0; }, 60 * 10)) << "it fights";
    attack.Weapon()->CurrentAmmo = 0;
    const int shotsBefore = attack.ShotsFired();
    h.StepSeconds(2.0);
    EXPECT_EQ(attack.ShotsFired(), shotsBefore) << "no shot from an empty magazine";
    EXPECT_TRUE(attack.IsReloading() || attack.Weapon()->CurrentAmmo == attack.Weapon()->m_MaxAmmo);
    EXPECT_TRUE(h.RunUntil([&] { return attack.ShotsFired() > shotsBefore; }, 60 * 10)) << "firing again after the reload";
    EXPECT_GE(attack.Weapon()->CurrentAmmo, 0);
}

}  // namespace
}  // namespace damage_test
