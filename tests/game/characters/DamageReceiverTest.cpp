// Bullets on the body parts of shipped bandits and hostages: part multipliers, headshots, accuracy,
// armour pieces, and the death that turns the body into its ragdoll.
#include "DamageFixture.h"

#include "engine/fx/FloatingNumbers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Armor.h"
#include "game/characters/NPCDeath.h"
#include "game/characters/RagdollActivator.h"

namespace damage_test {
namespace {

// Shoots fixed-damage bullets at named parts of the bodies in a loaded mission and checks what
// each hit does. A test loads its scene, finds the body and the part by name, and fires through
// Shoot, which hands the bullet straight to the part. The part scales the damage before it reaches
// a health. Results are read back from that health, the floating numbers, the objective counters,
// the armour piece or the ragdoll. Counters, positions and subscriptions are taken before the shot
// they measure, so the checks compare against a known start.
struct PartCase {
    const char* part;
    int expectDealt;  // a 40-damage bullet on a bandit with 100 hit points
    bool headshot;
    const char* numberStyle;
};

TEST_F(DamageFixture, EachPartDealsItsMultiplierAndOnlyAKillingHeadHitIsAHeadshot) {
    // The dealt amount is 40 times the part's multiplier: 40 × 2.5 = 100 empties the bandit, while
    // 40 × 0.9 = 36 leaves 64.
    const PartCase cases[] = {
        {"mixamorig:Head", 100, true, "Head"},      // 2.5, kills
        {"mixamorig:Spine1", 40, false, "Body"},    // 1.0
        {"mixamorig:Hips", 36, false, "Body"},      // 0.9
        {"mixamorig:LeftArm", 28, false, "Body"},   // 0.7 (28.0)
        {"mixamorig:RightForeArm", 24, false, "Body"},  // 0.6
        {"mixamorig:LeftUpLeg", 28, false, "Body"},
        {"mixamorig:RightLeg", 24, false, "Body"},
    };
    // The mission is loaded anew for each row, because the expected amounts hold only for a bandit
    // that starts unhurt.
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.part);
        Load("Mission_01");
        Character& bandit = Body("Bandit A");
        Health& health = *bandit.GetHealth();
        ASSERT_EQ(health.CurrentHealth(), 100);
        auto& numbers = *h.GetWorld().GetSystem<engine::FloatingNumbers>();
        // Cleared so that the single number expected below can only come from this shot.
        numbers.Clear();
        // Progress is compared as a difference, so the row does not depend on what the objective
        // held after the load.
        const int headshotsBefore = Objectives().HeadshotObjective()->CurrentProgress;

        Shoot(Part(bandit, c.part), 40);
        EXPECT_EQ(health.CurrentHealth(), 100 - c.expectDealt);
        // This must stop the test on failure, since the next lines read the first number.
        ASSERT_EQ(numbers.Numbers().size(), 1u);
        EXPECT_EQ(numbers.Numbers()[0].styleName, c.numberStyle);
        EXPECT_EQ(numbers.Numbers()[0].text, std::to_string(c.expectDealt));
        EXPECT_EQ(Objectives().HeadshotObjective()->CurrentProgress, headshotsBefore + (c.headshot ? 1 : 0));
        h.StepSeconds(0.3);  // the label follows on unscaled time
        // Searches the whole list, because the damage number may still be there beside the label
        // and their order is not part of the rule.
        const bool labelShown = std::any_of(numbers.Numbers().begin(), numbers.Numbers().end(),
                                            [](const engine::FloatingNumber& n) { return n.styleName == "Headshot"; });
        EXPECT_EQ(labelShown, c.headshot);
    }
}

TEST_F(DamageFixture, AHostagesPartTakesOneWhateverTheBullet) {
    Load("Mission_01");
    Character& hostage = Body("Hostage");
    const int before = hostage.GetHealth()->CurrentHealth();
    // A bullet of 500 to the head still costs one hit point, so neither the bullet's damage nor
    // the part's multiplier reaches a hostage.
    Shoot(Part(hostage, "mixamorig:Head"), 500);
    EXPECT_EQ(hostage.GetHealth()->CurrentHealth(), before - 1);
}

TEST_F(DamageFixture, AccuracyCountsBulletsOnTheLivingOnly) {
    Load("Mission_01");
    Character& bandit = Body("Bandit B");
    auto& accuracy = *Objectives().AccuracyObjective();
    // Each shot is counted by the weapon first, as the player's weapon does.
    auto fire = [&](const char* part) {
        // Fired bullets are counted here by hand, because Shoot bypasses the weapon; hits are
        // counted by the part itself.
        accuracy.IncreaseBulletCount();
        Shoot(Part(bandit, part), 40);
    };
    fire("mixamorig:Spine1");
    EXPECT_EQ(accuracy.BulletHitCount(), 1);
    // The first shot left 60 hit points, and 40 × 2.5 = 100 is more than enough. The killing
    // bullet still counts as a hit, because the bandit was alive when it arrived.
    fire("mixamorig:Head");  // kills
    EXPECT_TRUE(bandit.IsDead);
    EXPECT_EQ(accuracy.BulletHitCount(), 2);
    // Bullets into the dead body reach other parts, raise their hit, and count nothing.
    int projectileHits = 0;
    // Only the upper leg is subscribed to, so the later shot at the hips does not raise this count
    // and the total stays at 1.
    auto token = Part(bandit, "mixamorig:LeftUpLeg").OnProjectileHit.Subscribe([&] { ++projectileHits; });
    fire("mixamorig:LeftUpLeg");
    fire("mixamorig:Hips");
    EXPECT_EQ(projectileHits, 1);
    EXPECT_EQ(accuracy.BulletHitCount(), 2);
    // Four bullets were fired and two reached a living body, so shots into the dead still lower
    // the accuracy.
    EXPECT_EQ(accuracy.BulletCount(), 4);
}

TEST_F(DamageFixture, ArmourPassesHalfOnAndFallsOffWhenShotThrough) {
    Load("Mission_04", 5);  // Harbor district: ×2; the boss wears a helmet and a vest
    Character& boss = Body("Boss");
    DamageReceiver& vest = Part(boss, "Vest");
    DamageReceiver& chest = Part(boss, "mixamorig:Spine1");
    Health& vestHealth = *vest.GetHealth();
    Health& body = *boss.GetHealth();
    // The piece must have a health of its own; if it shared the wearer's, the separate drops
    // checked below would mean nothing.
    ASSERT_NE(&vestHealth, &body);
    EXPECT_EQ(vestHealth.MaxHealth, 160);  // 80, scaled with the body
    EXPECT_FALSE(chest.GetCollider()->Enabled()) << "the chest is reached through the vest only";
    EXPECT_EQ(vest.GetDamageNumberType(), DamageReceiver::DamageNumberType::Armor);

    const int bodyBefore = body.CurrentHealth();
    // The vest loses the full 20 (160 to 140) and the body loses half of it, 10.
    Shoot(vest, 20);
    EXPECT_EQ(vestHealth.CurrentHealth(), 140);
    EXPECT_EQ(body.CurrentHealth(), bodyBefore - 10);
    // The vest itself still loses this point and stands at 139, which the next shot relies on.
    Shoot(vest, 1);  // half of 1 truncates to nothing
    EXPECT_EQ(body.CurrentHealth(), bodyBefore - 10);

    auto& armor = *vest.GetComponent<Dorvane::Characters::Armor>();
    int detached = 0;
    auto token = armor.OnArmorDetach.Subscribe([&] { ++detached; });
    // Takes the remaining 139 exactly, so the vest reaches zero and detaches without any damage to
    // spare.
    Shoot(vest, 139);
    EXPECT_EQ(detached, 1);
    EXPECT_TRUE(armor.IsDetached());
    EXPECT_EQ(vest.GetObject().Layer(), 19);
    EXPECT_EQ(vest.GetObject().Parent(), nullptr);
    // The colliders swap roles: the chest behind the vest can now be hit, and the falling vest is
    // switched off for a moment.
    EXPECT_TRUE(chest.GetCollider()->Enabled());
    EXPECT_FALSE(vest.GetCollider()->Enabled());
    h.StepSeconds(0.6);
    EXPECT_TRUE(vest.GetCollider()->Enabled()) << "its own colliders come back 0.5 s later";

    // The wearer's death does not detach it a second time; the helmet still on falls off then.
    Character& wearer = boss;
    auto& helmet = *Part(boss, "Helmet").GetComponent<Dorvane::Characters::Armor>();
    // Damage goes straight to the body's health, so the helmet comes off because of the death and
    // not because it was shot through.
    wearer.GetHealth()->DealDamage(10000, DamageType::Bullet);
    EXPECT_EQ(detached, 1);
    EXPECT_TRUE(helmet.IsDetached());
}

TEST_F(DamageFixture, AKillingHitSwitchesToTheRagdollOnceAndPushesAlongTheBullet) {
    Load("Mission_01");
    Character& bandit = Body("Bandit A");
    auto& ragdoll = *bandit.GetObject().GetComponentInChildren<Dorvane::Characters::RagdollActivator>();
    auto& death = *bandit.GetObject().GetComponentInChildren<Dorvane::Characters::NPCDeath>();
    ASSERT_FALSE(ragdoll.Bodies().empty());
    // While the body is animated its bones are kinematic, so physics does not move them.
    for (const auto& bone : ragdoll.Bodies()) EXPECT_TRUE(bone->IsKinematic());
    DamageReceiver& chest = Part(bandit, "mixamorig:Spine1");
    // Kept as a value before any shot, because the hips' transform moves once the body falls.
    const engine::Vec3 hipsBefore = Part(bandit, "mixamorig:Hips").GetTransform().Position();

    Shoot(chest, 40);
    EXPECT_FALSE(ragdoll.IsRagdoll()) << "a wounded body stays animated";
    // The first shot left 60 hit points and the chest's multiplier is 1.0, so 80 kills.
    Shoot(chest, 80);  // lethal: pushed along +z, away from the shooter
    ASSERT_TRUE(bandit.IsDead);
    EXPECT_TRUE(death.IsRagdollActivated());
    EXPECT_TRUE(ragdoll.IsRagdoll());
    for (const auto& bone : ragdoll.Bodies()) EXPECT_FALSE(bone->IsKinematic());
    // The push shows up as velocity only after physics has run, so two steps pass before it is
    // read.
    h.Step(2);
    EXPECT_GT(chest.GetRigidbody()->Velocity().z, 1.0f);

    h.StepSeconds(2.0);
    EXPECT_LT(Part(bandit, "mixamorig:Hips").GetTransform().Position().y, hipsBefore.y - 0.4f) << "the body fell";
    // Together with the 2 s above this makes over 5.5 s since the death, past the five-second
    // freeze.
    h.StepSeconds(3.5);  // five seconds after going limp the body freezes
    for (const auto& bone : ragdoll.Bodies()) EXPECT_TRUE(bone->IsKinematic());
    EXPECT_FALSE(chest.GetCollider()->Enabled());
}

TEST_F(DamageFixture, WillDieIfHitReadsTheMultiplierAndTheHealthState) {
    Load("Mission_01");
    Character& bandit = Body("Bandit A");  // 100 hit points
    // At multiplier 1.0 the prediction needs the full 100 hit points: 100 is enough and 99 falls
    // one short. For the head, 40 × 2.5 = 100 just reaches it.
    EXPECT_TRUE(Part(bandit, "mixamorig:Spine1").WillDieIfHit(100));
    EXPECT_FALSE(Part(bandit, "mixamorig:Spine1").WillDieIfHit(99));
    EXPECT_TRUE(Part(bandit, "mixamorig:Head").WillDieIfHit(40));
    // A disabled health takes no damage, so the prediction turns false even for 1000 on the head.
    bandit.GetHealth()->SetAsEnabled(false);
    EXPECT_FALSE(Part(bandit, "mixamorig:Head").WillDieIfHit(1000));
}

}  // namespace
}  // namespace damage_test
