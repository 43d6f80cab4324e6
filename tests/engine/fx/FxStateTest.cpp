/*
 * Checks effects whose state changes over time or is shared. Trails and floating numbers are
 * advanced by hand where the exact age matters, and through World::Frame where object lifetime or
 * the choice of clock matters. The outline test covers a switch that belongs to the class and not
 * to one object, and puts it back through the reset of all statics.
 */
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/fx/FloatingNumbers.h"
#include "engine/fx/Outline.h"
#include "engine/fx/TrailRenderer.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

TEST(TrailRenderer, LaysPointsByDistanceAndDropsThemWithAge) {
    engine::World world;
    auto& car = world.CreateObject("Car");
    auto* trail = car.AddComponent<engine::TrailRenderer>();
    trail->m_Time = 1.0f;
    trail->m_MinVertexDistance = 0.5f;
    // Points land at 0, 0.5, 1, 1.5 and 2, that is for i = 0, 2, 4, 6 and 8. Quarter steps are
    // exact in floating point, so the distance meets the 0.5 minimum without rounding trouble. The
    // nine steps last 0.9 s, less than the 1 s lifetime, so no point has expired yet.
    for (int i = 0; i < 9; ++i) {
        car.GetTransform().SetPosition({static_cast<float>(i) * 0.25f, 0, 0});
        trail->Advance(0.1f);
    }
    EXPECT_EQ(trail->Points().size(), 5u);  // every other frame moved far enough
    EXPECT_NEAR(trail->WidthAt(trail->Points().back()), 1.0f, 1e-5f);
    trail->SetEmitting(false);
    // The oldest point was about 0.8 s old and passes 1 s, while the newest is only 0.55 s old, so
    // the trail shrinks; the next second removes the rest.
    trail->Advance(0.55f);
    EXPECT_LT(trail->Points().size(), 5u);
    trail->Advance(1.0f);
    EXPECT_TRUE(trail->Points().empty());
}

TEST(TrailRenderer, AutodestructsOnceFaded) {
    engine::World world;
    auto& skid = world.CreateObject("Skid");
    auto* trail = skid.AddComponent<engine::TrailRenderer>();
    trail->m_Autodestruct = true;
    trail->m_Time = 0.2f;
    world.Frame(1.0 / 60.0);
    trail->SetEmitting(false);
    // The reference turns false when the object is destroyed; the plain reference to it must not
    // be used after the loop.
    engine::Ref<engine::SceneObject> watch(&skid);
    // Thirty frames are 0.5 s, well past the 0.2 s the trail needs to fade.
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
    EXPECT_FALSE(watch);
}

// The two styles differ in their clock: body follows scaled time, the headshot unscaled time. The
// world is declared before the reference to its numbers, because Install needs a constructed
// world.
class FloatingNumbersTest : public ::testing::Test {
protected:
    FloatingNumbersTest() : numbers(engine::FloatingNumbers::Install(world)) {
        body.m_Name = "Body";
        body.m_Duration = 1.0f;
        body.m_RiseDistance = 2.0f;
        body.m_FadeStart = 0.5f;
        body.m_Suffix = "!";
        headshot.m_Name = "Headshot";
        headshot.m_Text = "HEADSHOT";
        headshot.m_UseUnscaledTime = true;
    }
    engine::World world;
    engine::FloatingNumbers& numbers;
    engine::FloatingNumberStyle body;
    engine::FloatingNumberStyle headshot;
};

TEST_F(FloatingNumbersTest, NumbersRiseFadeAndExpire) {
    ASSERT_TRUE(numbers.Spawn(body, {1, 0, 0}, 35));
    ASSERT_EQ(numbers.Numbers().size(), 1u);
    EXPECT_EQ(numbers.Numbers()[0].text, "35!");
    numbers.Step(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(numbers.Numbers()[0].color.a, 1.0f);  // fade starts half way
    numbers.Step(0.5f, 0.5f);
    // Refers into the live list, so it must not be used after the next Step, which removes the
    // entry.
    const auto& n = numbers.Numbers()[0];
    // At 0.75 s the fade from 0.5 s to 1 s is half done, so alpha is (1 - 0.75) / 0.5 = 0.5.
    EXPECT_NEAR(n.color.a, 0.5f, 1e-5f);
    // A steady rise would be at exactly 0.75 * 2 = 1.5 now, so the number must rise faster at
    // first and slow down later.
    EXPECT_GT(n.position.y, 1.5f);
    EXPECT_LT(n.position.y, 2.0f);
    numbers.Step(0.3f, 0.3f);
    EXPECT_TRUE(numbers.Numbers().empty());
}

TEST_F(FloatingNumbersTest, InactiveHidesEverythingAndRefusesNewOnes) {
    numbers.SpawnText(headshot, {0, 2, 0});
    EXPECT_EQ(numbers.Numbers()[0].text, "HEADSHOT");
    numbers.SetActive(false);
    EXPECT_TRUE(numbers.Visible().empty());
    EXPECT_FALSE(numbers.Spawn(body, {0, 0, 0}, 10));
    numbers.SetActive(true);
    // The headshot was only hidden and shows again; the spawn refused in between was not kept for
    // later.
    EXPECT_EQ(numbers.Visible().size(), 1u);
}

TEST_F(FloatingNumbersTest, EachStyleUsesItsClock) {
    numbers.Spawn(body, {0, 0, 0}, 1);
    numbers.SpawnText(headshot, {0, 0, 0});
    world.GetTime().SetTimeScale(0.0f);  // the kill camera's freeze
    // Seventy frames are about 1.17 s of unscaled time, enough for the headshot to expire, while
    // the body number does not age at all.
    for (int i = 0; i < 70; ++i) world.Frame(1.0 / 60.0);
    ASSERT_EQ(numbers.Numbers().size(), 1u);
    EXPECT_EQ(numbers.Numbers()[0].styleName, "Body");
}

TEST(Outline, HullSwitchIsGlobalAndResetWithTheStatics) {
    engine::World world;
    auto* outline = world.CreateObject("Barrel").AddComponent<engine::Outline>();
    EXPECT_TRUE(outline->IsShown());
    outline->SetWidth(0.0f);
    EXPECT_FALSE(outline->IsShown());
    engine::Outline::SetHullOutlineEnabled(false);
    EXPECT_FALSE(engine::Outline::HullOutlineEnabled());
    // The switch is static, so without this reset it would stay off for later tests in the same
    // process.
    engine::ResetAllStatics();
    EXPECT_TRUE(engine::Outline::HullOutlineEnabled());
}

}  // namespace
