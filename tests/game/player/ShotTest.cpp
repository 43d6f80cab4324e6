// One shot of the player's weapon with real Bullet bodies: pellets and their spread, the projectile pool,
// hits on body parts with the damage curve, the kill-shot rule, practice targets and barrels.
#include "KitFixture.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/FleeState.h"
#include "game/characters/Health.h"
#include "game/flow/LevelController.h"
#include "game/player/kit/ExplosiveBarrelScript.h"
#include "game/player/kit/KillCamera.h"
#include "game/player/kit/Projectile.h"
#include "game/player/kit/ProjectilePool.h"
#include "game/player/kit/TargetScript.h"

#include <cmath>

namespace {

using namespace Tessaly::Brackwell;
using Legacy::Projectile;
using Legacy::ProjectilePool;
using kit_test::KitFixture;

// Builds small scenes, fires through the weapon's own Fire and reads the outcome from bullets in
// the world, from health and from recording doubles. A test arms a weapon, which also creates the
// shared camera, places its bodies, steps the world once and then fires. What Fire decides at
// once, such as pellets, ammunition and the kill shot, is read without a step. What depends on a
// bullet arriving needs frames in between.
class ShotTest : public KitFixture {
protected:
    // The camera starts at the default pose and is kept in the fixture so that a test can turn or
    // move it before firing. Tests with a body in the line of fire move it to the muzzle, which
    // puts the aiming ray and the bullet on the same line. A second call replaces the pointer, and
    // the earlier weapon keeps its own camera.
    Weapon& ArmedWeapon(const std::string& id) {
        Weapon& weapon = SpawnWeapon(id);
        camera = &h->GetWorld().CreateObject("PlayerCamera");
        weapon.SetPlayerCamera(camera);
        weapon.FillAmmunition(0);
        return weapon;
    }
    // The active projectiles in the world.
    std::vector<Projectile*> Flying() {
        std::vector<Projectile*> out;
        for (Projectile* p : h->GetWorld().FindObjectsOfType<Projectile>())
            if (p->GetObject().ActiveInHierarchy()) out.push_back(p);
        return out;
    }
    // A body part: a kinematic box with a damage receiver under a character's health.
    Dorvane::Characters::Health& Body(const engine::Vec3& at, int maxHealth = 100) {
        engine::SceneObject& root = h->GetWorld().CreateObject("Bandit");
        root.GetTransform().SetPosition(at);
        root.AddComponent<Dorvane::Characters::DamageNumberPosition>();
        auto* health = root.AddComponent<Dorvane::Characters::Health>();
        health->SetMaxHealth(maxHealth);
        engine::SceneObject& part = h->GetWorld().CreateObject("Spine", &root);
        // A kinematic body is not pushed by hits or pulled by gravity, so the part stays at the
        // distance the test gave it.
        part.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // The box is centred on the given point, so its front face lies half a unit nearer to the
        // muzzle.
        part.AddComponent<engine::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
        part.AddComponent<Dorvane::Characters::DamageReceiver>();
        return *health;
    }
    engine::SceneObject* camera = nullptr;
};

TEST(Pellets, OddPelletsMirrorTheOnesBeforeAndNoSpreadFliesStraight) {
    const std::vector<engine::Vec2> offsets = Weapon::PelletOffsets(6, 2.0f);
    ASSERT_EQ(offsets.size(), 6u);
    // Pairs are (0, 1), (2, 3) and (4, 5): each odd index is checked against the one before it.
    for (int i = 1; i < 6; i += 2) {
        const engine::Vec2 a = offsets[static_cast<std::size_t>(i - 1)], b = offsets[static_cast<std::size_t>(i)];
        EXPECT_LE(glm::dot(a, b), 0.0f) << "pellet " << i + 1 << " lies opposite pellet " << i;
        // The cross product is zero when both offsets lie on one line through the centre, and the
        // dot product above tells the opposite side from the same side. For a = (1, 0.5) and b =
        // (-0.4, -0.2) the dot is -0.5 and the cross is -0.2 + 0.2 = 0. The lengths may differ, as
        // only the direction is mirrored.
        EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0f, 1e-4f) << "on the line through the aim point";
        EXPECT_LE(glm::length(b), 2.0f + 1e-5f);
    }
    for (const engine::Vec2& offset : Weapon::PelletOffsets(4, 0.0f)) EXPECT_EQ(offset, engine::Vec2(0.0f));
}

TEST_F(ShotTest, EveryPelletOfASpreadlessShotFliesAlongTheCamerasForward) {
    Weapon& shotgun = ArmedWeapon("Special_Thunderclap");
    shotgun.spread = 0.0f;
    camera->GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    const int before = shotgun.GetAmmunitionCurrent();
    shotgun.Fire(1.0f);
    // Six pellets cost a single round.
    EXPECT_EQ(shotgun.GetAmmunitionCurrent(), before - 1);
    const std::vector<Projectile*> pellets = Flying();
    ASSERT_EQ(pellets.size(), 6u);
    const engine::Vec3 forward = camera->GetTransform().Forward();
    for (Projectile* pellet : pellets) {
        // No frame has run since Fire, so this is the launch velocity, before gravity or a
        // collision can change it.
        const engine::Vec3 velocity = pellet->m_Rigidbody->Velocity();
        EXPECT_NEAR(glm::length(velocity), shotgun.projectileImpulse, 1e-2f);
        // A dot product of 0.9999 allows a deviation of about 0.8 degrees.
        EXPECT_GT(glm::dot(glm::normalize(velocity), forward), 0.9999f);
        EXPECT_EQ(pellet->DamageAmount(), shotgun.GetDamage());
        EXPECT_EQ(pellet->GetObject().Layer(), Projectile::kLayer);
    }
}

TEST_F(ShotTest, AShotWithoutPelletsSpendsARoundAndTheLastRoundSetsTheSlideBack) {
    Weapon& pistol = ArmedWeapon("Pistol_Warden");
    pistol.shotCount = 0;
    // A negative amount takes rounds off the full magazine: with 12 rounds the argument is -11,
    // which leaves 1.
    pistol.FillAmmunition(-(pistol.GetAmmunitionTotal() - 1));
    ASSERT_EQ(pistol.GetAmmunitionCurrent(), 1);
    pistol.Fire(1.0f);
    EXPECT_EQ(pistol.GetAmmunitionCurrent(), 0);
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(pistol.GetAnimator()->GetBool(Weapon::kBoolSlideBack));
    // Firing on empty must leave the count at zero and not push it below.
    pistol.Fire(1.0f);
    EXPECT_EQ(pistol.GetAmmunitionCurrent(), 0);
}

TEST(KillShot, OnlyALethalPelletOnTheLastLivingBanditBecomesTheKillShot) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to a plain function pointer, so the table needs no
        // std::function.
        void (*change)(KillShotCase&);
        bool expected;
    };
    // The default KillShotCase meets the whole rule, as the first row shows. Every further row
    // spoils one condition, so a failure names the condition that was ignored.
    const Case cases[] = {
        {"last bandit, lethal", [](KillShotCase&) {}, true},
        {"two alive", [](KillShotCase& c) { c.enemiesAlive = 2; }, false},
        {"hostage", [](KillShotCase& c) { c.receiverOfHostage = true; }, false},
        {"armour", [](KillShotCase& c) { c.receiverIsArmor = true; }, false},
        {"not lethal", [](KillShotCase& c) { c.willDie = false; }, false},
        {"already dead", [](KillShotCase& c) { c.characterDead = true; }, false},
        {"fleeing", [](KillShotCase& c) { c.fleeingOrLeaving = true; }, false},
        {"kill camera used", [](KillShotCase& c) { c.killCamStartedOnce = true; }, false},
        {"kill camera running", [](KillShotCase& c) { c.killCamActive = true; }, false},
        {"nothing hit", [](KillShotCase& c) { c.hasReceiver = false; }, false},
    };
    for (const Case& c : cases) {
        // A fresh case per row keeps one row's change out of the next.
        KillShotCase standing;
        c.change(standing);
        EXPECT_EQ(IsKillShot(standing), c.expected) << c.name;
    }
}

TEST_F(ShotTest, AHitOnABodyPartDealsTheCurvesDamageBeforeTheMultiplier) {
    Weapon& rifle = ArmedWeapon("Rifle_Halberd");
    rifle.SetDamage(25);
    // The factor falls in a straight line from 1 at the muzzle to 0.5 at 20 units. At the part's
    // centre that gives 0.5 x 25 = 12.5, and at its front face, 19.5 units away, 0.5125 x 25 =
    // 12.8. Both round up to 13, so the expected damage does not hinge on which of the two points
    // is measured.
    rifle.m_DamageFalloff = engine::AnimationCurve::Linear(0.0f, 1.0f, 20.0f, 0.5f);
    rifle.spread = 0.0f;
    const engine::Vec3 muzzle = rifle.m_BulletSpawnPosition->GetTransform().Position();
    // The part's centre 20 units down the line of fire.
    Dorvane::Characters::Health& health = Body(muzzle + engine::Vec3(0.0f, 0.0f, 20.0f));
    h->Step();
    Dorvane::Characters::DamageReceiver* seen = nullptr;
    // Subscribed before Fire because the event is raised inside that call: the check below runs
    // before any further frame.
    rifle.Listen(rifle.OnFiredAtDamageReceiver, [&](Dorvane::Characters::DamageReceiver* receiver, bool) { seen = receiver; });
    camera->GetTransform().SetPosition(muzzle);
    rifle.Fire(1.0f);
    EXPECT_NE(seen, nullptr) << "the ray found the part";
    // The ray only reports the part. Health drops when the bullet itself gets there, so the test
    // has to let frames pass.
    ASSERT_TRUE(h->RunUntil([&] { return health.CurrentHealth() < 100; }, 30));
    EXPECT_EQ(health.CurrentHealth(), 100 - 13) << "ceil(0.5 x 25)";
}

TEST_F(ShotTest, ProjectilesHideOnHardSurfacesReturnToThePoolAndForgetTheirDamage) {
    // The hook answers whether an impact was shown for the surface. Here it says yes to metal
    // alone, which is what separates the two halves of this test.
    Projectile::ShowImpact = [](const std::string& tag, const engine::Vec3&, const engine::Vec3&) { return tag == "Metal"; };
    Weapon& rifle = ArmedWeapon("Rifle_Halberd");
    rifle.spread = 0.0f;
    engine::SceneObject& wall = h->GetWorld().CreateObject("Wall");
    wall.SetTag("Metal");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    wall.AddComponent<engine::BoxCollider>()->SetSize({20.0f, 20.0f, 0.5f});
    h->Step();

    rifle.Fire(1.0f);
    std::vector<Projectile*> flying = Flying();
    ASSERT_EQ(flying.size(), 1u);
    Projectile* bullet = flying.front();
    // Hidden and inactive are separate states: the bullet vanishes on impact but stays active, and
    // so outside the pool, until its timer runs out.
    ASSERT_TRUE(h->RunUntil([&] { return !bullet->IsShown(); }, 20)) << "hidden at once on metal";
    EXPECT_TRUE(bullet->GetObject().ActiveSelf()) << "out of the pool until a timer ends";
    ASSERT_TRUE(h->RunUntil([&] { return !bullet->GetObject().ActiveSelf(); }, 90));
    // The bullet will be handed out again, so damage from this shot must not survive into the next
    // one.
    EXPECT_EQ(bullet->DamageAmount(), 0);
    EXPECT_EQ(rifle.GetProjectilePool()->CountInactive(), 1u);

    // An untagged wall: the bullet stays visible until its timer ends.
    wall.SetTag("Untagged");
    rifle.Fire(1.0f);
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying().front(), bullet) << "the pooled bullet is reused";
    // At roughly 800 units a second the 6 units to the wall take less than a hundredth of a
    // second, so after four frames the bullet has had ample time to hit.
    h->Step(4);
    EXPECT_TRUE(bullet->IsShown());
}

TEST_F(ShotTest, ThePoolKeepsAtMostAHundredProjectiles) {
    ProjectilePool pool(h->GetWorld(), "Bullet");
    std::vector<engine::SceneObject*> taken;
    // Nothing is returned until all 120 are out, so the pool cannot hand the same object out twice
    // and has to create each of them.
    for (int i = 0; i < 120; ++i) taken.push_back(pool.Take());
    for (engine::SceneObject* object : taken) pool.ReturnProjectile(*object);
    EXPECT_EQ(pool.CountInactive(), ProjectilePool::kMaxKept);
    // Capturing starts after the regular returns, so a warning found here comes from the second
    // return alone.
    engine::LogCapture log;
    // The first object was among those the pool kept, so its pointer is still valid. One returned
    // after the pool was full would not do here.
    pool.ReturnProjectile(*taken.front());
    EXPECT_TRUE(log.Contains("returned twice", engine::LogLevel::Warning));
}

// The kill camera as the weapon sees it: records the shot it is handed.
class RecordingKillCamera final : public IKillCamera {
public:
    // Turns true with the first shot handed over and stays so, which lets one instance take one
    // kill shot. A test that wants another chance needs a new instance.
    bool HasStartedOnce() const override { return started; }
    // Held at false so that a later refusal can come only from HasStartedOnce.
    bool IsActive() const override { return false; }
    void StartFollowing(Legacy::Projectile& projectile, const engine::Vec3&, engine::Transform* target,
                        std::function<void()> onArrived) override {
        started = true;
        carried = &projectile;
        followed = target;
        // Kept instead of called, so that the test decides when the camera arrives and can look at
        // the world before that.
        arrived = std::move(onArrived);
    }
    bool started = false;
    Legacy::Projectile* carried = nullptr;
    engine::Transform* followed = nullptr;
    std::function<void()> arrived;
};

TEST_F(ShotTest, ALethalPelletOnTheLastBanditGoesToTheKillCameraAndTheRestAreNotLaunched) {
    RecordingKillCamera killCamera;
    KillCamera::Current = &killCamera;
    auto* level = h->GetWorld().CreateObject("LevelController").AddComponent<Dorvane::LevelController>();
    // Three bandits less two dead leaves one alive, the count the rule asks for.
    level->TotalEnemy = 3;
    level->TotalDeadEnemy = 2;
    Weapon& shotgun = ArmedWeapon("Special_Thunderclap");
    shotgun.spread = 0.0f;
    const engine::Vec3 muzzle = shotgun.m_BulletSpawnPosition->GetTransform().Position();
    // Health equal to one pellet's damage makes the first pellet lethal by itself.
    Dorvane::Characters::Health& health = Body(muzzle + engine::Vec3(0.0f, 0.0f, 30.0f), shotgun.GetDamage());
    h->Step();
    camera->GetTransform().SetPosition(muzzle);

    shotgun.Fire(1.0f);
    // The hand-over happens within Fire, with no frame in between.
    ASSERT_NE(killCamera.carried, nullptr);
    EXPECT_EQ(killCamera.followed, &health.GetObject().FindChild("Spine")->GetTransform());
    EXPECT_TRUE(Flying().size() == 1u && Flying().front() == killCamera.carried) << "no further pellets of that shot";
    // Full damage whatever the distance: the bandit dies when the camera arrives.
    killCamera.arrived();
    EXPECT_EQ(health.CurrentHealth(), 0);
    EXPECT_FALSE(killCamera.carried->IsShown());

    // The kill camera runs once per scene: the next last kill is an ordinary shot.
    health.RestoreHealth();
    killCamera.carried = nullptr;
    shotgun.Fire(1.0f);
    EXPECT_EQ(killCamera.carried, nullptr);
    // The bullet from the first shot is hidden but still active, so it counts beside the six new
    // pellets: 1 + 6 = 7.
    EXPECT_EQ(Flying().size(), 7u);
}

// An enemy's flee behaviour as the kill-shot rule sees it.
class FleeProbe final : public engine::Component, public Dorvane::Characters::IFleeState {
    DORVANE_OBJECT(FleeProbe, engine::Component)
public:
    bool IsFleeing() const override { return fleeing; }
    bool IsAtLastRoom() const override { return lastRoom; }
    // With these defaults, standing still in the last room, the probe does not stand in the way of
    // a kill shot.
    bool fleeing = false;
    bool lastRoom = true;
};

TEST_F(ShotTest, AFleeingBanditOrOneWithRoomsLeftToRunToIsNeverTheKillShot) {
    auto* level = h->GetWorld().CreateObject("LevelController").AddComponent<Dorvane::LevelController>();
    level->TotalEnemy = 1;
    Weapon& pistol = ArmedWeapon("Pistol_Kestrel");
    pistol.spread = 0.0f;
    const engine::Vec3 muzzle = pistol.m_BulletSpawnPosition->GetTransform().Position();
    // With a single point of health the hit is lethal, so only the flee state can decide the rows.
    Dorvane::Characters::Health& health = Body(muzzle + engine::Vec3(0.0f, 0.0f, 10.0f), 1);
    // The probe sits beside Health on the root, while the ray hits the child part. The rule
    // therefore has to reach it from the character and not from the collider that was hit.
    auto* flee = health.GetObject().AddComponent<FleeProbe>();
    h->Step();
    camera->GetTransform().SetPosition(muzzle);
    struct Row {
        const char* name;
        bool fleeing, lastRoom, killShot;
    };
    for (const Row& row : {Row{"running", true, true, false}, Row{"rooms left to run to", false, false, false},
                           Row{"cornered in its last room", false, true, true}}) {
        // Each row gets an unused camera and installs it before firing, since the one from the row
        // before is destroyed at the end of its pass.
        RecordingKillCamera killCamera;
        KillCamera::Current = &killCamera;
        flee->fleeing = row.fleeing;
        flee->lastRoom = row.lastRoom;
        pistol.FillAmmunition(0);
        // The loop runs no frames, so bullets from the refused rows never reach the body. A step
        // here could let one of them kill the bandit before the last row is tried.
        pistol.Fire(1.0f);
        EXPECT_EQ(killCamera.carried != nullptr, row.killShot) << row.name;
    }
    // The last recorder went out of scope with the loop, so the pointer must not outlive it.
    KillCamera::Current = nullptr;
}

class RecordingRange final : public Legacy::ITargetRange {
public:
    void TargetDown(Legacy::TargetScript&) override { ++reports; }
    int reports = 0;
};

TEST_F(KitFixture, TwoPelletsOnATargetGiveOneFallOneReportAndTwoEvents) {
    engine::SceneObject& object = h->GetWorld().CreateObject("Target");
    auto* target = object.AddComponent<Legacy::TargetScript>();
    RecordingRange range;
    target->TutorialLevel = &range;
    int events = 0;
    target->Listen(target->IsHit, [&] { ++events; });
    target->Up();
    h->GetTime().SetTimeScale(0.1f);
    target->SetIsHit(true);
    // The second pellet meets a target that is already falling: listeners hear of it, but the
    // range must not count the target twice.
    target->SetIsHit(true);
    EXPECT_EQ(range.reports, 1);
    EXPECT_EQ(events, 2);
    // The fall and the disappearance run on unscaled time: slow motion does not stretch them.
    h->StepSeconds(1.1);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(KitFixture, ABarrelBlastSetsOffTheNextBarrelAndOnlyRaisedTargets) {
    engine::World& world = h->GetWorld();
    auto barrelAt = [&](const engine::Vec3& at) {
        engine::SceneObject& object = world.CreateObject("Barrel");
        object.SetTag("ExplosiveBarrel");
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.2f, 1.0f});
        return object.AddComponent<Legacy::ExplosiveBarrelScript>();
    };
    auto targetAt = [&](const engine::Vec3& at, bool raise) {
        engine::SceneObject& object = world.CreateObject("Target");
        object.SetTag("Target");
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 0.1f});
        auto* target = object.AddComponent<Legacy::TargetScript>();
        if (raise) target->Up();
        return target;
    };
    Legacy::ExplosiveBarrelScript* first = barrelAt({0.0f, 0.0f, 0.0f});
    Legacy::ExplosiveBarrelScript* second = barrelAt({8.0f, 0.0f, 0.0f});
    // This barrel is 40 units from the first and 32 from the second, so neither link of the chain
    // may reach it.
    Legacy::ExplosiveBarrelScript* far = barrelAt({40.0f, 0.0f, 0.0f});
    RecordingRange range;
    Legacy::TargetScript* raised = targetAt({3.0f, 0.0f, 0.0f}, true);
    raised->TutorialLevel = &range;
    // As far from the blast as the raised target but on the other side, so only the raising makes
    // a difference.
    Legacy::TargetScript* sleeping = targetAt({-3.0f, 0.0f, 0.0f}, false);
    sleeping->TutorialLevel = &range;
    // Barrels that blow up are destroyed, which would leave the raw pointers dangling. A Ref turns
    // false instead and can be tested after the blast.
    engine::Ref<Legacy::ExplosiveBarrelScript> secondRef(second), farRef(far);
    h->Step();

    // Only the first barrel is set off by hand, and the frames that follow must carry both its
    // blast and the second barrel's.
    first->explode = true;
    h->StepSeconds(0.6);
    EXPECT_FALSE(secondRef) << "the blast set off the barrel 8 units away, which blew up in turn";
    ASSERT_TRUE(farRef);
    EXPECT_FALSE(far->explode);
    EXPECT_TRUE(raised->isHit());
    EXPECT_FALSE(sleeping->isHit());
    EXPECT_EQ(range.reports, 1) << "only the raised target reports";
}

}  // namespace
