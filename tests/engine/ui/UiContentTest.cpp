#include "UiTestScene.h"

#include "engine/reflect/LoadContext.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUiTypes.h"

namespace {

using engine::Json;

class UiContentTest : public dorvane_test::UiTestScene {
protected:
    UiContentTest() { engine::RegisterUiTypes(); }
    // Reads a component of a registered type from JSON onto a new element.
    engine::Component* Load(const char* type, const char* json) {
        const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(type);
        EXPECT_NE(info, nullptr) << type;
        auto object = info->Create();
        engine::LoadContext ctx("hud.scene.json", nullptr);
        ctx.PushPath("Hud/Element");
        info->ReadFields(object.get(), Json::parse(json), ctx);
        auto& rect = Element("Element", {0, 0}, {100, 100});
        return rect.GetObject().AddComponent(std::unique_ptr<engine::Component>(static_cast<engine::Component*>(object.release())));
    }
};

TEST_F(UiContentTest, ComponentsAndEnumsLoadByName) {
    auto* image = dynamic_cast<engine::Image*>(Load("Image", R"({"m_Sprite": "cooldown", "m_Color": "#FF000080",
        "m_FillMethod": "Radial360", "m_FillOrigin": 2, "m_FillAmount": 0.25, "m_Material": "RadialMask"})"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFillMethod(), engine::FillMethod::Radial360);
    EXPECT_NEAR(image->GetColor().a, 128.0f / 255.0f, 1e-4f);
    // A radial fill takes hits only where it shows: a quarter from the top, clockwise.
    EXPECT_TRUE(ui->RaycastTop({420, 340}).object);   // upper right of the centre
    EXPECT_FALSE(ui->RaycastTop({380, 340}).object);  // upper left: not filled
    // Images naming one material share it; a copy given to one image leaves the others alone.
    auto& other = Element("Other", {0, 0}, {10, 10});
    auto* second = other.GetObject().AddComponent<engine::Image>();
    EXPECT_EQ(second->GetMaterial(), nullptr);
    auto* third = dynamic_cast<engine::Image*>(Load("Image", R"({"m_Material": "RadialMask"})"));
    EXPECT_EQ(third->GetMaterial(), image->GetMaterial());
    auto copy = image->GetMaterial()->Clone();
    copy->SetFloat("_Radius", 0.5f);
    image->SetMaterial(copy);
    EXPECT_FLOAT_EQ(image->GetMaterial()->GetFloat("_Radius"), 0.5f);
    EXPECT_FALSE(third->GetMaterial()->HasFloat("_Radius"));


    auto* canvasLoaded = Load("Canvas", R"({"m_RenderMode": "WorldSpace", "m_SortOrder": 3})");
    EXPECT_EQ(static_cast<engine::Canvas*>(canvasLoaded)->GetRenderMode(), engine::RenderMode::WorldSpace);
}

TEST_F(UiContentTest, BadValuesNameTheFileObjectAndField) {
    try {
        Load("Image", R"({"m_FillMethod": "Spiral"})");
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.File(), "hud.scene.json");
        EXPECT_EQ(e.ObjectPath(), "Hud/Element");
        EXPECT_EQ(e.Field(), "m_FillMethod");
    }
}

TEST_F(UiContentTest, WorldSpaceCanvasesTakeHitsThroughTheRayProvider) {
    engine::SceneObject& sign = world.CreateObject("Sign");
    sign.GetTransform().SetPosition({0, 0, 10});
    sign.AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    sign.AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    engine::SceneObject& panel = world.CreateObject("Panel", &sign);
    panel.AddComponent<engine::RectTransform>()->SetSizeDelta({50, 50});
    panel.AddComponent<engine::Image>();
    const engine::Vec2 centre{400, 300};
    EXPECT_TRUE(ui->RaycastAll(centre).empty());  // no camera to cast from yet
    // A camera at the origin looking along +z, one world unit per pixel around the screen centre.
    ui->SetScreenRayProvider([](const engine::Canvas&, engine::Vec2 p) {
        return std::optional<engine::UiRay>(engine::UiRay{{p.x - 400.0f, p.y - 300.0f, 0.0f}, {0, 0, 1}});
    });
    auto hits = ui->RaycastAll(centre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, &panel);
    EXPECT_NEAR(hits[0].distance, 10.0f, 1e-4f);
    EXPECT_TRUE(ui->RaycastAll({450, 300}).empty());
}

}  // namespace
