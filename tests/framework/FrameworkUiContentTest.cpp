/*
 * Builds scene objects from JSON through the object builder and reads the finished components
 * back. The first test covers a whole screen: enums given by name, colours, a delay and references
 * by id. The second checks that a bad enum name is refused with the field and file it came from.
 * Both need the engine's and the framework's UI types registered before anything is loaded.
 */
#include "framework/ButtonClickPop.h"
#include "framework/ButtonTransitionResponse.h"
#include "framework/InternetReachabilityService.h"
#include "framework/RegisterFrameworkUiTypes.h"
#include "framework/TextFadeAndBlinkEffect.h"
#include "framework/UIPanel.h"

#include "engine/assets/ObjectBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/ContentError.h"
#include "engine/ui/RegisterUiTypes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace KorvaKit {
namespace {

// Content names the framework's UI types, their enums by name and their references by id.
class FrameworkUiContentTest : public ::testing::Test {
protected:
    // Runs before each test, so both registrations are repeated when the tests share a process.
    void SetUp() override {
        engine::RegisterUiTypes();
        RegisterFrameworkUiTypes();
    }
    // built is set inside the Commit callback, so it is valid only once Commit has returned. The
    // path is a label for error messages, since the JSON is handed in directly. The world owns the
    // object returned.
    engine::SceneObject& Load(const engine::Json& object) {
        engine::ObjectBuilder builder(world, "templates/Test.json");
        engine::SceneObject* built = nullptr;
        builder.Commit([&] { built = &builder.Build(object, nullptr, nullptr); });
        return *built;
    }
    engine::World world;
};

TEST_F(FrameworkUiContentTest, ScreensAndServicesLoadFromContent) {
    // The panel names "canvas" and "content" before either is defined, so ids can be resolved only
    // after the children are built. "content" is also used by components on that very object, and
    // one id serves fields of different types, each finding its own component there.
    const engine::Json shopTemplate = engine::Json::parse(R"({
      "name": "Shop",
      "components": [
        { "$type": "UIPanel", "m_Canvas": "canvas", "m_Panel": "content", "m_UseSlideAnimation": true,
          "m_SlideInDirection": "Right", "m_SlideOutDirection": "Bottom", "m_ShowDelay": 0.5 },
        { "$type": "InternetReachabilityService", "m_ServiceUrl": "https://service.example" }
      ],
      "children": [
        { "id": "canvas", "name": "Canvas", "components": [ { "$type": "Canvas" }, { "$type": "RectTransform" } ],
          "children": [
            { "id": "content", "name": "Content",
              "components": [ { "$type": "RectTransform" }, { "$type": "CanvasGroup" },
                              { "$type": "KorvaButton" },
                              { "$type": "ButtonClickPop", "m_RootRect": "content", "m_Button": "content" },
                              { "$type": "Text" },
                              { "$type": "TextFadeAndBlinkEffect", "m_Text": "content", "m_FadeInEase": "OutBack" },
                              { "$type": "ButtonTransitionResponse", "m_Button": "content", "m_TargetType": "Text",
                                "m_ColorTint": true, "m_ColorBlock": { "m_PressedColor": "#FF0000" } } ] } ] }
      ]
    })");
    engine::SceneObject& shop = Load(shopTemplate);
    auto* panel = shop.GetComponent<UI::UIPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_SlideInDirection, UI::UIPanel::SlideDirection::Right);
    EXPECT_EQ(panel->m_SlideOutDirection, UI::UIPanel::SlideDirection::Bottom);
    ASSERT_NE(panel->PanelRect(), nullptr) << "references resolve before the set-up runs";
    EXPECT_FALSE(panel->IsVisible()) << "created hidden";
    // ProbeUrl adds "/runtime" to the authored address.
    EXPECT_EQ(shop.GetComponent<Utilities::InternetReachabilityService>()->ProbeUrl(), "https://service.example/runtime");

    // Looked up by name, not by id, and found two levels below the shop.
    engine::SceneObject* content = shop.FindInDescendants("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetComponent<UI::TextFadeAndBlinkEffect>()->m_FadeInEase, engine::Ease::OutBack);
    auto* response = content->GetComponent<UI::ButtonTransitionResponse>();
    EXPECT_EQ(response->m_TargetType, UI::ButtonTransitionResponse::TargetType::Text);
    // Six hex digits carry no alpha, so the colour comes out opaque.
    EXPECT_EQ(response->m_ColorBlock.m_PressedColor, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_NE(content->GetComponent<UI::ButtonClickPop>()->m_Button.Get(), nullptr);
}

TEST_F(FrameworkUiContentTest, AnUnknownDirectionNamesTheField) {
    const engine::Json brokenPanel = engine::Json::parse(R"({
      "name": "Broken", "components": [ { "$type": "UIPanel", "m_SlideInDirection": "Sideways" } ] })");
    // A catch block instead of EXPECT_THROW, because the error's contents are checked too. FAIL
    // ends the test if nothing is thrown, and an exception of another type is not caught here and
    // fails it as well.
    try {
        Load(brokenPanel);
        FAIL() << "an unknown direction must not load";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.Field(), "m_SlideInDirection");
        EXPECT_EQ(error.File(), "templates/Test.json");
    }
}

}  // namespace
}  // namespace KorvaKit
