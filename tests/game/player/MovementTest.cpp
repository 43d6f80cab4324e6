// The rig's movement on the engine's character controller: speeds by state, acceleration, the jump and
// its two gravities, head bumps and pushes, crouching under a ceiling, the scripted move, and the
// weapon lowering and leaning beside it.
#include "MotionFixture.h"

#include "engine/physics/Rigidbody.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/CrouchingInput.h"
#include "game/player/kit/HidingAvoidance.h"
#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/LeaningInput.h"
#include "game/player/kit/LowerWeapon.h"
#include "game/player/kit/TimeHandler.h"
#include "game/player/kit/WallAvoidance.h"

#include <cmath>

namespace {

using namespace Tessaly::Brackwell;
using kit_test::MotionFixture;

// One row of the speed table: the state of the character, the two multipliers and the horizontal
// speed they must lead to.
struct SpeedCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    engine::Vec2 input;
    bool running, aiming, crouching;
    float backwardsMultiplier, weaponMultiplier;
    float expected;
};

class MovementSpeeds : public MotionFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MovementSpeeds, ReachTheStatesSpeed) {
    const SpeedCase& c = GetParam();
    Movement& m = Rig();
    m.walkingMultiplierBackwards = c.backwardsMultiplier;
    m.walkingMultiplierForward = 2.0f;  // never used while aiming, running or crouching
    Weapon& weapon = Equip();
    weapon.multiplierMovementSpeed = c.weaponMultiplier;
    // Settled only after the weapon is in hand, so the measured time starts on the ground with all
    // multipliers in force.
    Settle();
    if (c.crouching) m.Crouch(true);
    character->running = c.running;
    character->aiming = c.aiming;
    character->move = c.input;
    // The speed approaches its goal by a fraction of the remaining gap per frame, so it needs a
    // few seconds to come within 0.02.
    h->StepSeconds(3.0);
    EXPECT_NEAR(Horizontal(m.Velocity()), c.expected, 0.02f);
    // Velocity is what the movement wants and GetVelocity is what the controller did with it,
    // hence the wider tolerance.
    EXPECT_NEAR(Horizontal(m.GetVelocity()), c.expected, 0.1f) << "the controller moves at that speed";
    EXPECT_TRUE(m.IsGrounded());
}

// The rows also fix which state wins: running gives 6.8 and crouching 3.5 although aiming is set
// in both. The multipliers apply to the state's speed, so walking back at 4 with 0.5 gives 2.0,
// and aiming at 3.2 with a weapon factor of 0.5 gives 1.6, sideways too.
INSTANTIATE_TEST_SUITE_P(
    Movement, MovementSpeeds,
    ::testing::Values(SpeedCase{"Aiming", {0.0f, 1.0f}, false, true, false, 1.0f, 1.0f, 3.2f},
                      SpeedCase{"Running", {0.0f, 1.0f}, true, true, false, 1.0f, 1.0f, 6.8f},
                      SpeedCase{"Crouching", {0.0f, 1.0f}, false, true, true, 1.0f, 1.0f, 3.5f},
                      SpeedCase{"Backwards", {0.0f, -1.0f}, false, false, false, 0.5f, 1.0f, 2.0f},
                      SpeedCase{"WeaponMultiplier", {0.0f, -1.0f}, false, false, false, 1.0f, 0.5f, 2.0f},
                      SpeedCase{"AimingWithWeapon", {1.0f, 0.0f}, false, true, false, 1.0f, 0.5f, 1.6f}),
    [](const ::testing::TestParamInfo<SpeedCase>& param) { return std::string(param.param.name); });

TEST_F(MotionFixture, DiagonalInputIsNormalisedAndAccelerationIsAFractionOfTheGap) {
    Movement& m = Rig();
    // Set to 1 so that the plain walking speed of 4 can be expected below.
    m.walkingMultiplierForward = 1.0f;
    Settle();
    // The input has length √2. Used as it is, it would give 4 × 1.41 ≈ 5.66 instead of 4.
    character->move = {1.0f, 1.0f};
    h->Step();
    // One grounded frame closes dt × acceleration of the gap to the walking speed.
    EXPECT_NEAR(Horizontal(m.Velocity()), 4.0f * Dt() * m.acceleration, 1e-3f);
    h->StepSeconds(3.0);
    EXPECT_NEAR(Horizontal(m.Velocity()), 4.0f, 0.02f);
    EXPECT_NEAR(m.Velocity().x, m.Velocity().z, 1e-3f);
    character->move = {0.0f, 0.0f};
    // Exactly one frame, because the expected value is the speed after a single step of
    // deceleration from 4.
    h->Step();
    EXPECT_NEAR(Horizontal(m.Velocity()), 4.0f * (1.0f - Dt() * m.deceleration), 1e-2f) << "deceleration without input";
}

TEST_F(MotionFixture, AJumpRisesAtRootTwoHundredAndRiseAndFallHaveTheirOwnGravity) {
    Movement& m = Rig();
    Settle();
    // The upward speed of √200 ≈ 14.14 is set by the call itself, before a frame has run.
    m.Jump();
    EXPECT_TRUE(m.IsJumping());
    EXPECT_NEAR(m.Velocity().y, std::sqrt(200.0f), 1e-4f);
    const float start = rig->GetTransform().Position().y;
    h->Step();  // still on the ground: the jump leaves it
    EXPECT_GT(rig->GetTransform().Position().y, start);
    h->Step(10);
    EXPECT_FALSE(m.IsGrounded());
    // Eleven frames have run since the jump, but only ten count: the first one still began on the
    // ground and took nothing off the speed.
    EXPECT_NEAR(m.Velocity().y, std::sqrt(200.0f) - 10 * Dt() * m.jumpGravity, 1e-3f);
    EXPECT_GT(m.GetLastJumpTime(), 0.0f);

    // From rest in the air: the first frame pulls with the rising gravity (speed 0 counts), then the falling one.
    Movement& falling = Rig({10.0f, 30.0f, 0.0f});
    h->Step();
    const float first = falling.Velocity().y;
    h->Step();
    EXPECT_NEAR(first, -falling.jumpGravity * Dt(), 1e-5f);
    // Subtracting the first frame's speed isolates what the second frame added, so each gravity is
    // checked separately.
    EXPECT_NEAR(falling.Velocity().y - first, -falling.gravity * Dt(), 1e-5f);
}

TEST_F(MotionFixture, ARiseIntoACeilingStopsAndTheJumpEndsOnLanding) {
    // The underside is at 3.0 - 0.1 = 2.9. A capsule 2 high can therefore lift its feet to about
    // 0.9, which is why the height must stay below 1.
    Box("Ceiling", {0.0f, 3.0f, 0.0f}, {6.0f, 0.2f, 6.0f});
    Movement& m = Rig();
    Settle();
    m.Jump();
    // Unhindered, the jump would carry the head well past the ceiling. The rise has to be cut off
    // at the bump and not left to gravity.
    ASSERT_TRUE(h->RunUntil([&] { return m.Velocity().y <= 0.0f; }, 120));
    EXPECT_LT(rig->GetTransform().Position().y, 1.0f) << "stopped under the ceiling";
    ASSERT_TRUE(h->RunUntil([&] { return m.IsGrounded(); }, 6000));
    // One more frame after the landing, so that the movement can act on being grounded and end the
    // jump.
    h->Step();
    EXPECT_FALSE(m.IsJumping());
    EXPECT_EQ(m.GetLastJumpTime(), 0.0f);
}

TEST_F(MotionFixture, WalkingIntoARigidBodyPushesIt) {
    // The crate rests on the floor with its near face at z = 1.5, directly in the path of the
    // forward walk.
    engine::SceneObject& crate = Box("Crate", {0.0f, 0.5f, 2.0f}, {1.0f, 1.0f, 1.0f});
    auto* body = crate.AddComponent<engine::Rigidbody>();
    Movement& m = Rig();
    m.rigidbodyPushForce = 40.0f;
    Settle();
    character->move = {0.0f, 1.0f};
    h->StepSeconds(1.0);
    EXPECT_GT(crate.GetTransform().Position().z, 2.05f);
    // Speed and displacement are added, so a crate that was pushed and has come to rest still
    // passes: at z = 2.1 and speed 0 the sum is 0.1.
    EXPECT_GT(body->Velocity().z + (crate.GetTransform().Position().z - 2.0f), 0.0f);
}

TEST_F(MotionFixture, StandingUpUnderACeilingWaitsInOneRoutineThenStands) {
    Movement& m = Rig();
    // Layer 0 is where Box puts its objects by default, so the ceiling below counts as an
    // obstacle.
    m.crouchOverlapsMask = engine::LayerBit(0);
    Settle();
    m.TryCrouch(true);
    EXPECT_TRUE(m.IsCrouching());
    // Height and centre are halved together, which keeps the feet in place: 0.5 - 1.0 / 2 = 0,
    // just as 1.0 - 2.0 / 2 = 0 when standing. Changing only one would sink or lift the capsule.
    EXPECT_FLOAT_EQ(controller->Height(), 1.0f);
    EXPECT_EQ(controller->Center(), engine::Vec3(0.0f, 0.5f, 0.0f));

    // The underside is at 1.7 - 0.1 = 1.6, above the crouched height of 1 and below the standing
    // height of 2.
    engine::SceneObject& ceiling = Box("Ceiling", {0.0f, 1.7f, 0.0f}, {4.0f, 0.2f, 4.0f});
    h->Step();
    // Asks again every frame, as a held or repeated input would. Each request must join the wait
    // already running and not start another routine.
    for (int i = 0; i < 30; ++i) {
        m.TryCrouch(false);
        h->Step();
    }
    EXPECT_TRUE(m.IsCrouching()) << "no room to stand";
    EXPECT_TRUE(m.IsStandUpPending());
    EXPECT_EQ(h->GetWorld().Routines().CountFor(&m), 1u) << "one waiting stand-up, however often it was asked";

    h->GetWorld().Destroy(ceiling);
    // No new request is made here. The waiting routine itself notices the free space and stands
    // the character up.
    h->Step(2);
    EXPECT_FALSE(m.IsCrouching());
    EXPECT_FALSE(m.IsStandUpPending());
    EXPECT_FLOAT_EQ(controller->Height(), 2.0f);
    EXPECT_EQ(controller->Center(), engine::Vec3(0.0f, 1.0f, 0.0f));
}

// The newest request has to win. A stand-up left waiting would otherwise fire as soon as there is
// room, long after someone asked for a crouch.
TEST_F(MotionFixture, ACrouchRequestCancelsAWaitingStandUp) {
    Movement& m = Rig();
    m.crouchOverlapsMask = engine::LayerBit(0);
    Settle();
    m.Crouch(true);
    engine::SceneObject& ceiling = Box("Ceiling", {0.0f, 1.7f, 0.0f}, {4.0f, 0.2f, 4.0f});
    h->Step();
    m.TryCrouch(false);
    ASSERT_TRUE(m.IsStandUpPending());
    m.Crouch(true);  // the cover crouches the player
    EXPECT_FALSE(m.IsStandUpPending());
    h->GetWorld().Destroy(ceiling);
    // The test above stands up within two frames of the ceiling going, so three are enough for a
    // leftover routine to show itself.
    h->Step(3);
    EXPECT_TRUE(m.IsCrouching()) << "the stale stand-up must not undo the cover's crouch";
}

TEST_F(MotionFixture, HoldToCrouchFollowsOnlyARealHoldInput) {
    Movement& m = Rig();
    Settle();
    auto* input = characterObject->AddComponent<CrouchingInput>();
    input->characterBehaviour = character;
    input->movementBehaviour = &m;
    // In hold mode the component follows the button, but only once a button event has arrived.
    // Before that it must leave a crouch made by someone else alone.
    input->holdToCrouch = true;
    m.Crouch(true);  // the cover's crouch
    h->Step(5);
    EXPECT_TRUE(m.IsCrouching()) << "without a hold input nothing asks to stand up";
    EXPECT_FALSE(m.IsStandUpPending());

    engine::InputActionContext hold;
    // Canceled is the release of the button and asks to stand. Started further down is the press
    // and asks to crouch.
    hold.phase = engine::InputActionPhase::Canceled;
    input->Hold(hold);
    h->Step(2);
    EXPECT_FALSE(m.IsCrouching());
    hold.phase = engine::InputActionPhase::Started;
    input->Hold(hold);
    h->Step();
    EXPECT_TRUE(m.IsCrouching());

    // The toggle action works while the cursor is locked only.
    input->holdToCrouch = false;
    // The character is crouching here, so an accepted toggle would stand it up. Staying crouched
    // shows that it was refused.
    character->cursorLocked = false;
    input->Crouch();
    h->Step();
    EXPECT_TRUE(m.IsCrouching());
    character->cursorLocked = true;
    input->Crouch();
    h->Step();
    EXPECT_FALSE(m.IsCrouching());
}

TEST_F(MotionFixture, AnimateMoveTurnsTheCollisionsOffUntilItArrives) {
    Movement& m = Rig();
    Settle();
    // The target keeps the starting height of 0.05, so the move is purely sideways.
    m.AnimateMove({5.0f, 0.05f, 0.0f}, 0.5f);
    // Ten frames fall inside the half second, while the controller is still off. The 0.6 s below
    // then carry the move past its end.
    h->Step(10);
    EXPECT_FALSE(controller->Enabled());
    h->StepSeconds(0.6);
    EXPECT_TRUE(controller->Enabled());
    EXPECT_NEAR(rig->GetTransform().Position().x, 5.0f, 1e-3f);
}

// Adds a camera, a wall check, a cover check and the lowering component to the rig, with one
// weapon that has data for being lowered.
class Lowering : public MotionFixture {
protected:
    Lowering() {
        Rig();
        // A child of the rig at eye height, so the wall check looks out from wherever the rig
        // stands. The rig must therefore exist first.
        cameraObject = &h->GetWorld().CreateObject("Camera", rig);
        cameraObject->GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        wall = characterObject->AddComponent<WallAvoidance>();
        wall->playerCamera = cameraObject;
        wall->layerMask = engine::LayerBit(0);
        cover = characterObject->AddComponent<kit_test::FakeCover>();
        hiding = characterObject->AddComponent<HidingAvoidance>();
        lower = characterObject->AddComponent<LowerWeapon>();
        lower->characterAnimator = animator;
        lower->wallAvoidance = wall;
        lower->hidingAvoidance = hiding;
        lower->inventoryBehaviour = inventory;
        lower->characterBehaviour = character;
        Weapon& weapon = Equip();
        auto* data = weapon.GetObject().GetOrAddComponent<ItemAnimationData>();
        // The fixture owns the data and the weapon's component receives only a raw pointer to it.
        lowerData = std::make_unique<LowerData>();
        data->lowerData = lowerData.get();
        // Comes last, so a test starts on the ground with every link in place.
        Settle();
    }
    // Sends only the Performed phase, the one that flips the toggle.
    void Toggle() {
        engine::InputActionContext performed;
        performed.phase = engine::InputActionPhase::Performed;
        lower->Lower(performed);
    }
    // Every call runs one frame before it answers, so a change made just before is taken into
    // account. It also checks that the animator's flag agrees with the component.
    bool Lowered() {
        h->Step();
        EXPECT_EQ(animator->GetBool(AHashes::Lowered), lower->lowered);
        return lower->IsLowered();
    }

    engine::SceneObject* cameraObject = nullptr;
    WallAvoidance* wall = nullptr;
    kit_test::FakeCover* cover = nullptr;
    HidingAvoidance* hiding = nullptr;
    LowerWeapon* lower = nullptr;
    std::unique_ptr<LowerData> lowerData;
};

TEST_F(Lowering, AWallInFrontLowersUnlessAiming) {
    EXPECT_FALSE(Lowered());
    // The near face is 1.1 in front of the camera, and the wall reaches from the floor to y = 3,
    // well across the eye height of 1.6.
    Box("Wall", {0.0f, 1.5f, 1.2f}, {4.0f, 3.0f, 0.2f});
    EXPECT_TRUE(Lowered());
    EXPECT_TRUE(wall->HasWall());
    // The wall is still there. Aiming overrides it, unlike cover, which the hiding test below
    // shows to be stronger than aiming.
    character->aiming = true;
    EXPECT_FALSE(Lowered());
}

TEST_F(Lowering, TheToggleFlipsOnlyWhenAllowedAndHoldingFireLiftsIt) {
    Toggle();
    EXPECT_TRUE(Lowered());
    // Holding fire only suspends the toggle. As soon as it ends, the weapon goes down again
    // without another press.
    character->holdingFire = true;
    EXPECT_FALSE(Lowered()) << "firing lifts the weapon";
    character->holdingFire = false;
    EXPECT_TRUE(Lowered());
    character->running = true;
    EXPECT_FALSE(Lowered());
    // If this press were accepted it would switch the toggle off, and the weapon would stay up
    // once the running stops.
    Toggle();  // refused while running
    character->running = false;
    EXPECT_TRUE(Lowered());
    character->cursorLocked = false;
    Toggle();  // refused without the cursor
    // Reads the stored toggle directly, so a refused press is seen without running a frame.
    EXPECT_TRUE(lower->IsLoweredPressed());
}

TEST_F(Lowering, HidingLowersEvenWhileFireIsHeld) {
    cover->inCover = true;
    EXPECT_TRUE(Lowered());
    EXPECT_TRUE(hiding->IsHiding());
    character->holdingFire = true;
    // Fire and aim would each lift a weapon lowered for another reason. Set together, they show
    // that cover outranks both.
    character->aiming = true;
    EXPECT_TRUE(Lowered()) << "in cover the weapon stays down";
    // With this option off firing no longer plays a part, and cover alone must still give the same
    // answer.
    lower->stopWhileFiring = false;
    EXPECT_TRUE(Lowered());
    // Leaving cover removes the last reason to lower, because neither the toggle nor a wall is
    // active.
    cover->inCover = false;
    EXPECT_FALSE(Lowered());
}

TEST_F(Lowering, AWeaponWithoutLowerDataIsNeverLowered) {
    // The lowered pose comes from this data. Without it, cover and the toggle are both set below
    // and still have no effect.
    inventory->equipped->GetComponent<ItemAnimationData>()->lowerData = nullptr;
    cover->inCover = true;
    Toggle();
    EXPECT_FALSE(Lowered());
}

TEST_F(MotionFixture, TheLeanIsClampedAndSetsTheAnimator) {
    auto* lean = characterObject->AddComponent<LeaningInput>();
    lean->characterBehaviour = character;
    lean->characterAnimator = animator;
    // The limit is 0.5 to either side: 0.8 becomes 0.5 here, and the input of -0.9 later becomes
    // -0.5.
    lean->SetLeanValue(0.8f);
    h->Step();
    EXPECT_FLOAT_EQ(lean->leaningInput, 0.5f);
    EXPECT_TRUE(lean->IsLeaning());
    EXPECT_FLOAT_EQ(animator->GetFloat(AHashes::LeaningInput), 0.5f);
    EXPECT_TRUE(animator->GetBool(AHashes::Leaning));
    engine::InputActionContext action;
    action.phase = engine::InputActionPhase::Performed;
    action.value = {-0.9f, 0.0f};
    // Losing the cursor also ends the lean of 0.5 that is still active, not just new input.
    character->cursorLocked = false;
    lean->Lean(action);
    h->Step();
    EXPECT_FALSE(lean->IsLeaning()) << "no lean without the cursor";
    character->cursorLocked = true;
    lean->Lean(action);
    h->Step();
    EXPECT_FLOAT_EQ(animator->GetFloat(AHashes::LeaningInput), -0.5f);
}

TEST_F(MotionFixture, TimeHandlerPausesResumesAndKeepsTheScaleWithinZeroToOne) {
    auto* time = characterObject->AddComponent<TimeHandler>();
    engine::InputActionContext performed;
    performed.phase = engine::InputActionPhase::Performed;
    // The scale starts at its upper limit, so an increase has to leave it at 1.
    time->OnIncrease(performed);
    EXPECT_FLOAT_EQ(time->current, 1.0f);
    time->Change(0.4f);
    // Pausing sets the engine's time scale to 0 and leaves the chosen 0.4 in place, which is why
    // the next toggle can bring it back.
    time->Toggle();
    EXPECT_TRUE(time->paused);
    EXPECT_FLOAT_EQ(h->GetTime().TimeScale(), 0.0f);
    time->OnToggle(performed);
    EXPECT_FLOAT_EQ(h->GetTime().TimeScale(), 0.4f);
    // Six decreases from 0.4 are more than enough to reach the lower limit. A scale below zero
    // must not come out, so the value stops at 0.
    for (int i = 0; i < 6; ++i) time->OnDecrease(performed);
    EXPECT_FLOAT_EQ(time->current, 0.0f);
    EXPECT_FLOAT_EQ(h->GetTime().TimeScale(), 0.0f);
}

}  // namespace
