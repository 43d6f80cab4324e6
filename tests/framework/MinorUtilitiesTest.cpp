/*
 * Collects tests for small independent utilities: field access by name, interval timers, random
 * points, animator parameters, billboards and screenshots. Those that depend on time or a camera
 * create a world and step it by hand, using frame lengths that make the expected moments exact.
 * Random tests use a fixed seed or a range of zero width, so their results repeat. The screenshot
 * tests share a temporary folder and a static capture source, which their fixture cleans up after
 * each test.
 */
#include "framework/AnimatorExtensions.h"
#include "framework/BillboardFacing.h"
#include "framework/CollectionTimer.h"
#include "framework/RandomPoints.h"
#include "framework/ReflectionHelper.h"
#include "framework/SimpleScreenshotHelper.h"
#include "framework/Timer.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/camera/Camera.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <vector>

namespace {

using namespace KorvaKit::Utilities;
using engine::Vec3;

// Serves as the base half of a two-level type. It registers its own field, so the tests can check
// that a lookup on the derived type also finds it.
class Ammo : public engine::Component {
    DORVANE_OBJECT(Ammo, engine::Component)
public:
    int m_Rounds = 30;
    static void Reflect(engine::TypeBuilder<Ammo>& t) { t.Field("m_Rounds", &Ammo::m_Rounds); }
};
class Magazine : public Ammo {
    DORVANE_OBJECT(Magazine, Ammo)
public:
    float m_ReloadTime = 1.5f;
    static void Reflect(engine::TypeBuilder<Magazine>& t) { t.Field("m_ReloadTime", &Magazine::m_ReloadTime); }
};

TEST(ReflectionHelperTest, ReadsAndWritesOwnAndInheritedFieldsByName) {
    Magazine magazine;
    // Accessed through the base pointer, so the field lookup has to start from the object's real
    // type and not from the type of the pointer.
    engine::Object* asObject = &magazine;
    EXPECT_EQ(ReflectionHelper::GetFieldValue(asObject, "m_Rounds"), 30);
    ReflectionHelper::SetFieldValue(asObject, "m_Rounds", 12);
    // The double is converted to the float field, as the int 3 is for m_Delay below. Numbers
    // convert between kinds; text given for a number does not.
    ReflectionHelper::SetFieldValue(asObject, "m_ReloadTime", 2.5);
    EXPECT_EQ(magazine.m_Rounds, 12);
    EXPECT_EQ(magazine.m_ReloadTime, 2.5f);
    ASSERT_NE(ReflectionHelper::GetFieldInfo(engine::TypeOf<Magazine>(), "m_Rounds"), nullptr);
    // The search climbs from a type to its base and does not descend: Ammo does not know the field
    // added by Magazine.
    EXPECT_EQ(ReflectionHelper::GetFieldInfo(engine::TypeOf<Ammo>(), "m_ReloadTime"), nullptr);

    Timer timer;
    ReflectionHelper::SetFieldValue(timer, "m_Delay", 3);
    EXPECT_EQ(timer.m_Delay, 3.0f);
}

TEST(ReflectionHelperTest, MissingObjectsAndFieldsAreArgumentErrors) {
    try {
        // The cast gives the null a type, so the pointer form of the function is chosen; a bare
        // nullptr has no object type to go by.
        ReflectionHelper::GetFieldValue(static_cast<engine::Object*>(nullptr), "m_Rounds");
        // Reached only if the call did not throw, so a missing error cannot pass unnoticed.
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "obj");
    }
    Magazine magazine;
    try {
        ReflectionHelper::SetFieldValue(&magazine, "m_Capacity", 1);
        FAIL();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "fieldName");
        EXPECT_STREQ(e.what(), "Couldn't find field m_Capacity in type Magazine");
    }
    EXPECT_THROW(ReflectionHelper::SetFieldValue(&magazine, "m_Rounds", "many"), engine::ContentError);
    // The rejected write must leave the old value in place, not a zero or a half-converted one.
    EXPECT_EQ(magazine.m_Rounds, 30);
}

TEST(CollectionTimerTest, AChangingIntervalIsScaledBeforeEachTick) {
    engine::World world;
    CollectionTimer timer;
    timer.m_Interval = 2.0f;
    timer.m_ChangeIntervalOverTime = true;
    timer.m_IntervalMultiplierOvertime = 0.5f;
    timer.m_IntervalMin = 0.75f;
    timer.m_IntervalMax = 3.0f;
    std::vector<double> ticks;
    // The step is 1/32 second, which binary floating point holds exactly, so the tick times can be
    // compared as doubles without drift. The 120 frames cover 3.75 seconds, enough for the four
    // ticks needed.
    for (int frame = 0; frame < 120; ++frame) {
        // WaitForInterval returns false on a tick and true while waiting.
        if (!timer.WaitForInterval()) ticks.push_back(world.GetTime().TimeSinceStart());
        world.Frame(0.03125);
    }
    ASSERT_GE(ticks.size(), 4u);
    EXPECT_DOUBLE_EQ(ticks[0], 0.0);
    // The first tick halves the interval from 2 to 1, so the next comes at 1.0. Halving again
    // gives 0.5, which the minimum raises to 0.75, hence 1.75 and then 2.5.
    EXPECT_DOUBLE_EQ(ticks[1], 1.0);
    EXPECT_DOUBLE_EQ(ticks[2], 1.75);
    EXPECT_DOUBLE_EQ(ticks[3], 2.5);

    timer.Reset();
    EXPECT_FALSE(timer.WaitForInterval());  // ticks at once after a reset
    // Same frame as the call before: the tick has been used up, so the timer waits again.
    EXPECT_TRUE(timer.WaitForInterval());
}

TEST(CollectionTimerTest, StartDelayCountsFrameTime) {
    engine::World world;
    CollectionTimer timer;
    timer.m_StartDelay = 0.5f;
    int waiting = 0;
    for (int i = 0; i < 10; ++i) {
        world.Frame(0.125);
        if (timer.WaitForStart()) ++waiting;
    }
    // The timer waits at 0.125, 0.25 and 0.375 seconds. The fourth frame reaches 0.5, which
    // already counts as done.
    EXPECT_EQ(waiting, 3);
}

TEST(RandomPointsTest, PointsKeepTheirDistanceAndFailuresAreCounted) {
    // A fixed seed makes the points the same on each run, so a failure can be repeated.
    engine::random::Seed(8);
    RandomPoints points(0.0f, 180.0f, 2.0f, 6.0f, 0.5f, 30);
    for (int i = 0; i < 8; ++i) points.GetNext();
    EXPECT_EQ(points.TotalPointsGenerated(), 8);
    for (std::size_t i = 0; i < points.GeneratedPointsCache.size(); ++i) {
        const Vec3& p = points.GeneratedPointsCache[i];
        EXPECT_GE(p.y, -1e-4f);
        // Distances from 2 to 6 are the same as 4 plus or minus 2, so one check covers both ends
        // of the range.
        EXPECT_NEAR(engine::math::Length(p), 4.0f, 2.0f + 1e-3f);
        // Once a point was counted as bad, spacing is no longer promised, so the pairwise check is
        // left out.
        if (points.BadPointsCount != 0) continue;
        for (std::size_t j = 0; j < i; ++j) {
            // The spacing of 0.5 acts as a radius around each point, so two centres are more than
            // 1.0 apart.
            EXPECT_GT(engine::math::Distance(p, points.GeneratedPointsCache[j]), 1.0f);
        }
    }

    // With zero attempts allowed no point can be found, so GetNext returns the origin and counts
    // one failure.
    RandomPoints none(0.0f, 90.0f, 1.0f, 1.0f, 0.1f, 0);
    EXPECT_EQ(none.GetNext(), Vec3(0.0f));
    EXPECT_EQ(none.BadPointsCount, 1);
}

TEST(RandomPointsTest, TheNegativeSideMirrorsX) {
    // Equal limits leave nothing to chance: angle 30 and radius 2 give x of about 1.732 and y = 1.
    // The negative side flips x and leaves y as it is.
    RandomPoints left(30.0f, 30.0f, 2.0f, 2.0f, 0.1f, 1);
    left.directionOverride = RandomPoints::DirectionOverride::Negative;
    const Vec3 p = left.GetRandomPointInPartialDisk();
    EXPECT_NEAR(p.x, -2.0f * std::cos(30.0f * engine::math::kDeg2Rad), 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
}

TEST(AnimatorExtensionsTest, SetsEachKindAndRejectsUnknownKinds) {
    engine::RegisterAnimTypes();
    engine::World world;
    auto controller = engine::AnimatorController::Load(engine::Json::parse(R"({
        "m_Parameters": [{"m_Name": "Ammo", "m_Type": "Int"}, {"m_Name": "Speed", "m_Type": "Float"},
                         {"m_Name": "Crouch", "m_Type": "Bool"}, {"m_Name": "Fire", "m_Type": "Trigger"}],
        "m_Layers": [{"m_Name": "Base", "m_DefaultState": "Idle", "m_States": [{"m_Name": "Idle", "m_Length": 1}]}]})"),
                                                       "rifle.controller.json");
    auto* animator = world.CreateObject("Rifle").AddComponent<engine::Animator>();
    animator->SetController(controller.get());
    using engine::Animator;
    AnimatorExtensions::SetParameter(*animator, Animator::StringToHash("Ammo"), 7, AnimatorParamType::Int);
    AnimatorExtensions::SetParameter(*animator, Animator::StringToHash("Speed"), 0.5f, AnimatorParamType::Float);
    AnimatorExtensions::SetParameter(*animator, Animator::StringToHash("Crouch"), true, AnimatorParamType::Bool);
    AnimatorExtensions::SetParameter(*animator, Animator::StringToHash("Fire"), 0, AnimatorParamType::Trigger);
    EXPECT_EQ(animator->GetInt("Ammo"), 7);
    EXPECT_EQ(animator->GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(animator->GetBool("Crouch"));
    // The value must hold exactly the type its kind asks for. A float is not converted for an Int
    // parameter, unlike the fields written through ReflectionHelper.
    EXPECT_THROW(AnimatorExtensions::SetParameter(*animator, Animator::StringToHash("Ammo"), 1.0f, AnimatorParamType::Int),
                 std::bad_variant_access);
    try {
        // The value 9 is cast in to stand outside the four kinds used above; the error names the
        // argument at fault.
        AnimatorExtensions::SetParameter(*animator, 0, 0, static_cast<AnimatorParamType>(9));
        FAIL();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "valueType");
    }
}

TEST(BillboardFacingTest, FacesAwayFromTheMainCameraAfterUpdates) {
    engine::World world;
    engine::SceneObject& cam = world.CreateObject("Camera");
    // The tag marks this camera as the main one, which is the one the billboard turns by.
    cam.SetTag(engine::Camera::kMainCameraTag);
    cam.AddComponent<engine::Camera>();
    engine::SceneObject& sign = world.CreateObject("HealthBar");
    sign.GetTransform().SetPosition(Vec3(0, 0, 5));
    sign.AddComponent<BillboardFacing>();
    world.Frame(0.02);
    const Vec3 forward = sign.GetTransform().Forward();
    // The camera is at the origin and the sign at z = 5, so pointing away from the camera means
    // +z. After the camera moves to (5, 0, 5), away from it is -x.
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    cam.GetTransform().SetPosition(Vec3(5, 0, 5));
    world.Frame(0.02);
    EXPECT_NEAR(sign.GetTransform().Forward().x, -1.0f, 1e-4f);
    world.Destroy(cam);
    world.Frame(0.02);
    world.Frame(0.02);  // no camera: left as it was
    EXPECT_NEAR(sign.GetTransform().Forward().x, -1.0f, 1e-4f);
}

class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest() {
        // The process id is part of the name, so test processes running side by side do not delete
        // each other's files.
        folder = std::filesystem::temp_directory_path() / ("dorvane-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~ScreenshotTest() override {
        std::filesystem::remove_all(folder);
        // The capture source set by one test is static; left in place, it would give the headless
        // test a frame to capture.
        engine::ResetAllStatics();
    }
    std::filesystem::path folder;
};

// Reads four bytes, highest first, as PNG stores its numbers. Each byte is widened to 32 bits
// unsigned before the shift, since shifting a promoted int by 24 could reach the sign bit. The
// caller has to make sure that at + 3 lies inside the buffer.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST_F(ScreenshotTest, CapturesTheRenderedFrameAsPngAndSavesItWithAPlayTimeStamp) {
    SimpleScreenshotHelper::SetCaptureSource([] {
        // Three by two pixels with three bytes each, 18 in total. Unequal sides would reveal
        // swapped width and height.
        return SimpleScreenshotHelper::Frame{3, 2, std::vector<std::uint8_t>(3 * 2 * 3, 200)};
    });
    const auto png = SimpleScreenshotHelper::CaptureScreen();
    // Fatal on purpose: the reads below go up to byte 23 and would run past the end of a shorter
    // buffer.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    // The first chunk follows the 8-byte signature with 4 bytes of length and 4 of type, so the
    // width starts at byte 16 and the height at 20.
    EXPECT_EQ(BigEndian(png, 16), 3u);
    EXPECT_EQ(BigEndian(png, 20), 2u);

    engine::World world;
    for (int i = 0; i < 65; ++i) world.Frame(0.3);  // 19.5 s of play
    engine::LogCapture log;
    std::string path;
    SimpleScreenshotHelper::SaveScreenshot(png, folder.string() + "/", path, true);
    // The stamp is play time in whole seconds, cut and not rounded: 19.5 becomes 00:00:19.
    EXPECT_EQ(path, folder.string() + "/Screenshot_00:00:19.png");
    EXPECT_EQ(std::filesystem::file_size(path), png.size());
    EXPECT_TRUE(log.Contains("ScreenShot Saved : " + path));
    SimpleScreenshotHelper::SaveScreenShot(png, folder.string() + "/", false);
    // Without the stamp the name is fixed, so another save to the same folder would use the same
    // path.
    EXPECT_TRUE(std::filesystem::exists(folder / "Screenshot.png"));
}

TEST_F(ScreenshotTest, HeadlessCapturesAreEmptyAndUnwritablePlacesThrow) {
    engine::LogCapture log;
    EXPECT_TRUE(SimpleScreenshotHelper::CaptureScreen().empty());
    EXPECT_TRUE(log.Contains("nothing was captured", engine::LogLevel::Warning));
    // Joining an empty part leaves a separator at the end, as the folder argument needs. The
    // directory does not exist and is not created for the caller, so the write throws.
    EXPECT_THROW(SimpleScreenshotHelper::SaveScreenShot({1, 2}, (folder / "missing" / "").string(), false),
                 std::filesystem::filesystem_error);
}

}  // namespace
