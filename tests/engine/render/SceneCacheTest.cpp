// The scene pass keeps its geometry between frames: still objects are built once into the static part,
// an object that moves goes to the dynamic part (rebuilt each frame) without rebuilding the others,
// and objects come and go with their components.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCache.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class SceneCacheTest : public ::testing::Test {
protected:
    SceneCacheTest() {
        world.CreateScene("Test");
        world.AddSystem<PhysicsWorld>(world);
        RenderSystem::Install(world);
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = world.CreateObject("Crate");
            o.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
            o.AddComponent<BoxCollider>();
        }
        mover = &world.CreateObject("Mover");
        renderer = mover->AddComponent<MeshRenderer>();
    }
    render::SceneCache::Changes Frame() { return cache.Refresh(world, {}); }

    World world;
    render::SceneCache cache;
    SceneObject* mover = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(SceneCacheTest, StillObjectsAreBuiltOnceAndAMoverGoesDynamic) {
    auto first = Frame();
    EXPECT_TRUE(first.staticPart);
    EXPECT_EQ(cache.ObjectCount(), 11u);
    EXPECT_EQ(cache.PrimitiveCount(), 11u);
    auto still = Frame();
    EXPECT_FALSE(still.staticPart);
    EXPECT_FALSE(still.dynamicPart);
    EXPECT_EQ(cache.StaticBuilds(), 1u);

    // The mover leaves the static part once, then moves in the dynamic part alone.
    for (int i = 1; i <= 5; ++i) {
        mover->GetTransform().SetPosition({0, static_cast<float>(i), 0});
        auto moved = Frame();
        EXPECT_TRUE(moved.dynamicPart);
        EXPECT_EQ(moved.staticPart, i == 1);
    }
    EXPECT_EQ(cache.StaticBuilds(), 2u);
    EXPECT_EQ(cache.DynamicObjectCount(), 1u);
    EXPECT_EQ(cache.DynamicPart().PrimitiveCount(), 1u);
    EXPECT_EQ(cache.StaticPart().PrimitiveCount(), 10u);
    // Where it is now: the dynamic part's vertices follow the object.
    float top = -1e9f;
    for (const auto& v : cache.DynamicPart().Layer(0).vertices) top = std::max(top, v.position.y);
    EXPECT_FLOAT_EQ(top, 5.5f);

    // Still for long enough, it joins the static part again.
    for (int i = 0; i < render::SceneCache::kSettleFrames; ++i) Frame();
    EXPECT_EQ(cache.DynamicObjectCount(), 0u);
    EXPECT_EQ(cache.StaticPart().PrimitiveCount(), 11u);
}

TEST_F(SceneCacheTest, ColourChangesAndComponentsComingAndGoingReachTheGeometry) {
    Frame();
    renderer->SetFloat(MaterialProperties::OverrideAlbedo, 1.0f);  // a hit flash
    Frame();
    ASSERT_EQ(cache.DynamicObjectCount(), 1u);
    EXPECT_EQ(cache.DynamicPart().Layer(0).vertices.front().color, render::PackColor(Color::White()));

    renderer->SetEnabled(false);
    Frame();
    EXPECT_EQ(cache.ObjectCount(), 10u);
    EXPECT_EQ(cache.PrimitiveCount(), 10u);
    SceneObject& late = world.CreateObject("Late");
    late.AddComponent<BoxCollider>();
    Frame();
    EXPECT_EQ(cache.PrimitiveCount(), 11u);
    world.DestroyImmediate(late);
    Frame();
    EXPECT_EQ(cache.PrimitiveCount(), 10u);
}

}  // namespace
