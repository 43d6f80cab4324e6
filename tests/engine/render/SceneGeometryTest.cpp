/*
 * Checks how objects in a world turn into coloured triangles: which colour an object gets, whether
 * its collider or its renderer supplies the shape, and on which layer the result lands. The tests
 * build objects through the fixture, collect the world into the geometry, then read back vertices,
 * indices and primitive counts. Collecting again starts over, so a test can change one thing and
 * compare. Index counts tell shapes apart, since a box gives 36 and a sphere more.
 */
#include "engine/core/World.h"
#include "engine/fx/Outline.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using render::SceneGeometry;

class SceneGeometryTest : public ::testing::Test {
protected:
    SceneGeometryTest() {
        world.AddSystem<PhysicsWorld>(world);
        world.CreateScene("Test");
    }
    SceneObject& Object(const std::string& name, int layer = 0, SceneObject* parent = nullptr) {
        SceneObject& o = world.CreateObject(name, parent);
        o.SetLayer(layer);
        return o;
    }
    // The colours present on a layer.
    std::vector<Color> ColorsOn(int layer) const {
        // An empty layer gives an empty list, so callers check that the layer has triangles before
        // they take front().
        std::vector<Color> out;
        for (const auto& v : geometry.Layer(layer).vertices) {
            const Color c = render::UnpackColor(v.color);
            // Compares only with the last colour kept, so a run shrinks to one entry but a colour
            // that returns is listed again: red, red, blue, red gives red, blue, red.
            if (out.empty() || !(out.back() == c)) out.push_back(c);
        }
        return out;
    }
    World world;
    SceneGeometry geometry;
    render::CharacterPalette palette;
};

// The tolerance lets a colour that was packed into a vertex and unpacked again still match its
// source; alpha counts too.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f && std::abs(a.a - b.a) < 0.01f;
}

TEST_F(SceneGeometryTest, CharactersReadApartByTagLayerAndName) {
    SceneObject& player = Object("Officer");
    player.SetTag("Player");
    SceneObject& arm = Object("Arm", 0, &player);  // a part of a character takes its colour
    SceneObject& bandit = Object("Enemy_01", 17);
    // Shares layer 17 with the plain bandit, so the name has to win over the layer here.
    SceneObject& shield = Object("ShieldBandit", 17);
    SceneObject& hostage = Object("Ragdoll", 18);
    // Layer 0 is the crate's layer too, so only the name can make this one a hostage.
    SceneObject& named = Object("Hostage_Girl", 0);
    SceneObject& crate = Object("Crate", 0);
    SceneObject& wall = Object("Wall", 9);
    struct Case {
        const SceneObject* object;
        Color expected;
    };
    const std::vector<Case> cases = {{&player, palette.player}, {&arm, palette.player},
                                     {&bandit, palette.bandit}, {&shield, palette.shieldBandit},
                                     {&hostage, palette.hostage}, {&named, palette.hostage},
                                     {&crate, render::LayerColor(0)}, {&wall, render::LayerColor(9)}};
    for (const Case& c : cases) EXPECT_TRUE(Near(render::ColorForObject(*c.object, palette), c.expected)) << c.object->Name();
    // the four kinds and the scenery are five different colours
    const std::vector<Color> kinds = {palette.player, palette.bandit, palette.shieldBandit, palette.hostage, render::LayerColor(0)};
    // Starting j at i + 1 compares each pair once and skips a colour against itself: five kinds
    // give ten pairs.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t j = i + 1; j < kinds.size(); ++j) EXPECT_FALSE(Near(kinds[i], kinds[j])) << i << " vs " << j;
}

TEST_F(SceneGeometryTest, CollidersBecomeTrianglesOnTheirLayerWhereTheyStand) {
    SceneObject& crate = Object("Crate", 3);
    crate.GetTransform().SetPosition({10, 0, 0});
    crate.GetTransform().SetLocalScale({2, 2, 2});
    auto* box = crate.AddComponent<BoxCollider>();
    box->SetSize({1, 2, 3});
    box->SetCenter({0, 1, 0});
    Object("Zone").AddComponent<SphereCollider>()->SetIsTrigger(true);                 // a volume: not drawn
    Object("Off").AddComponent<SphereCollider>()->SetEnabled(false);                    // disabled
    SceneObject& hidden = Object("Hidden");
    hidden.AddComponent<SphereCollider>();
    hidden.SetActive(false);                                                             // inactive
    SceneObject& bandit = Object("Bandit", 17);
    bandit.AddComponent<CapsuleCollider>();

    geometry.Collect(world);
    // The crate and the bandit; the trigger, the disabled collider and the inactive object add
    // nothing.
    EXPECT_EQ(geometry.PrimitiveCount(), 2u);
    const auto& crateVertices = geometry.Layer(3).vertices;
    ASSERT_EQ(geometry.Layer(3).indices.size(), 36u);
    // Both bounds start beyond the crate's vertices on the wrong side, so the first vertex
    // replaces them.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : crateVertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    // centre (0, 1, 0) and size (1, 2, 3), both scaled by 2, at x = 10
    EXPECT_NEAR(lo.x, 9.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 11.0f, 1e-4f);
    // Height 2 scaled by 2 is 4, and the centre at 1 scales to 2, so y runs from 2 - 2 = 0 to 2 +
    // 2 = 4. An unscaled centre would give -1 to 3.
    EXPECT_NEAR(lo.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hi.y, 4.0f, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, 6.0f, 1e-4f);
    ASSERT_FALSE(geometry.Layer(17).indices.empty());
    EXPECT_TRUE(Near(ColorsOn(17).front(), palette.bandit));
    // The three skipped objects all sit on layer 0, so an empty layer shows that they left no
    // triangles behind.
    EXPECT_TRUE(geometry.Layer(0).indices.empty());

    render::SceneGeometryOptions withTriggers;
    withTriggers.drawTriggers = true;
    geometry.Collect(world, withTriggers);
    // The two from before plus the trigger sphere. Five would mean the second collection added to
    // the first; four or more from one pass would mean disabled or inactive objects got in.
    EXPECT_EQ(geometry.PrimitiveCount(), 3u);
}

TEST_F(SceneGeometryTest, AMeshRendererReplacesTheCollidersLookAndTakesItsParameters) {
    SceneObject& prop = Object("Prop");
    prop.AddComponent<BoxCollider>();
    auto* renderer = prop.AddComponent<MeshRenderer>();
    renderer->SetMesh(MeshShape::Sphere);
    renderer->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    geometry.Collect(world);
    // One, not two: the renderer takes the collider's place.
    EXPECT_EQ(geometry.PrimitiveCount(), 1u);
    EXPECT_GT(geometry.Layer(0).indices.size(), 36u);  // the sphere, not the box
    EXPECT_TRUE(Near(ColorsOn(0).front(), renderer->GetColor()));

    struct Case {
        const char* name;
        float value;
        Color expected;
    };
    const Color c{0.2f, 0.4f, 0.6f, 1.0f};
    // The weighted grey of the base colour: 0.06 + 0.236 + 0.066 = 0.362.
    const float grey = 0.3f * 0.2f + 0.59f * 0.4f + 0.11f * 0.6f;
    // An override of 0.5 goes halfway to white, so red becomes 0.2 + 0.8 * 0.5 = 0.6. Saturation 0
    // gives the grey and 1 leaves the colour as it was.
    const std::vector<Case> cases = {{"_OverrideAlbedo", 1.0f, {1, 1, 1, 1}},
                                     {"_OverrideAlbedo", 0.5f, {0.6f, 0.7f, 0.8f, 1}},
                                     {"_Saturation", 0.0f, {grey, grey, grey, 1}},
                                     {"_Saturation", 1.0f, c}};
    for (const Case& k : cases) {
        // Drops the previous case's parameter so that effects don't pile up; the colour from
        // SetColor stays and is the base for each case.
        renderer->ClearParameters();
        renderer->SetFloat(k.name, k.value);
        EXPECT_TRUE(Near(renderer->DrawColor(), k.expected)) << k.name << " " << k.value;
    }
    renderer->ClearParameters();
    renderer->SetColorParameter("_Color", {1, 0, 0, 1});
    EXPECT_TRUE(Near(renderer->DrawColor(), {1, 0, 0, 1}));

    renderer->SetEnabled(false);  // a hidden renderer gives the collider its look back
    geometry.Collect(world);
    EXPECT_EQ(geometry.Layer(0).indices.size(), 36u);
}

TEST_F(SceneGeometryTest, ARendererOnTheOutlineLayerDrawsThereWithItsOutlineColourAndKeepsItsObjectsLayer) {
    SceneObject& part = Object("Spine", render::CharacterPalette::kBanditLayer);
    part.AddComponent<BoxCollider>();
    auto* renderer = part.AddComponent<MeshRenderer>();
    renderer->SetColorParameter(kOutlineColorProperty, {0.0f, 1.0f, 0.0f, 1.0f});
    geometry.Collect(world);
    EXPECT_FALSE(geometry.Layer(render::CharacterPalette::kBanditLayer).indices.empty());
    EXPECT_TRUE(geometry.OutlineLayer(render::CharacterPalette::kBanditLayer).indices.empty());
    // Taken before the layer switch, with the same arguments as the later call, so the render
    // layer is the only thing that differs.
    const auto unselected = render::SignatureOf(part, std::nullopt, {});

    renderer->SetRenderLayer(kOutlineLayer);
    geometry.Collect(world);
    EXPECT_EQ(part.Layer(), render::CharacterPalette::kBanditLayer) << "physics and rays still see the bandit layer";
    EXPECT_TRUE(geometry.Layer(render::CharacterPalette::kBanditLayer).indices.empty());
    EXPECT_FALSE(geometry.Layer(kOutlineLayer).indices.empty());
    // Stops the test before front() could read an empty list. The hull switch is still on here, so
    // leaving early changes nothing for other tests.
    ASSERT_FALSE(geometry.OutlineLayer(kOutlineLayer).vertices.empty());
    EXPECT_TRUE(Near(render::UnpackColor(geometry.OutlineLayer(kOutlineLayer).vertices.front().color), {0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_NE(render::SignatureOf(part, std::nullopt, {}), unselected) << "the scene cache sees the switch";

    // The switch belongs to the class, not to this world, and the fixture doesn't reset it, so it
    // has to be turned on again below or later tests in the same process would lose their
    // outlines.
    Outline::SetHullOutlineEnabled(false);
    geometry.Collect(world);
    EXPECT_TRUE(geometry.OutlineLayer(kOutlineLayer).indices.empty()) << "the debug switch hides it";
    Outline::SetHullOutlineEnabled(true);
}

}  // namespace
