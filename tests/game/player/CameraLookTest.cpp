// The camera look on a rig → pivot → world camera hierarchy: the pitch clamp, eased turns, the yaw
// clamp of a spot, the stored easing rate and the scripted looks.
#include "MotionFixture.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/kit/CameraLook.h"

namespace {

using namespace Tessaly::Brackwell;
using kit_test::MotionFixture;

// Builds a rig, a pivot 1.6 above it and a world camera under the pivot, then measures where a
// look leaves them. Yaw is read from the rig and pitch from the pivot, so a turn that lands on the
// wrong object shows up, while the angle to a point is taken from the camera below both. Pivot()
// has to run first, because it creates the objects the readers dereference. A test then holds look
// input or starts a scripted look, steps frames and compares degrees.
class Look : public MotionFixture {
protected:
    CameraLook& Pivot() {
        pivot = &h->GetWorld().CreateObject("Pivot", characterObject);
        pivot->GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
        engine::SceneObject& camera = h->GetWorld().CreateObject("WorldCamera", pivot);
        character->worldCamera = camera.AddComponent<engine::VirtualCamera>();
        look = pivot->AddComponent<CameraLook>();
        h->Step();
        return *look;
    }
    // Signed pitch of the pivot (down is positive) and yaw of the rig, degrees.
    float Pitch() const { return engine::math::DeltaAngle(0.0f, pivot->GetTransform().LocalEulerAngles().x); }
    // DeltaAngle from zero folds an Euler angle into a signed one: a rig at 315 degrees reads as
    // -45, the form the clamp checks compare with.
    float Yaw() const { return engine::math::DeltaAngle(0.0f, characterObject->GetTransform().EulerAngles().y); }
    // Degrees between the world camera's view and the direction to a point.
    float AngleTo(const engine::Vec3& point) const {
        const engine::Transform& camera = character->worldCamera->GetTransform();
        return engine::math::Angle(camera.Forward(), point - camera.Position());
    }
    // The input is held on each of the frames and adds up, so {10, 0} for 3 frames asks for 30
    // degrees of yaw. It is zeroed afterwards so that later steps show easing or a scripted look
    // without fresh input.
    void LookFor(engine::Vec2 input, int frames) {
        character->look = input;
        h->Step(frames);
        character->look = {0.0f, 0.0f};
    }

    engine::SceneObject* pivot = nullptr;
    CameraLook* look = nullptr;
};

struct ClampCase {
    const char* name;
    // Lower and upper pitch limit in degrees. The test compares the input's size with the upper
    // one alone, so a case needs a symmetric pair.
    engine::Vec2 yClamp;
    // Opposite in sign to the pitch: -20 looks down and gives a pitch of +20.
    float lookY;
    float expectedPitch;
};

class PitchClamp : public Look, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(PitchClamp, StopsAtTheClamp) {
    CameraLook& l = Pivot();
    l.yClamp = GetParam().yClamp;
    LookFor({0.0f, GetParam().lookY}, 1);
    EXPECT_NEAR(Pitch(), GetParam().expectedPitch, 0.05f);
    // A look that ends inside the clamp stops here. Pushing on would rightly move it: -20 followed
    // by five frames of -2 would give 30, not the expected 20.
    if (std::fabs(GetParam().lookY) < GetParam().yClamp.y) return;
    LookFor({0.0f, GetParam().lookY * 0.1f}, 5);
    EXPECT_NEAR(Pitch(), GetParam().expectedPitch, 0.05f) << "stays at the clamp";
}

INSTANTIATE_TEST_SUITE_P(CameraLook, PitchClamp,
                         ::testing::Values(ClampCase{"DownPastSixty", {-60.0f, 60.0f}, -100.0f, 60.0f},
                                           ClampCase{"UpPastSixty", {-60.0f, 60.0f}, 100.0f, -60.0f},
                                           ClampCase{"DownWithinThirty", {-30.0f, 30.0f}, -100.0f, 30.0f},
                                           ClampCase{"WithinTheClamp", {-60.0f, 60.0f}, -20.0f, 20.0f}),
                         [](const ::testing::TestParamInfo<ClampCase>& param) { return std::string(param.param.name); });

TEST_F(Look, SmoothingClosesFrameTimeTimesTheRateOfTheGapEachFrame) {
    CameraLook& l = Pivot();
    l.smooth = true;
    // With a frame of 0.02 s, for example, the fraction is 0.5: the first frame reaches 30 of the
    // 60 degrees and the second 45.
    const float fraction = Dt() * 25.0f;
    LookFor({60.0f, 0.0f}, 1);
    EXPECT_NEAR(Yaw(), 60.0f * fraction, 0.05f);
    // The input is already zero here, so this frame moves only because the remaining gap is
    // remembered.
    h->Step();
    EXPECT_NEAR(Yaw(), 60.0f * fraction + (60.0f - 60.0f * fraction) * fraction, 0.05f);
    h->StepSeconds(1.0);
    EXPECT_NEAR(Yaw(), 60.0f, 0.05f);
    EXPECT_NEAR(l.LookDelta().x, 0.0f, 1e-6f);
}

TEST_F(Look, ASpotsYawClampHoldsTheEasedView) {
    engine::SceneObject& spot = h->GetWorld().CreateObject("Spot");
    auto* clamp = spot.AddComponent<Dorvane::Utilities::QuaternionClamp>();
    // The full width of the allowed arc, which leaves 45 degrees to each side of the spot's
    // forward.
    clamp->m_Angle = 90.0f;
    CameraLook& l = Pivot();
    l.smooth = true;
    l.SetLookAtClamp(clamp);
    LookFor({20.0f, 0.0f}, 10);
    h->StepSeconds(1.0);
    EXPECT_NEAR(Yaw(), 45.0f, 0.1f);
    // The first look asked for 200 degrees and was held at 45. If the surplus had been stored,
    // these -200 degrees would only bring the target back to 0 instead of to -45.
    LookFor({-20.0f, 0.0f}, 10);
    h->StepSeconds(1.0);
    EXPECT_NEAR(Yaw(), -45.0f, 0.1f);

    // The clamp carries the spot's own pitch.
    spot.GetTransform().SetEulerAngles({10.0f, 0.0f, 0.0f});
    const engine::Quat clamped = clamp->GetClampedRotation(engine::math::AngleAxis(120.0f, engine::math::Up));
    const engine::Vec3 euler = engine::math::EulerAngles(clamped);
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, euler.y), 45.0f, 0.5f);
    EXPECT_NEAR(euler.x, 10.0f, 0.5f);
}

TEST_F(Look, TheStoredEasingRateReplacesTheDefaultAndIsReReadOnRequest) {
    // Stored before Pivot(), whose step is enough for the component to pick the value up.
    engine::PlayerPrefs::SetFloat(CameraLook::kInterpolationSpeedKey, 10.0f);
    CameraLook& l = Pivot();
    EXPECT_FLOAT_EQ(l.interpolationSpeed, 10.0f);
    engine::PlayerPrefs::SetFloat(CameraLook::kInterpolationSpeedKey, 12.0f);
    h->Step();
    EXPECT_FLOAT_EQ(l.interpolationSpeed, 10.0f);
    // A static flag, not a member of this one look. The component clears it after reading, so one
    // request causes one re-read.
    CameraLook::RefreshInterpolationSpeed = true;
    h->Step();
    EXPECT_FLOAT_EQ(l.interpolationSpeed, 12.0f);
    EXPECT_FALSE(CameraLook::RefreshInterpolationSpeed);
}

TEST_F(Look, NoCursorNoLook) {
    Pivot();
    character->cursorLocked = false;
    LookFor({30.0f, 30.0f}, 3);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(Pitch(), 0.0f, 1e-4f);
}

TEST_F(Look, LookAtPosTurnsTheRigByYawAndThePivotByPitchOnly) {
    CameraLook& l = Pivot();
    const engine::Vec3 point{6.0f, 0.0f, 6.0f};
    // Takes effect within the call, with no step before the checks. The point lies 1.6 below the
    // pivot and about 8.5 away, which makes a pitch of roughly 10.7 degrees.
    l.LookAtPos(point);
    EXPECT_NEAR(Yaw(), 45.0f, 0.1f);
    EXPECT_GT(Pitch(), 5.0f) << "looks down to the point";
    EXPECT_NEAR(pivot->GetTransform().LocalEulerAngles().y, 0.0f, 0.1f);
    EXPECT_LT(AngleTo(point), 0.2f);
}

TEST_F(Look, AKeepLookFacesThePointForItsDurationThenInputAloneDrives) {
    CameraLook& l = Pivot();
    const engine::Vec3 point{-8.0f, 1.6f, 4.0f};
    l.KeepLookingAtAFixedPos(point, 1.0f);
    h->Step();
    EXPECT_LT(AngleTo(point), 0.2f);
    h->StepSeconds(0.9);
    EXPECT_TRUE(l.IsKeepingLook());
    EXPECT_LT(AngleTo(point), 0.2f);
    h->StepSeconds(0.2);
    EXPECT_FALSE(l.IsKeepingLook());
    // The point is at the pivot's height, so 30 degrees of yaw open an angle of 30 degrees to it.
    // A smaller angle would mean the finished look still pulls the view back.
    LookFor({10.0f, 0.0f}, 3);
    EXPECT_NEAR(AngleTo(point), 30.0f, 0.5f);
}

TEST_F(Look, ATimedLookTowardsTurnsOverItsDurationAndEndsFacingThePoint) {
    CameraLook& l = Pivot();
    const engine::Vec3 point{10.0f, 1.6f, 0.0f};
    const float start = AngleTo(point);
    l.StartLookTowardsPos(point, 0.5f);
    // Each frame turns the elapsed fraction of the way that is left.
    h->Step();
    EXPECT_TRUE(l.IsLookingTowards());
    // With a frame of 0.02 s the first step covers 0.02 / 0.5, or 4 %, of the starting angle.
    EXPECT_NEAR(AngleTo(point), start * (1.0f - Dt() / 0.5f), 0.5f);
    h->StepSeconds(0.5);
    EXPECT_FALSE(l.IsLookingTowards());
    EXPECT_LT(AngleTo(point), 0.2f);

    // No duration: done at once, without a division by zero.
    const engine::Vec3 behind{0.0f, 1.6f, -10.0f};
    l.StartLookTowardsPos(behind, 0.0f);
    h->Step();
    EXPECT_FALSE(l.IsLookingTowards());
    EXPECT_LT(AngleTo(behind), 0.5f);
    EXPECT_FALSE(std::isnan(Yaw()));
}

TEST_F(Look, AddedYawIsEasedInWithSmoothing) {
    CameraLook& l = Pivot();
    l.smooth = true;
    l.AddYRotation(30.0f);
    h->StepSeconds(1.0);
    EXPECT_NEAR(Yaw(), 30.0f, 0.1f);
}

}  // namespace
