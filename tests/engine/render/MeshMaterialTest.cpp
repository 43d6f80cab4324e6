// Materials per renderer: renderers share a material asset, and what is set on one renderer (a skin's
// tint, a hit flash) is that renderer's own instance: the others and the shared asset stay as they were.
#include "engine/core/World.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/MeshMaterial.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(MaterialPropertyTest, NamesInternToOneIdAndTheEngineNamesAreFixed) {
    EXPECT_EQ(PropertyId::Of("_Color"), MaterialProperties::Color);
    EXPECT_EQ(PropertyId::Of("_OverrideAlbedo"), MaterialProperties::OverrideAlbedo);
    EXPECT_EQ(PropertyId::Of("_Saturation"), MaterialProperties::Saturation);
    EXPECT_EQ(PropertyId::Of("_MainTex"), MaterialProperties::MainTexture);
    const PropertyId glow = PropertyId::Of("_Glow");
    EXPECT_EQ(PropertyId::Of(std::string("_Gl") + "ow"), glow);
    EXPECT_NE(PropertyId::Of("_Glow2"), glow);
    EXPECT_EQ(glow.Name(), "_Glow");
}

TEST(MeshMaterialTest, RenderersShareTheAssetAndKeepTheirOwnValues) {
    World world;
    world.CreateScene("Test");
    MeshMaterial material;
    material.m_Color = {0.0f, 0.0f, 1.0f, 1.0f};
    material.m_Texture = "textures/crate.png";
    material.m_Floats = {{"_Saturation", 0.5f}, {"_Wear", 0.25f}};
    auto* a = world.CreateObject("A").AddComponent<MeshRenderer>();
    auto* b = world.CreateObject("B").AddComponent<MeshRenderer>();
    auto* plain = world.CreateObject("Plain").AddComponent<MeshRenderer>();
    a->SetSharedMaterial(&material);
    b->SetSharedMaterial(&material);

    // Both read the shared values: colour (half saturated), texture and the authored float.
    const Color shared = a->DrawColor();
    EXPECT_EQ(b->DrawColor(), shared);
    EXPECT_LT(shared.b, 1.0f);
    EXPECT_GT(shared.r, 0.0f);
    EXPECT_EQ(a->Texture(), "textures/crate.png");
    EXPECT_FLOAT_EQ(b->GetFloat("_Wear"), 0.25f);
    EXPECT_EQ(plain->DrawColor(), plain->GetColor());  // no material: the renderer's own colour
    EXPECT_EQ(plain->Texture(), "");

    // A hit flash and a skin on A only.
    a->SetFloat(MaterialProperties::OverrideAlbedo, 1.0f);
    a->SetTexture("textures/skin_gold.png");
    a->SetColorParameter("_Tint", Color{1, 0, 0, 1});
    EXPECT_EQ(a->DrawColor(), Color::White());
    EXPECT_EQ(a->Texture(), "textures/skin_gold.png");
    EXPECT_EQ(b->DrawColor(), shared);
    EXPECT_EQ(b->Texture(), "textures/crate.png");
    EXPECT_EQ(b->GetColorParameter(PropertyId::Of("_Tint"), Color::White()), Color::White());
    EXPECT_EQ(material.Values().FindFloat(MaterialProperties::OverrideAlbedo), nullptr);

    // Cleared, A reads the shared material again.
    a->ClearParameters();
    EXPECT_EQ(a->DrawColor(), shared);
    EXPECT_EQ(a->Texture(), "textures/crate.png");
}

}  // namespace
