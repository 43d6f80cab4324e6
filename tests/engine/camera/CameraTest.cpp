/*
 * Tests cameras inside a real World: projection, render targets, overlay stacks, blending between
 * virtual cameras, and shake. CameraFixture supplies a 1280x720 screen and one tagged main camera;
 * BrainFixture adds a CameraBrain to that camera's object and two virtual cameras for it to choose
 * from. Time passes only through Frames, in steps of 1/60 s unless told otherwise, so 60 frames
 * are one second. Blend tests run one frame first, because the first virtual camera is taken with
 * a cut and only later changes blend.
 */
#include "engine/assets/RenderTexture.h"
#include "engine/base/Random.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Noise.h"
#include "engine/camera/RegisterCameraTypes.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() {
        engine::RegisterCameraTypes();
        system = &engine::CameraSystem::Install(world);
        system->SetScreenSize(1280, 720);
        mainObject = &world.CreateObject("Main Camera");
        mainObject->SetTag(Camera::kMainCameraTag);
        main = mainObject->AddComponent<Camera>();
    }
    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
    // The pointers below refer to things living in this world, so they are good only as long as it
    // is and the objects are not destroyed.
    engine::World world;
    engine::CameraSystem* system = nullptr;
    engine::SceneObject* mainObject = nullptr;
    Camera* main = nullptr;
};

struct ProjectionCase {
    const char* label;
    bool orthographic;
    Vec3 world;
};

// The fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CameraProjection : public CameraFixture, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjection, ScreenPointsAndRaysRoundTrip) {
    const ProjectionCase& c = GetParam();
    main->SetOrthographic(c.orthographic);
    main->SetFieldOfView(50.0f);
    // A camera at the origin facing +z would hide a missing translation or rotation, so it is
    // moved and turned on two axes.
    mainObject->GetTransform().SetPositionAndRotation({3, 2, -5}, engine::math::Euler({10, 30, 0}));
    // The z of a screen point is its depth, which is what lets ScreenToWorldPoint find the way
    // back to a single point.
    const Vec3 screen = main->WorldToScreenPoint(c.world);
    ExpectNear(main->ScreenToWorldPoint(screen), c.world, 1e-3f);
    const engine::Ray ray = main->ScreenPointToRay(screen);
    const Vec3 toPoint = c.world - ray.origin;
    // With a unit direction, the dot product is the distance along the ray to the spot nearest the
    // point. GetPoint then hits the point only if it really lies on the ray.
    const float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.0f) << c.label;
    ExpectNear(ray.GetPoint(along), c.world, 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    const Vec3 viewport = main->WorldToViewportPoint(c.world);
    ExpectNear(main->ViewportToWorldPoint(viewport), c.world, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Points, CameraProjection,
                         ::testing::Values(ProjectionCase{"ahead", false, {4, 1, 8}}, ProjectionCase{"off to the side", false, {-6, 4, 3}},
                                           ProjectionCase{"far", false, {80, -10, 200}}, ProjectionCase{"orthographic", true, {4, 1, 8}}));

// The main camera stays at its starting pose and lens here, and the 60 degree view in the numbers
// below is its default.
TEST_F(CameraFixture, ProjectionFollowsTheScreenAndTheLens) {
    // From the origin looking down +z: a point straight ahead is the screen centre, depth its distance.
    ExpectNear(main->WorldToScreenPoint({0, 0, 10}), {640, 360, 10}, 1e-3f);
    EXPECT_NEAR(main->Aspect(), 1280.0f / 720.0f, 1e-5f);
    // The top edge of a 60 degree view at depth d is d * tan(30 degrees) up.
    const float top = 10.0f * std::tan(30.0f * engine::math::kDeg2Rad);
    // 10 * tan(30 degrees) is about 5.77, and a viewport y of 1 is the top edge.
    EXPECT_NEAR(main->WorldToViewportPoint({0, top, 10}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(main->WorldToViewportPoint({0, 0, -10}).z, -10.0f, 1e-4f);  // behind: negative depth
    // The aspect follows the screen (1000 / 1000 = 1) until SetAspect fixes one of its own.
    system->SetScreenSize(1000, 1000);
    EXPECT_NEAR(main->Aspect(), 1.0f, 1e-5f);
    main->SetAspect(2.0f);
    EXPECT_NEAR(main->Aspect(), 2.0f, 1e-5f);
    // The renderer's matrices agree: the point ahead lands at the clip-space centre.
    engine::Vec4 clip = main->ProjectionMatrix() * main->ViewMatrix() * engine::Vec4(0, 0, 10, 1);
    // Dividing by w gives the position on screen, with 0 in the middle; a positive w means the
    // point is in front of the camera.
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_GT(clip.w, 0.0f);
}

// While a texture is the target, the aspect is 300 / 100 = 3 and the screen centre is (150, 50),
// whatever the real screen's size.
TEST_F(CameraFixture, ACameraDrawingIntoATextureTakesItsSizeAndForgetsItOnceGone) {
    auto texture = std::make_unique<engine::RenderTexture>();
    texture->SetSize(300, 100);
    main->SetTargetTexture(texture.get());
    EXPECT_NEAR(main->Aspect(), 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(main->PixelWidth(), 300.0f);
    ExpectNear(main->WorldToScreenPoint({0, 0, 10}), {150, 50, 10}, 1e-3f);  // screen points are the texture's pixels
    // SetSize clamps each side: 0 becomes 1, and 1 << 20 (1048576) becomes kMaxSize.
    texture->SetSize(0, 1 << 20);
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), engine::RenderTexture::kMaxSize);
    // The texture goes away while it is still the camera's target; the camera must then report
    // null and not a dangling pointer.
    texture.reset();
    EXPECT_EQ(main->TargetTexture(), nullptr);
    EXPECT_NEAR(main->Aspect(), 1280.0f / 720.0f, 1e-5f) << "back to the screen";

    engine::RenderTexture authored;
    // Writing the fields directly goes around the clamping in SetSize, as loaded content could, so
    // CheckContent has to report both values, width first.
    authored.m_Width = 0;
    authored.m_Height = 5000;
    std::vector<engine::ContentError> problems;
    authored.CheckContent(problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].Field(), "m_Width");
    EXPECT_EQ(problems[1].Field(), "m_Height");
}

TEST_F(CameraFixture, MainCameraIsTheEnabledTaggedOne) {
    EXPECT_EQ(Camera::Main(world), main);
    auto& other = world.CreateObject("Focus Camera");
    auto* focus = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), main);
    mainObject->SetActive(false);
    // The other camera is enabled but has no tag, and it is not used as a fallback.
    EXPECT_EQ(Camera::Main(world), nullptr);
    other.SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(world), focus);
}

TEST_F(CameraFixture, OverlayStackAddsOnceCopiesAndForgetsTheDestroyed) {
    auto* depth = world.CreateObject("Depth Camera").AddComponent<Camera>();
    auto& uiObject = world.CreateObject("UI Camera");
    auto* ui = uiObject.AddComponent<Camera>();
    main->AddOverlay(*depth);
    main->AddOverlay(*depth);
    // Neither the second add of `depth` nor adding the camera to itself changes the stack; the
    // rest keep the order they were added in.
    main->AddOverlay(*main);
    main->AddOverlay(*ui);
    EXPECT_EQ(main->Stack(), (std::vector<Camera*>{depth, ui}));
    auto* focus = world.CreateObject("Focus").AddComponent<Camera>();
    focus->CopyStackFrom(*main);
    EXPECT_EQ(focus->Stack(), (std::vector<Camera*>{depth, ui}));
    // No frame runs in between, so the stack must already have dropped the pointer when it is next
    // read.
    world.DestroyImmediate(uiObject);
    EXPECT_EQ(main->Stack(), (std::vector<Camera*>{depth}));
    main->ClearStack();
    EXPECT_TRUE(main->Stack().empty());
}

class BrainFixture : public CameraFixture {
protected:
    BrainFixture() {
        brain = mainObject->AddComponent<engine::CameraBrain>();
        // Linear over one second between x = 0 and x = 10, so the camera's x shows the blend's
        // progress directly: 5 is half way.
        brain->m_DefaultBlend = {engine::CameraBlendStyle::Linear, 1.0f, {}};
        first = MakeVirtual("FirstPerson", {0, 0, 0}, 10);
        third = MakeVirtual("ThirdPerson", {10, 0, 0}, 0);
        finished = 0;
        subscription = brain->OnBlendFinished.Subscribe([this](engine::VirtualCamera*) { ++finished; });
    }
    engine::VirtualCamera* MakeVirtual(const char* name, Vec3 position, int priority) {
        auto& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto* v = o.AddComponent<engine::VirtualCamera>();
        v->SetPriority(priority);
        return v;
    }
    // The brain moves the object it sits on, so the result of a blend is read from the main camera
    // and not from a virtual one.
    float X() const { return mainObject->GetTransform().Position().x; }

    engine::CameraBrain* brain = nullptr;
    engine::VirtualCamera* first = nullptr;
    engine::VirtualCamera* third = nullptr;
    int finished = 0;
    // The callback captures this fixture. Members of the derived class are destroyed before those
    // of the base, so the subscription goes before the world that holds the brain.
    engine::Subscription subscription;
};

TEST_F(BrainFixture, FirstCameraCutsThenPriorityChangesBlend) {
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), first);
    EXPECT_FALSE(brain->IsBlending());
    third->SetPriority(100);
    Frames(30);
    EXPECT_TRUE(brain->IsBlending());
    // One frame moves x by 10 / 60, about 0.17, so the tolerance allows the blend to be one frame
    // off.
    EXPECT_NEAR(X(), 5.0f, 0.2f);  // linear, half way
    Frames(31);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
    // Only the blend is counted; the cut to the first camera raised no event.
    EXPECT_EQ(finished, 1);
    // Once disabled, the third camera is out of the choice in spite of its priority of 100.
    third->SetEnabled(false);  // back to the first person camera
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), first);
    EXPECT_TRUE(brain->IsBlending());
}

class BrainTimeScale : public BrainFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(BrainTimeScale, BlendRunsOnItsClockUnderSlowMotion) {
    const bool unscaled = GetParam();
    brain->m_IgnoreTimeScale = unscaled;
    Frames(1);
    world.GetTime().SetTimeScale(0.5f);
    third->SetPriority(100);
    const int framesToFinish = unscaled ? 60 : 120;  // a 1 s blend at 60 fps real time
    // Checks two frames before the expected end and one after it, so a blend running on the wrong
    // clock fails on one side or the other.
    Frames(framesToFinish - 2);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(finished, 0);
    Frames(3);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, BrainTimeScale, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? std::string("Unscaled") : std::string("Scaled"); });

struct BlendLookupCase {
    const char* from;
    const char* to;
    float time;
};

class BlendLookup : public ::testing::TestWithParam<BlendLookupCase> {};

// Each entry has its own time, so the time found tells which entry was picked. FirstPerson to
// ThirdPerson also fits the first wildcard, yet the exact pair's 0.5 must win; Focus to
// FirstPerson fits nothing and gets the fallback's 2.0.
TEST_P(BlendLookup, ExactPairThenWildcardsThenDefault) {
    engine::CameraBlendSettings settings;
    const char* any = engine::CustomCameraBlend::kAnyCamera;
    settings.m_CustomBlends = {{"FirstPerson", "ThirdPerson", {engine::CameraBlendStyle::EaseInOut, 0.5f, {}}},
                               {any, "ThirdPerson", {engine::CameraBlendStyle::EaseInOut, 0.8f, {}}},
                               {"ThirdPerson", any, {engine::CameraBlendStyle::EaseInOut, 0.3f, {}}}};
    engine::CameraBlendDefinition fallback{engine::CameraBlendStyle::Linear, 2.0f, {}};
    EXPECT_FLOAT_EQ(settings.Find(GetParam().from, GetParam().to, fallback).m_Time, GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BlendLookup,
                         ::testing::Values(BlendLookupCase{"FirstPerson", "ThirdPerson", 0.5f}, BlendLookupCase{"Focus", "ThirdPerson", 0.8f},
                                           BlendLookupCase{"ThirdPerson", "FirstPerson", 0.3f}, BlendLookupCase{"Focus", "FirstPerson", 2.0f}));

TEST_F(BrainFixture, CustomBlendTimeSetAtRunTimeIsUsed) {
    engine::CameraBlendSettings settings;
    settings.m_CustomBlends = {{"FirstPerson", "ThirdPerson", {engine::CameraBlendStyle::EaseInOut, 2.0f, {}}}};
    brain->m_CustomBlends = &settings;
    Frames(1);
    // The brain already holds a pointer to these settings, so the edit must count when the blend
    // starts. The default blend lasts a second, so an immediate cut can only come from this entry.
    settings.m_CustomBlends[0].m_Blend.m_Time = 0.0f;  // the game turns it into a cut
    third->SetPriority(100);
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
}

TEST_F(BrainFixture, EqualPrioritiesGoToTheNewestAndFollowOffsetsApply) {
    Frames(1);
    auto& player = world.CreateObject("Player");
    player.GetTransform().SetPositionAndRotation({0, 0, 50}, engine::math::Euler({0, 90, 0}));
    // Ties with the first camera at priority 10; being created later, it wins.
    auto* follow = MakeVirtual("Follow", {0, 0, 0}, 10);
    follow->m_Follow = &player;
    follow->SetFollowOffset({0, 2, -4});
    // Makes the switch a cut, so the pose can be checked after a single frame.
    brain->m_DefaultBlend.m_Time = 0.0f;
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    // the offset turns with the player's heading (+x): 4 behind is -4 on x
    ExpectNear(mainObject->GetTransform().Position(), {-4, 2, 50}, 1e-4f);
    ExpectNear(mainObject->GetTransform().Forward(), {1, 0, 0}, 1e-4f);
}

TEST_F(CameraFixture, OneOffShakeDecaysToNothingAndRestoresThePose) {
    // A fixed seed makes the shake the same on every run.
    engine::random::Seed(7);
    auto* shaker = mainObject->AddComponent<engine::CameraShaker>();
    mainObject->GetTransform().SetPosition({1, 2, 3});
    auto& shake = shaker->ShakeOnce(2.0f, 10.0f, 0.0f, 0.5f, {1, 1, 1}, {0, 0, 0});
    Frames(3);
    EXPECT_EQ(shake.CurrentState(), engine::ShakeState::FadingOut);
    float moved = 0.0f;
    // The offset can be close to zero on a single frame, so the largest of 20 is what counts.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        moved = std::max(moved, glm::length(mainObject->GetTransform().Position() - Vec3(1, 2, 3)));
    }
    EXPECT_GT(moved, 0.05f);
    Frames(10);  // 0.55 s: past the fade-out
    EXPECT_EQ(shaker->ActiveShakeCount(), 0u);
    // Compared exactly: there is no brain here to rewrite the pose each frame, so the shaker
    // itself has to put back the position it started from.
    EXPECT_EQ(mainObject->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(shaker->PositionOffset(), Vec3(0.0f));
}

TEST_F(BrainFixture, ShakeRidesOnTheBrainPoseWithoutDrifting) {
    auto* shaker = mainObject->AddComponent<engine::CameraShaker>();
    auto& sustained = shaker->StartShake(1.0f, 5.0f, 0.1f);
    // One second is well past the 0.1 s fade-in, and the shake holds until StartFadeOut is called.
    Frames(60);
    EXPECT_EQ(sustained.CurrentState(), engine::ShakeState::Sustained);
    EXPECT_GT(glm::length(mainObject->GetTransform().Position() - Vec3(0.0f)), 0.0f);
    EXPECT_LT(glm::length(mainObject->GetTransform().Position()), 0.5f);  // offsets never pile up
    sustained.StartFadeOut(0.2f);
    // 0.2 s is 12 frames; the 13th makes sure the shake has ended and been removed.
    Frames(13);
    EXPECT_EQ(shaker->ActiveShakeCount(), 0u);
    ExpectNear(mainObject->GetTransform().Position(), {0, 0, 0}, 1e-6f);
}

TEST(Noise, StaysInRangeAndIsSmooth) {
    float previous = engine::noise::Perlin(0.0f, 0.3f);
    // Steps of 0.01 up to x = 9.99 cross several whole-number cells, so a jump at a cell border
    // would break the 0.05 limit.
    for (int i = 1; i < 1000; ++i) {
        float x = static_cast<float>(i) * 0.01f;
        float v = engine::noise::Perlin(x, 0.3f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_LT(std::fabs(v - previous), 0.05f);
        previous = v;
    }
    // Gradient noise is zero at whole-number coordinates, which is 0.5 once mapped to the range 0
    // to 1.
    EXPECT_FLOAT_EQ(engine::noise::Perlin(3.0f, 4.0f), 0.5f);
    EXPECT_EQ(engine::noise::Perlin(1.7f, 2.2f), engine::noise::Perlin(1.7f, 2.2f));
}

}  // namespace
