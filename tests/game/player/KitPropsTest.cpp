// The kit's props with real Bullet bodies: casings thrown by the casing animation event, burning gas tanks,
// barrels that hurt the bandits near them on a shipped mission, and the practice range's targets and
// explosives under a real weapon's fire.
#include "KitFixture.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Character.h"
#include "game/characters/ExplosionResponses.h"
#include "game/characters/Health.h"
#include "game/characters/ImpactParticles.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"
#include "game/player/kit/CasingScript.h"
#include "game/player/kit/ExplosiveBarrelScript.h"
#include "game/player/kit/GasTankScript.h"
#include "game/player/kit/ImpactScript.h"
#include "game/player/kit/KitAudioSource.h"
#include "game/player/kit/Projectile.h"
#include "game/player/kit/TargetScript.h"
#include "game/player/kit/WeaponAnimationEventHandler.h"

#include <algorithm>

namespace {

using namespace Tessaly::Brackwell;
using kit_test::KitFixture;

// Adds lookups by name and an armed weapon to the kit fixture, so the tests can load shipped
// scenes and fire into them.
class KitPropsTest : public KitFixture {
protected:
    // Uses EXPECT because the fatal ASSERT macros work only in functions that return void.
    engine::SceneObject& Named(const std::string& name) {
        engine::SceneObject* found = h->GetWorld().FindByName(name);
        EXPECT_NE(found, nullptr) << name;
        // A missing object has already been recorded as a failure. A new empty one is returned so
        // that the reference stays valid.
        return found ? *found : h->GetWorld().CreateObject(name);
    }
    // The named object must carry a Character, as the component is dereferenced directly.
    Dorvane::Characters::Character& Bandit(const std::string& name) {
        return *Named(name).GetComponent<Dorvane::Characters::Character>();
    }
    // A weapon held at the camera, ready to fire.
    Weapon& Armed(const std::string& id, engine::SceneObject& eye) {
        // Spawning steps one frame, so the weapon has started before its camera, spread and
        // ammunition are set here.
        Weapon& weapon = SpawnWeapon(id);
        weapon.SetPlayerCamera(&eye);
        // The pose is copied once and the weapon is not attached to the eye. A test that later
        // moves or turns the eye has to place the weapon again, as the practice range test does.
        weapon.GetTransform().SetPositionAndRotation(eye.GetTransform().Position() + engine::Vec3(0.0f, -0.05f, 0.0f),
                                                     eye.GetTransform().Rotation());
        // Without spread a shot goes exactly where the eye looks, so hitting a given target does
        // not depend on chance.
        weapon.spread = 0.0f;
        weapon.FillAmmunition(0);
        return weapon;
    }
    // Turns the eye only. The target point must differ from the eye's position, because a zero
    // vector has no direction to look along.
    static void Aim(engine::SceneObject& eye, const engine::Vec3& at) {
        eye.GetTransform().SetRotation(engine::math::LookRotation(at - eye.GetTransform().Position()));
    }
};

TEST_F(KitPropsTest, TheCasingEventThrowsACasingFromTheEjectionPortThatTumblesAndGoes) {
    engine::SceneObject& eye = h->GetWorld().CreateObject("PlayerCamera");
    eye.GetTransform().SetPosition({0.0f, 1.6f, 0.0f});
    Weapon& pistol = Armed("Pistol_Kestrel", eye);
    // Fatal, since the port's position is read through this socket further down.
    ASSERT_TRUE(pistol.socketEjection);
    EXPECT_TRUE(h->GetWorld().FindObjectsOfType<Legacy::CasingScript>().empty());

    // The weapon model's own clips may carry the event (the arms' fire clips carry it for the player).
    engine::AnimationEvent event;
    event.functionName = "OnEjectCasing";
    // The handler is called directly, so the test does not depend on which clip carries the event
    // or when it would play.
    pistol.GetComponent<WeaponAnimationEventHandler>()->OnAnimationEvent(event);
    h->Step();
    const auto casings = h->GetWorld().FindObjectsOfType<Legacy::CasingScript>();
    ASSERT_EQ(casings.size(), 1u) << "one casing per event";
    // The Ref turns false once the casing is destroyed. A raw pointer could not be tested at the
    // end.
    engine::Ref<Legacy::CasingScript> casing(casings.front());
    const engine::Vec3 port = pistol.socketEjection->GetTransform().Position();
    EXPECT_LT(glm::distance(casing->GetTransform().Position(), port), 0.5f);
    const engine::Quat before = casing->GetTransform().Rotation();
    h->StepSeconds(0.3);
    EXPECT_GT(glm::distance(casing->GetTransform().Position(), port), 0.05f) << "kicked out of the port";
    EXPECT_GT(engine::math::Angle(before, casing->GetTransform().Rotation()), 1.0f) << "tumbling";
    // The despawn time is read before the stepping starts. Together with the 0.3 s already run,
    // the casing's age is then past its limit.
    h->StepSeconds(casing->despawnTime);
    EXPECT_FALSE(casing) << "gone after its despawn time";
}

// The timer is pinned from both sides: the tank still exists 2.5 s after the hit and is gone at
// 3.1 s.
TEST_F(KitPropsTest, AHitGasTankBurnsSpinsUpToItsLimitAndThenBlowsSettingOffTheBarrelNearIt) {
    engine::World& world = h->GetWorld();
    engine::SceneObject& tankObject = *h->Assets().Instantiate("KitGasTank", {0.0f, 3.0f, 0.0f}, engine::Quat(1, 0, 0, 0));
    auto* tank = tankObject.GetComponent<Legacy::GasTankScript>();
    ASSERT_NE(tank, nullptr);
    tankObject.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);  // held up: no rolling in this test
    // The barrel stands 6 units to the side and 3 below the tank, so their origins start √45 ≈ 6.7
    // units apart.
    engine::SceneObject& barrelObject = *h->Assets().Instantiate("KitExplosiveBarrel", {6.0f, 0.0f, 0.0f}, engine::Quat(1, 0, 0, 0));
    engine::Ref<Legacy::ExplosiveBarrelScript> barrel(barrelObject.GetComponent<Legacy::ExplosiveBarrelScript>());
    // The raw tank pointer is used only while the tank still burns. The Ref is what can be asked
    // after the blast has removed it.
    engine::Ref<Legacy::GasTankScript> tankRef(tank);
    h->Step();
    EXPECT_FALSE(tank->IsBurning());

    // Setting the flag is all a hit does here. The script notices it in its own frames, which is
    // why time is stepped before the burning is checked.
    tank->isHit = true;
    h->StepSeconds(0.5);
    ASSERT_TRUE(tank->IsBurning());
    EXPECT_TRUE(tank->flameParticles->IsPlaying());
    EXPECT_TRUE(tank->smokeParticles->IsPlaying());
    const float early = tank->RotationSpeed();
    EXPECT_GT(early, 0.0f);
    const float earlyPitch = tank->flameSound->pitch;
    EXPECT_GT(earlyPitch, 1.0f) << "the hiss rises";
    h->StepSeconds(2.0);
    EXPECT_GT(tank->RotationSpeed(), early);
    // The limit is inclusive: by now the speed may have reached the maximum but must not exceed
    // it.
    EXPECT_LE(tank->RotationSpeed(), tank->maxRotationSpeed);
    // 0.5 s and 2.0 s of burning make 2.5 s, and the pitch climbs from 1 by audioPitchIncrease per
    // second. The tolerance covers the frames in which burning starts.
    EXPECT_NEAR(tank->flameSound->pitch, 1.0f + 2.5f * tank->audioPitchIncrease, 0.1f);
    ASSERT_TRUE(barrel);
    EXPECT_FALSE(barrel->explode) << "nothing blows before the timer";

    h->StepSeconds(0.6);
    EXPECT_FALSE(tankRef) << "the tank blew after its timer";
    // Either state proves the chain reaction: the barrel is still waiting with its flag set, or it
    // has already blown up and the Ref is empty.
    EXPECT_TRUE(!barrel || barrel->explode) << "and set off the barrel 6 units away";
    (void)world;
}

// A body has several colliders, so a blast that counted colliders would hurt one bandit many
// times. The test uses exact health differences to rule that out.
TEST_F(KitPropsTest, AKitBarrelOnAShippedMissionHurtsEachBanditNearItOnceAndNoOneFarther) {
    // The level number is set before the scene loads, so that whatever starts with the mission
    // already sees level 2.
    if (auto* levels = h->Assets().Get<Dorvane::LevelManager>("LevelManager")) levels->SetLevelNumber(2);
    h->LoadScene("Mission_02");
    h->Step();
    Dorvane::Characters::Health& near = *Bandit("Bandit B").GetHealth();
    Dorvane::Characters::Health& alsoNear = *Bandit("Bandit C").GetHealth();
    Dorvane::Characters::Health& far = *Bandit("Bandit A").GetHealth();
    auto* barrel = Named("Kit Barrel").GetComponent<Legacy::ExplosiveBarrelScript>();
    ASSERT_NE(barrel, nullptr);
    // A blast weaker than a bandit's health shows each is hit once, not once per body part in range.
    barrel->m_DamageAmount = 7;
    const int nearBefore = near.CurrentHealth(), alsoNearBefore = alsoNear.CurrentHealth(), farBefore = far.CurrentHealth();
    // The bandit must survive the blast, or the loss could not be told from health that stops at
    // zero.
    ASSERT_GT(nearBefore, 7);

    barrel->explode = true;
    h->StepSeconds(0.5);
    EXPECT_EQ(near.CurrentHealth(), nearBefore - 7);
    EXPECT_EQ(alsoNear.CurrentHealth(), alsoNearBefore - 7);
    EXPECT_EQ(far.CurrentHealth(), farBefore);
    // The flag is set although this bandit still has health left, so it cannot be read as proof of
    // death. The argument true extends the search to inactive children.
    EXPECT_TRUE(Bandit("Bandit B").GetObject().GetComponentInChildren<Dorvane::CharacterExplosionDamageResponse>(true)->DeadViaExplosion)
        << "the damage went through the character's blast response";
    EXPECT_TRUE(Named("Kit Gas Tank").GetComponent<Legacy::GasTankScript>()->IsBurning()) << "the tank beside it caught";
}

TEST_F(KitPropsTest, OnThePracticeRangeARealShotDropsARaisedTargetAndABarrelShotTakesTheTargetsNearIt) {
    h->LoadScene("PracticeRange");
    h->Step();
    std::vector<Legacy::TargetScript*> targets;
    for (const char* name : {"Target 1", "Target 2", "Target 3", "Target 4", "Target 5"}) {
        auto* target = Named(name).GetComponent<Legacy::TargetScript>();
        ASSERT_NE(target, nullptr) << name;
        // The targets have to be raised by hand before they can be shot down, and the half second
        // below gives the boards time to come up.
        target->Up();
        targets.push_back(target);
    }
    h->StepSeconds(0.5);  // boards up
    engine::SceneObject& eye = Named("Range Camera");
    Weapon& rifle = Armed("Rifle_Halberd", eye);
    // Fetched after the scene has loaded, because the objective belongs to the range's own
    // objective manager.
    auto* accuracy = Dorvane::Objectives::ObjectiveManager::Instance()->AccuracyObjective();
    ASSERT_NE(accuracy, nullptr);
    const int hitsBefore = accuracy->BulletHitCount();

    // A level shot at the third target's face: it falls, shows wood splinters and counts a hit.
    const engine::Vec3 face = Named("Target 3").FindChild("Board")->FindChild("Face")->GetTransform().Position();
    // The target's height is replaced by the eye's own, which keeps the shot horizontal whatever
    // the height of the face.
    Aim(eye, {face.x, eye.GetTransform().Position().y, face.z});
    // Armed copied the eye's rotation before this aim, so the weapon has to be turned again.
    rifle.GetTransform().SetRotation(eye.GetTransform().Rotation());
    // Fire is called on the weapon itself, which bypasses the controller, so the test has to count
    // the bullet.
    accuracy->IncreaseBulletCount();  // the action controller counts the shot
    rifle.Fire(1.0f);
    h->StepSeconds(0.3);
    // The list starts at zero, so index 2 is "Target 3".
    EXPECT_TRUE(targets[2]->isHit());
    EXPECT_EQ(accuracy->BulletHitCount(), hitsBefore + 1);
    const auto effects = h->GetWorld().FindObjectsOfType<Legacy::ImpactScript>();
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](auto* e) { return e->GetObject().Name() == "Impact_Wood"; }));
    // With the 0.3 s above this makes 1.5 s since the shot. The target is only deactivated, not
    // destroyed, so its pointer can still be used.
    h->StepSeconds(1.2);
    EXPECT_FALSE(targets[2]->GetObject().ActiveSelf()) << "gone a second after falling";

    // A shot at the first barrel: its blast drops the raised targets around it.
    engine::Ref<Legacy::ExplosiveBarrelScript> barrel(Named("Barrel 1").GetComponent<Legacy::ExplosiveBarrelScript>());
    // Crouched in the barrel's lane, level with it.
    const engine::Vec3 drum = barrel->GetTransform().Position() + engine::Vec3(0.0f, 0.5f, 0.0f);
    // The eye shares x and height with the drum and stands at z = 0, so the shot runs straight
    // along z. The weapon then has to follow in both position and rotation.
    eye.GetTransform().SetPosition({drum.x, drum.y, 0.0f});
    rifle.GetTransform().SetPosition(eye.GetTransform().Position() + engine::Vec3(0.0f, -0.05f, 0.0f));
    Aim(eye, drum);
    rifle.GetTransform().SetRotation(eye.GetTransform().Rotation());
    rifle.Fire(1.0f);
    h->StepSeconds(0.6);
    EXPECT_FALSE(barrel) << "the barrel blew";
    // Index 1 is "Target 2". No shot was aimed at it, so only the blast can have dropped it.
    EXPECT_TRUE(targets[1]->isHit()) << "the target beside it fell";
}

}  // namespace
