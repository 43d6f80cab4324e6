// The view motions on a holder: each motion's target for the character's state, summed by the applier
// with its alpha, in Override or Add mode; the jump, fall and landing curves; recoil by its factor.
#include "MotionFixture.h"

#include "game/player/kit/AHashes.h"
#include "game/player/kit/AnimationCurveUtilities.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/JumpMotion.h"
#include "game/player/kit/LandMotion.h"
#include "game/player/kit/LeaningMotion.h"
#include "game/player/kit/LoweredMotion.h"
#include "game/player/kit/LowerWeapon.h"
#include "game/player/kit/MotionApplier.h"
#include "game/player/kit/OffsetMotion.h"
#include "game/player/kit/RecoilFactorSource.h"
#include "game/player/kit/RecoilHelper.h"
#include "game/player/kit/RecoilMotion.h"
#include "game/player/kit/Scope.h"
#include "game/player/kit/SwayMotion.h"

namespace {

using namespace Tessaly::Brackwell;
using engine::AnimationCurve;
using engine::Vec3;
using kit_test::MotionFixture;

// Three curves giving (value × k.x, value × k.y, value × k.z) at each time: straight lines through 0.
std::vector<AnimationCurve> Lines(const Vec3& k, float t0 = -1.0f, float t1 = 1.0f) {
    // Each end key's value is the factor times its own time, so any range gives the same slope:
    // k.y = -1 over 0 to 2 puts keys at (0, 0) and (2, -2), which reads -0.5 at 0.5.
    return {AnimationCurve::Linear(t0, t0 * k.x, t1, t1 * k.x), AnimationCurve::Linear(t0, t0 * k.y, t1, t1 * k.y),
            AnimationCurve::Linear(t0, t0 * k.z, t1, t1 * k.z)};
}

// Stands in as the recoil source with a factor the test sets by hand. No build-up or recovery
// changes it between frames, so a curve can be read at an exact point.
class RecoilSource final : public engine::Component, public IRecoilFactorSource {
    DORVANE_OBJECT(RecoilSource, engine::Component)

public:
    float factor = 0.0f;
    float GetCurrentRecoilFactor() const override { return factor; }
};

// Puts a motion applier on an empty holder under the character and gives the equipped weapon
// animation data that the tests own and fill in. A test adds a motion, changes the state it reads,
// steps the game and compares the holder's local transform, which is where the applier's sum ends
// up.
class Motions : public MotionFixture {
protected:
    Motions() {
        preset = std::make_unique<FeelPreset>();
        offsets = std::make_unique<ItemOffsets>();
        lowerData = std::make_unique<LowerData>();
        leaning = std::make_unique<LeaningData>();
        recoil = std::make_unique<RecoilData>();
        feelManager = characterObject->AddComponent<FeelManager>();
        feelManager->SetPreset(preset.get());
        Weapon& weapon = Equip();
        data = weapon.GetObject().GetOrAddComponent<ItemAnimationData>();  // the template carries one
        // From here the weapon's own motion data is replaced by the fixture's records, so the
        // numbers a test expects come from values it set itself and not from shipped content.
        data->itemOffsets = offsets.get();
        data->lowerData = lowerData.get();
        data->leaningData = leaning.get();
        data->weaponRecoilData = recoil.get();
        // Left null on purpose: the recoil test switches its motion to the camera type and expects
        // no movement from it.
        data->cameraRecoilData = nullptr;
        // The cast gives null if the equipped scope is of another kind or there is none, so tests
        // that use the scope assert it first.
        scope = dynamic_cast<Scope*>(EquippedScopeOf(weapon));
        holder = &h->GetWorld().CreateObject("WeaponHolder", characterObject);
        applier = holder->AddComponent<MotionApplier>();
    }
    static ScopeBehaviour* EquippedScopeOf(Weapon& weapon) { return weapon.GetAttachmentManager()->GetEquippedScope(); }

    // Adds a motion beside the applier and wires it. Each requires check is settled at compile
    // time for the given motion type, so a field that type lacks is skipped instead of failing to
    // compile. References not listed here, such as lowerWeapon or recoilHelper, must be set by the
    // test.
    template <typename T>
    T& Add(float alpha = 1.0f) {
        T* motion = holder->AddComponent<T>();
        motion->alpha = alpha;
        if constexpr (requires { motion->feelManager; }) motion->feelManager = feelManager;
        if constexpr (requires { motion->characterBehaviour; }) motion->characterBehaviour = character;
        if constexpr (requires { motion->inventoryBehaviour; }) motion->inventoryBehaviour = inventory;
        if constexpr (requires { motion->characterAnimator; }) motion->characterAnimator = animator;
        if constexpr (requires { motion->movementBehaviour; }) motion->movementBehaviour = movement;
        return *motion;
    }
    // Runs long enough for a motion that eases towards its target to come to rest, so callers
    // compare end positions and not the path there. Calling it again after a state change gives
    // the new resting place.
    Vec3 Settled(double seconds = 2.0) {
        h->StepSeconds(seconds);
        return holder->GetTransform().LocalPosition();
    }
    // Turns each angle into its signed difference from zero, so a turn of -10 degrees stored as
    // 350 compares as -10.
    Vec3 Euler() const {
        const Vec3 e = holder->GetTransform().LocalEulerAngles();
        return {engine::math::DeltaAngle(0.0f, e.x), engine::math::DeltaAngle(0.0f, e.y), engine::math::DeltaAngle(0.0f, e.z)};
    }

    // The fixture owns these records. The feel manager and the weapon's data get plain pointers to
    // them, so a test can edit a record while a motion is running and see the change in later
    // frames.
    std::unique_ptr<FeelPreset> preset;
    std::unique_ptr<ItemOffsets> offsets;
    std::unique_ptr<LowerData> lowerData;
    std::unique_ptr<LeaningData> leaning;
    std::unique_ptr<RecoilData> recoil;
    FeelManager* feelManager = nullptr;
    ItemAnimationData* data = nullptr;
    Scope* scope = nullptr;
    engine::SceneObject* holder = nullptr;
    MotionApplier* applier = nullptr;
};

TEST(CurveUtilities, ExactlyThreeCurvesMakeAVectorAnyOtherCountZero) {
    const std::vector<AnimationCurve> three = Lines({1.0f, 2.0f, 3.0f});
    // Each axis reads its own curve at the same time: 0.5 × 1, 0.5 × 2 and 0.5 × 3.
    EXPECT_EQ(AnimationCurveUtilities::EvaluateCurves(three, 0.5f), Vec3(0.5f, 1.0f, 1.5f));
    // These two curves would give 0.5 and 1.0 for x and y, yet the whole vector is expected to be
    // zero: a wrong count yields no partial result.
    const std::vector<AnimationCurve> two(three.begin(), three.begin() + 2);
    EXPECT_EQ(AnimationCurveUtilities::EvaluateCurves(two, 0.5f), Vec3(0.0f));
    EXPECT_EQ(AnimationCurveUtilities::EvaluateCurves(nullptr, 0.5f), Vec3(0.0f));
}

// One row of the offset table: the three animator flags to set and the position at which the
// holder must come to rest.
struct OffsetCase {
    const char* name;
    bool running, aim, crouching;
    Vec3 expected;
};

class OffsetStates : public Motions, public ::testing::WithParamInterface<OffsetCase> {};

// The item offsets differ in axis or size and the feel offsets lie on y, so the resting position
// shows which ones were summed. Running gives 0.3 on x plus 0.2 on y, though aim and crouching are
// set too. Aiming gives 0.1 + 0.05 = 0.15 on z, the item's offset plus the scope's, and -0.2 on y
// from the feel.
TEST_P(OffsetStates, TheStateOffsetsWinInOrderRunningAimCrouchingStanding) {
    ASSERT_NE(scope, nullptr);
    offsets->standingLocation = {0.1f, 0.0f, 0.0f};
    offsets->crouchingLocation = {0.0f, 0.1f, 0.0f};
    offsets->aimingLocation = {0.0f, 0.0f, 0.1f};
    offsets->runningLocation = {0.3f, 0.0f, 0.0f};
    scope->m_OffsetAimingLocation = {0.0f, 0.0f, 0.05f};
    preset->itemFeel.running.offset.offsetLocation = {0.0f, 0.2f, 0.0f};
    preset->itemFeel.aiming.offset.offsetLocation = {0.0f, -0.2f, 0.0f};
    Add<OffsetMotion>();
    animator->SetBool(AHashes::Running, GetParam().running);
    animator->SetBool(AHashes::Aim, GetParam().aim);
    animator->SetBool(AHashes::Crouching, GetParam().crouching);
    const Vec3 at = Settled();
    // The distance covers all three axes at once, so an offset leaking in from a state that lost
    // fails the case as well.
    EXPECT_NEAR(glm::distance(at, GetParam().expected), 0.0f, 1e-3f) << at.x << " " << at.y << " " << at.z;
}

// The last argument names each test after its row. gtest needs these names to be unique and made
// of characters valid in an identifier, so a new row must not use spaces.
INSTANTIATE_TEST_SUITE_P(
    ViewMotions, OffsetStates,
    ::testing::Values(OffsetCase{"RunningBeatsAiming", true, true, true, {0.3f, 0.2f, 0.0f}},
                      OffsetCase{"AimingAddsTheScopeOffset", false, true, true, {0.0f, -0.2f, 0.15f}},
                      OffsetCase{"Crouching", false, false, true, {0.0f, 0.1f, 0.0f}},
                      OffsetCase{"Standing", false, false, false, {0.1f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<OffsetCase>& param) { return std::string(param.param.name); });

TEST_F(Motions, AlphaScalesAMotionAndAddDriftsWhileOverrideHolds) {
    offsets->standingLocation = {0.2f, 0.0f, 0.0f};
    offsets->actionLocation = {0.0f, 0.4f, 0.0f};
    // With alpha 0.5 the standing offset gives 0.5 × 0.2 = 0.1 on x. The action offset is also
    // scaled by the animator's own 0.5, so y is 0.5 × 0.5 × 0.4 = 0.1.
    OffsetMotion& motion = Add<OffsetMotion>(0.5f);
    animator->SetFloat(AHashes::AlphaActionOffset, 0.5f);
    Vec3 at = Settled();
    EXPECT_NEAR(at.x, 0.1f, 1e-3f) << "alpha 0.5 halves the output";
    EXPECT_NEAR(at.y, 0.1f, 1e-3f) << "half of half the action offset";

    motion.alpha = 1.0f;
    applier->applyMode = ApplyMode::Add;
    // One frame in the new mode comes before the starting position is read, so what Override left
    // behind drops out of the difference. Ten more frames at full alpha then add 10 × 0.2 = 2 on
    // x.
    h->Step();
    at = holder->GetTransform().LocalPosition();
    h->Step(10);
    EXPECT_NEAR(holder->GetTransform().LocalPosition().x - at.x, 10 * 0.2f, 0.01f) << "added every frame";
}

TEST_F(Motions, SwayFollowsTheLookScaledByTheScope) {
    ASSERT_NE(scope, nullptr);
    // A reference into the preset, so the later edit to its curves reaches the motion that is
    // already running.
    SwayDirection& horizontal = preset->itemFeel.standing.swayData.look.horizontal;
    horizontal.locationCurves = Lines({1.0f, 0.0f, 0.0f});
    horizontal.locationMultiplier = 0.1f;
    horizontal.rotationCurves = Lines({0.0f, 1.0f, 0.0f});
    horizontal.rotationMultiplier = 10.0f;
    Add<SwayMotion>();
    // Read at 1, the curves give 1 × 0.1 = 0.1 for the position and 1 × 10 = 10 degrees of yaw. An
    // input taken at its raw length of 3 would miss both checks.
    character->look = {3.0f, 0.0f};  // shortened to length 1
    EXPECT_NEAR(Settled().x, 0.1f, 1e-3f);
    EXPECT_NEAR(Euler().y, 10.0f, 0.05f);
    // Half the scope multiplier halves the settled offset from 0.1 to 0.05 with the look
    // unchanged.
    scope->m_SwayMultiplier = 0.5f;
    EXPECT_NEAR(Settled().x, 0.05f, 1e-3f);
    // Leaves two curves in the list, which evaluates to zero on all axes, so the holder returns to
    // its origin even though the x curve is still there.
    horizontal.locationCurves.pop_back();
    EXPECT_NEAR(Settled().x, 0.0f, 1e-3f) << "two curves give no sway";
}

TEST_F(Motions, TheFallCurvesBeginAtTheJumpCurvesLastKeyTime) {
    Rig();
    Settle();
    FeelState& standing = preset->itemFeel.standing;
    // Four keys over 0.3 s: a key count read as seconds would keep the jump curves for 4 s.
    for (int axis = 0; axis < 3; ++axis) {
        AnimationCurve curve;
        for (float t : {0.0f, 0.1f, 0.2f, 0.3f}) curve.AddKey(t, axis == 1 ? 0.05f : 0.0f);
        // One curve is added per axis, since a list without exactly three would evaluate to zero.
        // The y curve holds 0.05 and the other two hold 0.
        standing.jumpingCurves.locationCurves.push_back(curve);
    }
    standing.fallingCurves.locationCurves = Lines({0.0f, -1.0f, 0.0f}, 0.0f, 2.0f);
    JumpMotion& jump = Add<JumpMotion>();
    movement->Jump();
    h->Step(6);  // 0.1 s
    EXPECT_EQ(jump.PlayedCurves(), &standing.jumpingCurves);
    // Brings the time since the jump to about 0.5 s, past the last jump key at 0.3 s, so the fall
    // curves should be playing at about 0.2 s.
    h->StepSeconds(0.4);
    // The character must still be in its jump here, or the choice of curves would not show the
    // hand-over by elapsed time.
    ASSERT_TRUE(movement->IsJumping());
    EXPECT_EQ(jump.PlayedCurves(), &standing.fallingCurves);
    // Taken from the game clock and the recorded jump time, not from the nominal 0.5 s, so the
    // tight tolerance does not depend on which frame the jump was registered in.
    const float sinceJump = static_cast<float>(h->GetTime().TimeSinceStart()) - movement->GetLastJumpTime();
    EXPECT_NEAR(jump.PlayedTime(), sinceJump - 0.3f, 1e-4f);
}

TEST_F(Motions, TheLandingCurvesRestartOnTheFirstGroundedFrame) {
    Rig({0.0f, 1.0f, 0.0f});
    preset->itemFeel.standing.landingCurves.locationCurves = Lines({0.0f, -0.1f, 0.0f}, 0.0f, 1.0f);
    LandMotion& land = Add<LandMotion>();
    // The wait ends as soon as the character is grounded, so the landing time must match the clock
    // at that moment.
    ASSERT_TRUE(h->RunUntil([&] { return movement->IsGrounded(); }, 600));
    const float landed = land.LandingTime();
    EXPECT_NEAR(landed, static_cast<float>(h->GetTime().TimeSinceStart()), 1e-4f);
    // Thirty more frames on the ground must leave the time untouched. The exact comparison catches
    // a restart in any of them.
    h->Step(30);
    EXPECT_EQ(land.LandingTime(), landed) << "only the first grounded frame";
    movement->Jump();
    // Waits until the character has left the ground. Without this the next wait for ground could
    // be met at once by the old contact, before any second landing.
    ASSERT_TRUE(h->RunUntil([&] { return !movement->IsGrounded(); }, 60));
    rig->GetTransform().SetPosition({0.0f, 0.3f, 0.0f});  // cut the long default jump short
    // The strong pull ends the jump quickly, so the second landing falls well within the frame
    // limit.
    movement->jumpGravity = 1000.0f;
    ASSERT_TRUE(h->RunUntil([&] { return movement->IsGrounded(); }, 600));
    EXPECT_GT(land.LandingTime(), landed);
    EXPECT_NEAR(land.LandingTime(), static_cast<float>(h->GetTime().TimeSinceStart()), 1e-4f);
}

TEST_F(Motions, LeaningFollowsTheAnimatorsLeanWithTheAimingCurves) {
    // With a lean of 0.5 the standing curve gives 0.5 × 0.2 = 0.1. The aiming curve gives 0.5 ×
    // 0.1 = 0.05, which its multiplier of 0.5 brings to 0.025.
    leaning->itemStanding.locationCurves = Lines({0.2f, 0.0f, 0.0f});
    leaning->itemAiming.locationCurves = Lines({0.1f, 0.0f, 0.0f});
    leaning->itemAiming.locationMultiplier = 0.5f;
    Add<LeaningMotion>();
    animator->SetFloat(AHashes::LeaningInput, 0.5f);
    EXPECT_NEAR(Settled().x, 0.1f, 1e-3f);
    // The switch to the aiming curves is made through the character's aiming flag, where the
    // offset cases set the animator's bool.
    character->aiming = true;
    EXPECT_NEAR(Settled().x, 0.025f, 1e-3f);
}

TEST_F(Motions, LoweredMovesToTheLowerOffsetsOnlyWhileLowered) {
    auto* lower = characterObject->AddComponent<LowerWeapon>();
    lower->characterAnimator = animator;
    lower->inventoryBehaviour = inventory;
    lower->characterBehaviour = character;
    lowerData->locationOffset = {0.0f, -0.3f, 0.0f};
    lowerData->rotationOffset = {20.0f, 0.0f, 0.0f};
    LoweredMotion& motion = Add<LoweredMotion>();
    // Add does not wire this reference, and the motion takes the lowered state from it.
    motion.lowerWeapon = lower;
    EXPECT_NEAR(Settled().y, 0.0f, 1e-3f);
    // The input is handed straight to the component as a performed action. The check before it
    // shows that the offsets have no effect until then.
    engine::InputActionContext performed;
    performed.phase = engine::InputActionPhase::Performed;
    lower->Lower(performed);
    EXPECT_NEAR(Settled().y, -0.3f, 1e-3f);
    EXPECT_NEAR(Euler().x, 20.0f, 0.05f);
}

TEST_F(Motions, RecoilReadsTheCurvesAtTheFactorWithTheStatesMultiplier) {
    auto* source = characterObject->AddComponent<RecoilSource>();
    recoil->standingState.locationCurves = Lines({0.0f, 0.0f, -0.1f}, 0.0f, 10.0f);
    recoil->aimingState.locationCurves = Lines({0.0f, 0.0f, -0.1f}, 0.0f, 10.0f);
    recoil->aimingStateMultiplier = 0.5f;
    // The factor serves as the curve time: 4 × -0.1 = -0.4 standing, and half of that, -0.2, while
    // aiming. The curves run to 10, so a factor of 4 lies inside their keys.
    RecoilMotion& motion = Add<RecoilMotion>();
    motion.recoilHelper = source;
    source->factor = 4.0f;
    EXPECT_NEAR(Settled().z, -0.4f, 1e-3f);
    character->aiming = true;
    EXPECT_NEAR(Settled().z, -0.2f, 1e-3f);
    source->factor = 0.0f;
    EXPECT_NEAR(Settled().z, 0.0f, 1e-3f) << "recovered";
    // The character is still aiming and the factor goes back to 4, so the item type would rest at
    // -0.2. Zero shows that the camera type looks up its own record and accepts a null one.
    motion.motionType = MotionType::Camera;
    source->factor = 4.0f;
    EXPECT_NEAR(Settled().z, 0.0f, 1e-3f) << "the camera has no recoil data here";
}

TEST_F(Motions, TheCharactersRecoilBuildsPerShotAndDecaysFasterTheLongerThePause) {
    auto* helper = characterObject->AddComponent<RecoilHelper>();
    helper->RecoilRecoveryRate = 2.0f;
    helper->RecoveryRateGrowthFactor = 8.0f;
    helper->RecoveryRateMaxGrowth = 20.0f;
    recoil->standingState.locationCurves = Lines({0.0f, 0.0f, -0.01f}, 0.0f, 10.0f);
    RecoilMotion& motion = Add<RecoilMotion>();
    motion.recoilHelper = helper;
    // Fires ten shots three frames apart. The peak bounds allow a little recovery between shots
    // but no more than 1 per shot: above 8 and at most 10.
    for (int shot = 0; shot < 10; ++shot) {
        helper->ShotFired();
        h->Step(3);
    }
    const float peak = helper->GetCurrentRecoilFactor();
    EXPECT_GT(peak, 8.0f);
    EXPECT_LE(peak, 10.0f);
    // Gives the motion two more frames to follow the factor. At 8 the curve reads -0.08, so the
    // limit of -0.05 leaves room for a holder that is still catching up.
    h->Step(2);
    EXPECT_LT(holder->GetTransform().LocalPosition().z, -0.05f) << "the weapon kicks back with the build-up";
    float last = helper->GetCurrentRecoilFactor();
    float lastDrop = 0.0f;
    // Compares the loss over three equal pauses of 0.2 s, each of which must exceed the one
    // before. The factor has to stay above zero throughout, as reaching it would cut a drop short.
    for (int i = 0; i < 3; ++i) {
        h->StepSeconds(0.2);
        const float drop = last - helper->GetCurrentRecoilFactor();
        EXPECT_GT(drop, lastDrop) << "recovery speeds up while the trigger rests";
        lastDrop = drop;
        last = helper->GetCurrentRecoilFactor();
    }
    EXPECT_NEAR(Settled(3.0).z, 0.0f, 1e-3f);
    // The exact comparison needs recovery to end at zero itself; a value that merely approached it
    // would fail.
    EXPECT_EQ(helper->GetCurrentRecoilFactor(), 0.0f) << "never below zero";
}

}  // namespace

namespace {

using namespace Tessaly::Brackwell;
using kit_test::MotionFixture;

// Uses shipped content where the tests above use records of their own. It first checks that each
// weapon carries the data of its class, by Ids such as ItemOffsets_Rifle, then runs the shipped
// feel on a camera holder and a weapon holder side by side.
TEST_F(MotionFixture, EveryShippedWeaponCarriesItsClassMotionDataAndTheShippedFeelMovesBothHolders) {
    const std::pair<const char*, const char*> weapons[] = {
        {"Pistol_Ironclad", "Pistol"}, {"Rifle_Halberd", "Rifle"}, {"Sniper_Farsight", "Sniper"}, {"Special_Thunderclap", "Special"}};
    for (const auto& [id, cls] : weapons) {
        Weapon& weapon = SpawnWeapon(id);
        // Looks the component up without adding one, so a weapon template that lacks it fails
        // here.
        auto* data = weapon.GetComponent<ItemAnimationData>();
        ASSERT_NE(data, nullptr) << id;
        ASSERT_NE(data->GetItemOffsets(), nullptr) << id;
        EXPECT_EQ(data->GetItemOffsets()->Id(), std::string("ItemOffsets_") + cls);
        EXPECT_NE(data->GetLowerData(), nullptr) << id;
        EXPECT_NE(data->GetLeaningData(), nullptr) << id;
        ASSERT_NE(data->GetRecoilData(MotionType::Camera), nullptr) << id;
        EXPECT_EQ(data->GetRecoilData(MotionType::Camera)->Id(), std::string("RecoilData_Camera_") + cls);
        ASSERT_NE(data->GetRecoilData(MotionType::Item), nullptr) << id;
        EXPECT_EQ(data->GetRecoilData(MotionType::Item)->Id(), std::string("RecoilData_Weapon_") + cls);
    }

    auto* preset = h->Assets().Get<FeelPreset>("FeelPreset_Player");
    ASSERT_NE(preset, nullptr);
    auto* feel = characterObject->AddComponent<FeelManager>();
    feel->SetPreset(preset);
    Equip("Rifle_Halberd");
    // Sets the same five fields on any motion passed in. A type that lacks one of them will not
    // compile here, unlike with the fixture's Add.
    auto wire = [&](auto* motion, MotionType type) {
        motion->motionType = type;
        motion->feelManager = feel;
        motion->characterBehaviour = character;
        motion->inventoryBehaviour = inventory;
        motion->characterAnimator = animator;
    };
    for (MotionType type : {MotionType::Camera, MotionType::Item}) {
        engine::SceneObject& holder = h->GetWorld().CreateObject(type == MotionType::Camera ? "CameraHolder" : "WeaponHolder", characterObject);
        // Each holder has its own applier, so the camera and the weapon sum their motions
        // separately.
        holder.AddComponent<MotionApplier>();
        wire(holder.AddComponent<OffsetMotion>(), type);
        wire(holder.AddComponent<SwayMotion>(), type);
    }
    // A full sideways look gives the sway motions input. The rifle's resting depth therefore has a
    // margin of 0.02, and the camera holder is asked just for a turn of more than 0.1 degrees in
    // any direction.
    character->look = {1.0f, 0.0f};
    h->StepSeconds(1.0);
    const engine::Vec3 weaponAt = characterObject->FindChild("WeaponHolder")->GetTransform().LocalPosition();
    EXPECT_NEAR(weaponAt.z, 0.3f, 0.02f) << "the rifle rests in front of the camera";
    EXPECT_GT(glm::length(characterObject->FindChild("CameraHolder")->GetTransform().LocalEulerAngles()), 0.1f) << "the view sways";
}

}  // namespace
