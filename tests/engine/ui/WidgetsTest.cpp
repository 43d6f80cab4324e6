#include "UiTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace {

using engine::SelectionState;
using engine::Vec2;

class WidgetsTest : public dorvane_test::UiTestScene {};

TEST_F(WidgetsTest, SliderClampsRoundsAndNotifiesOnlyWhenAsked) {
    auto& rect = Element("Slider", {0, 0}, {200, 20});
    rect.GetObject().AddComponent<engine::Image>();  // the track takes the hits
    auto* slider = rect.GetObject().AddComponent<engine::Slider>();
    auto& fill = Element("Fill", {0, 0}, {0, 0}, &rect.GetObject(), {0, 0}, {1, 1});
    slider->SetFillRect(&fill);
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    std::vector<float> heard;
    slider->OnValueChanged.AddListener([&heard](float v) { heard.push_back(v); });

    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f);
    slider->SetValue(20);  // unchanged: no event
    slider->SetValueWithoutNotify(12.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.25f);
    slider->SetWholeNumbers(true);  // re-rounds the value, and says so
    EXPECT_FLOAT_EQ(slider->Value(), 13.0f);
    slider->SetMaxValue(11);
    EXPECT_FLOAT_EQ(slider->Value(), 11.0f);
    EXPECT_EQ(heard, (std::vector<float>{20.0f, 13.0f, 11.0f}));

    // A press sets the value from the pointer's place along the slider, a drag past the end clamps.
    slider->SetMaxValue(30);
    Pointer({450, 300}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 25.0f);
    Pointer({250, 300}, true);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
}

TEST_F(WidgetsTest, SelectionStatesFollowPointerAndGroups) {
    auto& rect = Element("Button", {0, 0}, {100, 40});
    rect.GetObject().AddComponent<engine::Image>();
    auto* button = rect.GetObject().AddComponent<engine::Button>();
    std::vector<SelectionState> states;
    auto subscription = button->OnSelectionStateChanged.Subscribe([&states](SelectionState s) { states.push_back(s); });

    Pointer({400, 300}, false, 0, true);  // hover
    Pointer({400, 300}, true, 0, true);
    Pointer({400, 300}, false, 0, true);
    Pointer({10, 10}, false, 0, true);    // leaves: stays selected
    Pointer({10, 10}, true, 0, true);     // a press elsewhere clears the selection
    auto* group = canvasObject->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    Frame();  // the frame's pass notices group changes
    EXPECT_EQ(states, (std::vector<SelectionState>{SelectionState::Highlighted, SelectionState::Pressed,
                                                   SelectionState::Selected, SelectionState::Normal,
                                                   SelectionState::Disabled}));
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    // The default transition tints the target graphic with the state's colour.
    EXPECT_EQ(button->TargetGraphic()->Tint(), button->Colors().m_DisabledColor);
}

TEST_F(WidgetsTest, TogglesInAGroupKeepExactlyOneOn) {
    auto& groupRect = Element("Tabs", {0, 0}, {300, 50});
    auto* group = groupRect.GetObject().AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::pair<int, bool>> heard;
    for (int i = 0; i < 3; ++i) {
        auto& r = Element("Tab", {-100.0f + 100.0f * static_cast<float>(i), 0}, {100, 50}, &groupRect.GetObject());
        r.GetObject().AddComponent<engine::Image>();
        auto* t = r.GetObject().AddComponent<engine::Toggle>();
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->OnValueChanged.AddListener([&heard, i](bool on) { heard.emplace_back(i, on); });
        toggles.push_back(t);
    }
    Tap({500, 300});  // the third tab
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    Tap({500, 300});  // clicking the one that is on does not switch it off
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[2]->IsOn());
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(WidgetsTest, ScrollRectDragsContentThenCoastsAndClamps) {
    auto& viewport = Element("Viewport", {0, 0}, {200, 200});
    viewport.GetObject().AddComponent<engine::Image>();
    auto* scroll = viewport.GetObject().AddComponent<engine::ScrollRect>();
    auto& content = Element("Content", {0, 0}, {0, 1000}, &viewport.GetObject(), {0, 1}, {1, 1}, {0.5f, 1});
    scroll->SetContent(&content);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollMovement::Clamped);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // at the top

    // Drag up by 100 pixels over a few frames, then let go while moving.
    Vec2 at{400, 300};
    Pointer(at, true);
    for (int i = 0; i < 5; ++i) {
        at.y += 20;
        Pointer(at, true);
        Frame();
    }
    EXPECT_NEAR(content.AnchoredPosition().y, 100.0f, 1e-3f);
    Pointer(at, false);
    ui->ProcessPointers({});
    const float released = content.AnchoredPosition().y;
    Frame();
    EXPECT_GT(content.AnchoredPosition().y, released);  // inertia keeps it going
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));
    EXPECT_LE(content.AnchoredPosition().y, 800.0f + 1e-3f);  // clamped at the bottom end

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content.AnchoredPosition().y, 400.0f, 1e-3f);
}

}  // namespace
