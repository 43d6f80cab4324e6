// Which death a killing bullet plays on a shipped body when death animations are on: the bone, the
// side, the room to fall, and bullets that cut the animation short.
#include "DamageFixture.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/AlertController.h"
#include "game/characters/NPCDeath.h"
#include "game/characters/RagdollActivator.h"

namespace damage_test {
namespace {

using Dorvane::Characters::NPCDeath;

// Kills a bandit with a chosen bullet and checks which death animation plays, or that the body
// goes straight to its ragdoll. AnimatedBandit loads the mission, turns the forced ragdoll off and
// stores the body's NPCDeath in the fixture. Played then reads that component and reduces the
// outcome to one string. AnimatedBandit therefore has to run before Played or any use of death,
// and again for each new body.
class DeathFixture : public DamageFixture {
protected:
    Character& AnimatedBandit() {
        Load("Mission_01");
        Character& bandit = Body("Bandit A");
        death = bandit.GetObject().GetComponentInChildren<NPCDeath>();
        // With this flag on, a death would not get to choose an animation, so it must be cleared
        // before the killing shot.
        death->m_ForceRagdoll = false;
        return bandit;
    }
    std::string Played() const {
        // No animation data means the body went limp; that case gets a name of its own so tables
        // can compare plain strings.
        const auto* data = death->PlayingDeathAnimation();
        return data ? data->Id() : std::string("ragdoll");
    }
    // Null until AnimatedBandit runs, and replaced on each load, since it points into the scene
    // just loaded.
    NPCDeath* death = nullptr;
};

struct DeathCase {
    const char* part;
    engine::Vec3 offset;  // bullet position relative to the part, in world space (the body faces -z)
    bool fromBehind;
    // The Id of the death's data, or the word that Played returns for no animation.
    const char* expect;
};

TEST_F(DeathFixture, TheKillingBoneAndSideChooseTheDeath) {
    // The offsets probe where the chest ends: 0.1 m to the side is still a chest death, 0.5 m is a
    // shoulder death. From behind, the back death wins even for an arm.
    const DeathCase cases[] = {
        {"mixamorig:Head", {0, 0, 0}, false, "Death_StandingFrontHead"},
        {"mixamorig:Spine1", {0.1f, 0, 0}, false, "Death_StandingFrontChest"},
        // The body faces -z, so its right is world -x.
        {"mixamorig:Spine1", {-0.5f, 0, 0}, false, "Death_StandingRightShoulder"},
        {"mixamorig:Spine1", {0.5f, 0, 0}, false, "Death_StandingLeftShoulder"},
        {"mixamorig:Spine1", {0, 0, 0}, true, "Death_StandingBack"},
        {"mixamorig:Hips", {0, 0, 0}, false, "Death_StandingFrontBelly"},
        {"mixamorig:Hips", {0, 0, 0}, true, "Death_StandingBackBelly"},
        {"mixamorig:LeftArm", {0, 0, 0}, false, "Death_StandingLeftShoulder"},
        {"mixamorig:RightArm", {0, 0, 0}, true, "Death_StandingBack"},
        {"mixamorig:LeftUpLeg", {0, 0, 0}, false, "ragdoll"},
        {"mixamorig:RightForeArm", {0, 0, 0}, false, "ragdoll"},  // an idle body
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(std::string(c.part) + (c.fromBehind ? " from behind" : ""));
        Character& bandit = AnimatedBandit();
        DamageReceiver& part = Part(bandit, c.part);
        const engine::Vec3 at = part.GetTransform().Position() + c.offset;
        // Shoot fires from the front only, so the bullet is built here: it starts 5 m in front
        // (-z) or 5 m behind (+z).
        const engine::Vec3 spawn = at + engine::Vec3(0.0f, 0.0f, c.fromBehind ? 5.0f : -5.0f);
        // 1000 damage kills through the weakest part too: at 0.6 the forearm still passes on 600.
        part.ApplyCollisionWithProjectile(FixedDamageProjectile(1000, spawn, at), 1.0f);
        ASSERT_TRUE(bandit.IsDead);
        EXPECT_EQ(Played(), c.expect);
        EXPECT_EQ(death->IsRagdollActivated(), std::string(c.expect) == "ragdoll");
        if (std::string(c.expect) != "ragdoll") {
            // The animator's Death parameter must carry the transition ID of the chosen data,
            // which ties the choice to the animation shown.
            EXPECT_EQ(bandit.GetAnimator()->GetInt("Death"), death->PlayingDeathAnimation()->AnimationTransitionID);
        }
    }
}

TEST_F(DeathFixture, AKillingHandShotOnAnAlertedBodyPlaysAChestDeath) {
    Character& bandit = AnimatedBandit();
    // Being alerted is the only difference from the idle forearm row in the table above, which
    // ends in a ragdoll.
    bandit.GetComponent<Dorvane::Characters::Behaviours::NPC::AlertController>()->AlertEnemy();
    Shoot(Part(bandit, "mixamorig:RightForeArm"), 1000);
    EXPECT_EQ(Played(), "Death_StandingFrontChest");
}

TEST_F(DeathFixture, AWallWhereTheBodyWouldLandMakesItARagdoll) {
    Character& bandit = AnimatedBandit();
    // The front head death lands 1.4 m behind the body (+z in the world).
    engine::SceneObject& wall = h.GetWorld().CreateObject("Wall");
    // The wall is 0.2 m thick and centred 0.8 m behind the body, so it stands between the body and
    // the landing point 1.4 m back.
    wall.GetTransform().SetPosition(bandit.GetTransform().Position() + engine::Vec3(0.0f, 1.0f, 0.8f));
    wall.AddComponent<engine::BoxCollider>()->SetSize({3.0f, 3.0f, 0.2f});
    Shoot(Part(bandit, "mixamorig:Head"), 1000);
    EXPECT_EQ(Played(), "ragdoll");
    EXPECT_TRUE(death->IsRagdollActivated());
}

TEST_F(DeathFixture, ABulletLateInTheAnimationCutsItShortAnEarlyOneDoesNot) {
    Character& bandit = AnimatedBandit();
    Shoot(Part(bandit, "mixamorig:Head"), 1000);
    ASSERT_EQ(Played(), "Death_StandingFrontHead");
    // At 0.2 s into the death a bullet leaves the animation running; 0.3 s later, at 0.5 s, the
    // same bullet ends it.
    h.StepSeconds(0.2);
    Shoot(Part(bandit, "mixamorig:Hips"), 40);
    EXPECT_FALSE(death->IsRagdollActivated());
    h.StepSeconds(0.3);
    Shoot(Part(bandit, "mixamorig:Hips"), 40);
    EXPECT_TRUE(death->IsRagdollActivated());
}

TEST_F(DeathFixture, WithoutABulletTheAnimationEndsInTheRagdoll) {
    Character& bandit = AnimatedBandit();
    Shoot(Part(bandit, "mixamorig:Head"), 1000);
    // 1.0 s is still inside the 1.2 s of the data, and the further 0.4 s brings the total to 1.4
    // s, past it.
    h.StepSeconds(1.0);
    EXPECT_FALSE(death->IsRagdollActivated());
    h.StepSeconds(0.4);  // the data's 1.2 s
    EXPECT_TRUE(death->IsRagdollActivated());
}

}  // namespace
}  // namespace damage_test
