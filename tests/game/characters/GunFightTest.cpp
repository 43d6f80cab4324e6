// Enemies shoot back: alerted bandits fire bursts at the stand-in through its health, reload an empty
// magazine instead of firing it, and a stand-in that never fires loses the mission.
#include "DamageFixture.h"

#include "game/characters/AlertController.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/GunWeapon.h"
#include "game/flow/LevelController.h"
#include "game/scripted/KillAllScript.h"
#include "game/scripted/ScriptedPlayer.h"

namespace damage_test {
namespace {

using Dorvane::Characters::Behaviours::NPC::GunAttackBehaviour;
using Dorvane::Scripted::KillAllScript;

TEST_F(DamageFixture, AStandInThatNeverFiresIsShotDeadAndTheMissionIsLost) {
    Load("Mission_01");
    engine::SceneObject& runner = h.GetWorld().CreateObject("Run");
    auto* script = runner.AddComponent<KillAllScript>();
    script->m_HoldFire = true;
    // Bandits in cover expose themselves for a burst or two at a time: the stand-in lasts a few minutes.
    ASSERT_TRUE(h.RunUntil([&] { return script->Finished(); }, 60 * 300));
    EXPECT_EQ(script->GetResult(), KillAllScript::Result::Failed);
    EXPECT_TRUE(script->Player()->IsDead);
    EXPECT_TRUE(Dorvane::LevelController::Instance()->IsMissionFailed());
}

TEST_F(DamageFixture, TheKillAllRunTakesDamageAndStillClearsTheMission) {
    Load("Mission_04", 4);
    engine::SceneObject& runner = h.GetWorld().CreateObject("Run");
    auto* script = runner.AddComponent<KillAllScript>();
    // The stand-in fights out of cover: the mission's own player is hit only while he aims.
    script->m_StandIn = true;
    ASSERT_TRUE(h.RunUntil([&] { return script->Finished(); }, 60 * 120));
    EXPECT_EQ(script->GetResult(), KillAllScript::Result::Completed);
    const auto report = script->Report();
    EXPECT_LT(report["playerHealth"].get<int>(), report["playerMaxHealth"].get<int>()) << report.dump();
    int shots = 0;
    for (auto* gun : h.GetWorld().FindObjectsOfType<GunAttackBehaviour>()) shots += gun->ShotsFired();
    EXPECT_GT(shots, 0);
}

TEST_F(DamageFixture, AnEmptyMagazineReloadsInsteadOfFiring) {
    Load("Mission_01");
    Dorvane::Scripted::ScriptedPlayer::Spawn(h.GetWorld(), nullptr, {0.0f, 0.0f, 14.0f});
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
