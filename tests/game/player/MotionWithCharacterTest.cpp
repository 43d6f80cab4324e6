// The movement and the weapon lowering with the real action controller: its move input drives the
// controller, and hiding in cover keeps the weapon lowered and silent while fire is held.
#include "ActionFixture.h"
#include "FakePlayerCover.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/PlayerTarget.h"
#include "game/player/kit/HidingAvoidance.h"
#include "game/player/kit/LowerWeapon.h"
#include "game/player/kit/Movement.h"

namespace {

using namespace Tessaly::Brackwell;
using kit_test::ActionFixture;

using MotionWithCharacter = ActionFixture;

TEST_F(MotionWithCharacter, HidingKeepsTheWeaponLoweredAndSilentWhileFireIsHeld) {
    Character& ch = Spawn({WeaponClass::Rifle});
    auto* cover = player->AddComponent<kit_test::FakeCover>();
    // The components are wired by hand, and all links are set before the first step below.
    auto* hiding = player->AddComponent<HidingAvoidance>();
    auto* lower = player->AddComponent<LowerWeapon>();
    lower->characterAnimator = animator;
    lower->inventoryBehaviour = inventory;
    lower->characterBehaviour = &ch;
    lower->hidingAvoidance = hiding;
    // The link in the other direction: through it the controller learns that the weapon is
    // lowered.
    ch.lowerWeapon = lower;
    Gun().FillAmmunition(0);
    const int full = Gun().GetAmmunitionCurrent();

    cover->inCover = true;
    h->Step();
    ASSERT_TRUE(ch.IsLowered());
    engine::InputActionContext fire;
    fire.phase = engine::InputActionPhase::Started;
    // Started and Performed without a Canceled make a press that is never released, so fire counts
    // as held for the rest of the test.
    ch.OnTryFire(fire);
    fire.phase = engine::InputActionPhase::Performed;
    ch.OnTryFire(fire);
    // Readiness is forced on, which leaves the lowered weapon as the only thing that can hold back
    // the shots.
    ch.SetReadyToFire(true);
    h->Step(30);
    EXPECT_TRUE(ch.IsHoldingButtonFire());
    EXPECT_TRUE(ch.IsLowered()) << "holding fire does not lift the weapon in cover";
    EXPECT_EQ(Gun().GetAmmunitionCurrent(), full) << "a lowered weapon does not fire";

    // The trigger is not pressed again, so the shots that follow come from the same hold that
    // began in cover.
    cover->inCover = false;
    h->Step();
    EXPECT_FALSE(ch.IsLowered()) << "out of cover, holding fire lifts it";
    h->Step(30);
    EXPECT_LT(Gun().GetAmmunitionCurrent(), full) << "and the held trigger fires";
}

TEST_F(MotionWithCharacter, TheControllersMoveInputWalksTheRigAtTheWeaponsSpeed) {
    Character& ch = Spawn({WeaponClass::Rifle});
    engine::SceneObject& floor = h->GetWorld().CreateObject("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    // The player is inactive while it is placed and given its controller, so the movement starts
    // only when everything it needs is there.
    player->SetActive(false);
    player->GetTransform().SetPosition({0.0f, 0.05f, 0.0f});
    player->AddComponent<engine::CharacterController>()->SetCenter({0.0f, 1.0f, 0.0f});
    auto* walk = player->AddComponent<Movement>();
    player->SetActive(true);
    // The movement was given no character, so this shows that it found the controller itself.
    ASSERT_EQ(walk->PlayerCharacter(), &ch);
    h->StepSeconds(0.5);
    ch.Move({0.0f, 1.0f});
    h->StepSeconds(3.0);
    // The walking speed of 4 scaled by the multiplier of the equipped weapon.
    const float expected = 4.0f * Gun().GetMultiplierMovementSpeed();
    EXPECT_NEAR(glm::length(engine::Vec2(walk->Velocity().x, walk->Velocity().z)), expected, 0.02f);
    // The walk starts at z = 0 and lasts 3 s. Asking for more than two seconds' worth of distance
    // leaves room for the acceleration.
    EXPECT_GT(player->GetTransform().Position().z, expected * 2.0f);
}

}  // namespace
