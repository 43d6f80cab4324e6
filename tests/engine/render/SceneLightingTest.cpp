// The scene's lights as the renderer reads them, and the sun's shadow box around a camera; no display.
#include "engine/base/StaticReset.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

class SceneLightingTest : public ::testing::Test {
protected:
    SceneLightingTest() {
        // Hidden shadows are static state that outlives a world, so it is reset before and after
        // each test to keep one test from affecting the next.
        ResetAllStatics();
        world.CreateScene("Test");
        CameraSystem::Install(world).SetScreenSize(540, 960);
        RenderSystem::Install(world);
    }
    ~SceneLightingTest() override { ResetAllStatics(); }
    Light& AddLight(LightType type, float intensity, LightShadows shadows = LightShadows::None) {
        auto* light = world.CreateObject("Light").AddComponent<Light>();
        light->m_Type = type;
        light->m_Intensity = intensity;
        // Goes through the setter so that a light made while shadows are hidden reports None but
        // still remembers the mode it was given.
        light->SetShadows(shadows);
        return *light;
    }
    World world;
};

TEST_F(SceneLightingTest, TheStrongestDirectionalIsTheSunTheRestAddsToTheAmbient) {
    EXPECT_FALSE(render::GatherLighting(world).lit) << "no light: the default shading";

    Light& fill = AddLight(LightType::Directional, 0.2f, LightShadows::Hard);
    // Added after the fill light, so it has to be picked by strength and not by order.
    Light& sun = AddLight(LightType::Directional, 0.8f, LightShadows::Soft);
    // A pitch of 90 degrees points the light straight down, which makes the direction back towards
    // it +y.
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    AddLight(LightType::Ambient, 0.3f);
    render::SceneLighting lit = render::GatherLighting(world);
    EXPECT_TRUE(lit.lit);
    EXPECT_NEAR(lit.sunColor.x, 0.8f, 1e-5f);
    EXPECT_NEAR(lit.towardSun.y, 1.0f, 1e-4f) << "a sun shining down lights from above";
    // 0.3 from the ambient light plus 0.2 * 0.5 = 0.1 from the fill.
    EXPECT_NEAR(lit.ambient.x, 0.3f + 0.1f, 1e-5f) << "the ambient light and half the fill light";
    EXPECT_EQ(lit.shadows, LightShadows::Soft) << "the sun's shadows, not the fill light's";

    Light::HideShadows(true);
    EXPECT_EQ(render::GatherLighting(world).shadows, LightShadows::None);
    Light::HideShadows(false);
    EXPECT_EQ(render::GatherLighting(world).shadows, LightShadows::Soft);
    EXPECT_EQ(fill.Shadows(), LightShadows::Hard) << "each light gets its own mode back";

    sun.SetEnabled(false);
    lit = render::GatherLighting(world);
    // The fill light is now the strongest directional, so it becomes the sun and brings its hard
    // shadows.
    EXPECT_NEAR(lit.sunColor.x, 0.2f, 1e-5f) << "a disabled light drops out";
    EXPECT_EQ(lit.shadows, LightShadows::Hard);
}

TEST_F(SceneLightingTest, ShadowsHiddenAtLoadStayHiddenAndANewEngineShowsThemAgain) {
    Light::HideShadows(true);
    Light& late = AddLight(LightType::Directional, 1.0f, LightShadows::Hard);
    EXPECT_EQ(late.Shadows(), LightShadows::None);
    ResetAllStatics();
    // The reset reaches a light that already exists and gives back the mode it was set to while
    // hidden.
    EXPECT_EQ(late.Shadows(), LightShadows::Hard);
}

TEST_F(SceneLightingTest, TheShadowBoxHoldsTheViewAndCastersTowardsTheSunAndMovesInWholeTexels) {
    SceneObject& eye = world.CreateObject("Eye");
    eye.GetTransform().SetPosition({3, 2, -5});
    eye.GetTransform().SetEulerAngles({20, 30, 0});
    auto* camera = eye.AddComponent<Camera>();
    const Vec3 towardSun = glm::normalize(Vec3(0.3f, 1.0f, -0.2f));
    // The box covers the view up to distance, and casters up to reach further towards the sun.
    const float distance = 30.0f, reach = 50.0f;
    const int size = 1024;
    const render::ShadowFrame frame = render::FitShadowFrame(*camera, towardSun, distance, reach, size);
    auto clip = [&](const Vec3& point) {
        const Vec4 c = frame.viewProjection * Vec4(point, 1.0f);
        return Vec3(c) / c.w;
    };
    auto inside = [&](const Vec3& point) {
        const Vec3 c = clip(point);
        // Inside means within the -1 to 1 cube on all three axes, depth included.
        return std::fabs(c.x) <= 1.0f && std::fabs(c.y) <= 1.0f && c.z >= -1.0f && c.z <= 1.0f;
    };
    // Depths run from near the camera to just short of the shadow distance of 30, at three corners
    // and the middle of the view.
    for (float depth : {1.0f, 10.0f, 29.0f})
        for (const Vec2 v : {Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(0.5f, 0.5f)})
            EXPECT_TRUE(inside(camera->ViewportToWorldPoint({v.x, v.y, depth}))) << depth << " " << v.x << "," << v.y;
    const Vec3 ahead = camera->ViewportToWorldPoint({0.5f, 0.5f, 15.0f});
    // 40 towards the sun is within the reach of 50, though the point may lie well outside the
    // camera's view.
    EXPECT_TRUE(inside(ahead + towardSun * 40.0f)) << "a caster between the sun and the view";
    EXPECT_FALSE(inside(camera->ViewportToWorldPoint({0.5f, 0.5f, 120.0f}))) << "far beyond the shadow distance";
    EXPECT_GT(frame.texelWorldSize, 0.0f);

    // The world's origin sits on a texel corner, wherever the camera stands.
    for (float dx : {0.0f, 0.013f, 0.37f}) {
        // Small sideways steps; a box that followed the camera smoothly would slide across the
        // world by parts of a texel, and shadow edges would shimmer.
        eye.GetTransform().SetPosition({3 + dx, 2, -5});
        const Vec4 o = render::FitShadowFrame(*camera, towardSun, distance, reach, size).viewProjection * Vec4(0, 0, 0, 1);
        // Clip space is 2 wide, so half the map size turns it into texels from the centre: 0.25 is
        // 0.25 * 1024 * 0.5 = 128. With an even size the centre is itself a corner, so a whole
        // number means the origin is on one.
        const float tx = o.x / o.w * size * 0.5f, ty = o.y / o.w * size * 0.5f;
        EXPECT_NEAR(tx, std::round(tx), 2e-2f) << dx;
        EXPECT_NEAR(ty, std::round(ty), 2e-2f) << dx;
    }
}

}  // namespace
