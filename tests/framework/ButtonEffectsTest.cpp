/*
 * Puts a button and the effects around it into a simulated world, drives them with pointer calls
 * and frames, and reads the result off the image, the scale or the text. The fixtures share one
 * world and one pointer event, and Run moves time on in steps of 0.01 s, so a frame count reads as
 * hundredths of a second. Effects that take their settings at set-up are added between BeginBatch
 * and EndBatch, so their fields are in place before they start. Button events arrive within the
 * pointer call itself, while pops and blinks need frames to show.
 */
#include "framework/ButtonClickPop.h"
#include "framework/ButtonClickPopData.h"
#include "framework/ButtonTransitionResponse.h"
#include "framework/KorvaButton.h"
#include "framework/TextFadeAndBlinkEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaKit::UI {
namespace {

using State = KorvaButton::SelectionState;
using engine::Vec3;

class ButtonEffectsTest : public ::testing::Test {
protected:
    // A button with an image it tints itself.
    KorvaButton& MakeButton() {
        engine::SceneObject& object = world.CreateObject("Button");
        object.AddComponent<engine::RectTransform>();
        object.AddComponent<engine::Image>();
        return *object.AddComponent<KorvaButton>();
    }
    // dt is unscaled time: ten default frames are 0.1 s for the click pop, but no time at all for
    // the blink while the time scale is 0.
    void Run(int frames, double dt = 0.01) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
    engine::World world;
    engine::PointerEventData pointer;
};

// No frame runs here, so each event has to be raised inside the call that causes it. The whole
// sequence is compared, so a state announced twice or left out fails as well.
TEST_F(ButtonEffectsTest, KorvaButtonAnnouncesEveryStateAfterItsOwnTransition) {
    KorvaButton& button = MakeButton();
    auto* image = button.GetObject().GetComponent<engine::Image>();
    std::vector<State> seen;
    engine::Subscription sub = button.OnStateTransition.Subscribe([&](State s) {
        seen.push_back(s);
        EXPECT_EQ(button.CurrentSelectionState(), s);
        // The cast works by number, so the two state enums have to keep the same values in the
        // same order.
        EXPECT_EQ(image->Tint(), button.Colors().For(static_cast<engine::SelectionState>(s)))
            << "the engine's tint is applied before the event";
    });
    button.OnPointerEnter(pointer);
    button.OnPointerDown(pointer);
    // Releasing with the pointer still over the button goes back to Highlighted; only the exit
    // leads to Normal.
    button.OnPointerUp(pointer);
    button.OnPointerExit(pointer);
    button.SetInteractable(false);
    button.SetInteractable(true);
    EXPECT_EQ(seen, (std::vector<State>{State::Highlighted, State::Pressed, State::Highlighted, State::Normal,
                                        State::Disabled, State::Normal}));
}

TEST_F(ButtonEffectsTest, TransitionResponseStylesAtOnceWhenEnabledAndFollowsTheButton) {
    KorvaButton& button = MakeButton();
    // Disabled before the response exists, so no later transition can style the icon: the first
    // two checks pass only if the response reads the button's current state when it starts.
    button.SetInteractable(false);

    // Without the batch the response could start before its button and sprites are assigned.
    world.BeginBatch();
    engine::SceneObject& icon = world.CreateObject("Icon");
    auto* image = icon.AddComponent<engine::Image>();
    auto* response = icon.AddComponent<ButtonTransitionResponse>();
    response->m_Button.Reset(&button);
    response->m_SpriteSwap = true;
    response->m_SpriteState.m_DisabledSprite = "icon_off";
    response->m_SpriteState.m_PressedSprite = "icon_down";
    response->m_ColorTint = true;
    response->m_ColorBlock.m_DisabledColor = engine::Color{0.2f, 0.2f, 0.2f, 0.5f};
    response->m_ColorBlock.m_PressedColor = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    response->m_ColorBlock.m_ColorMultiplier = 5.0f;  // ignored: colours apply as they stand
    world.EndBatch();
    EXPECT_EQ(image->OverrideSprite(), "icon_off");
    EXPECT_EQ(image->GetColor(), (engine::Color{0.2f, 0.2f, 0.2f, 0.5f}));

    button.SetInteractable(true);
    button.OnPointerEnter(pointer);
    button.OnPointerDown(pointer);
    EXPECT_EQ(image->OverrideSprite(), "icon_down");
    EXPECT_EQ(image->GetColor(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    button.OnPointerUp(pointer);
    // The override is cleared for a state without a sprite; keeping icon_down would leave the icon
    // looking pressed.
    EXPECT_EQ(image->OverrideSprite(), "") << "highlighted has no sprite in this set";

    response->SetEnabled(false);
    // The same press gave icon_down while the response was enabled.
    button.OnPointerDown(pointer);
    EXPECT_EQ(image->OverrideSprite(), "") << "a disabled response stops following";
    response->ApplyState(static_cast<State>(9));  // out of range: logged, nothing changes
    EXPECT_EQ(image->OverrideSprite(), "");
}

class ButtonClickPopTest : public ButtonEffectsTest {
protected:
    // Rect, button and pop sit on one object, and the pointers are borrowed from the world that
    // owns them. With the time scale at 0, a pop that ran on scaled time would never move, so each
    // scale check covers that too.
    void SetUp() override {
        world.BeginBatch();
        engine::SceneObject& object = world.CreateObject("Pop");
        rect = object.AddComponent<engine::RectTransform>();
        button = object.AddComponent<KorvaButton>();
        clickPop = object.AddComponent<ButtonClickPop>();
        clickPop->UseOwnObject();
        world.EndBatch();
        world.GetTime().SetTimeScale(0.0f);  // the pop runs on unscaled time
    }
    float Scale() const { return rect->LocalScale().x; }

    engine::RectTransform* rect = nullptr;
    KorvaButton* button = nullptr;
    ButtonClickPop* clickPop = nullptr;
};

// The press goes from 1 to 0.9 in 0.1 s, so five frames give 1 - 0.1 * 0.05 / 0.1 = 0.95. For the
// release only the end value is checked, not the path.
TEST_F(ButtonClickPopTest, DefaultPopShrinksLinearlyAndSpringsBack) {
    clickPop->OnPointerDown(pointer);
    Run(5);
    EXPECT_NEAR(Scale(), 0.95f, 1e-4f);
    Run(5);
    EXPECT_NEAR(Scale(), 0.9f, 1e-5f);
    clickPop->OnPointerUp(pointer);
    Run(10);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
}

TEST_F(ButtonClickPopTest, AQuickReleaseStopsThePressAndEndsAtRest) {
    // The test keeps ownership and hands over just the address, so the data has to last until the
    // final Run.
    auto data = std::make_unique<ButtonClickPopData>();
    data->DownData.Duration = 0.2f;
    data->UpData.Duration = 0.02f;
    clickPop->m_ButtonPopData.Reset(data.get());
    clickPop->OnPointerDown(pointer);
    Run(3);
    clickPop->OnPointerUp(pointer);
    // The release comes 0.03 s into a press of 0.2 s and takes 0.02 s itself. Thirty frames reach
    // past the moment the press would have ended, so a press left running would have pulled the
    // scale down again.
    Run(30);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
}

TEST_F(ButtonClickPopTest, NotInteractablePopsUnlessTold) {
    button->SetInteractable(false);
    clickPop->OnPointerDown(pointer);
    Run(10);
    EXPECT_NEAR(Scale(), 0.9f, 1e-5f);
    clickPop->OnPointerUp(pointer);
    // Back to rest before the flag is set, or the last check could read what the first pop left
    // behind.
    Run(10);
    clickPop->m_DisableWhenNotInteractable = true;
    clickPop->OnPointerDown(pointer);
    Run(10);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
}

class BlinkTest : public ButtonEffectsTest {
protected:
    // The text is assigned inside the batch because the effect hides it as soon as it starts: the
    // first test reads alpha 0 before any frame has run.
    TextFadeAndBlinkEffect& MakeBlink() {
        world.BeginBatch();
        engine::SceneObject& object = world.CreateObject("Prompt");
        text = object.AddComponent<engine::Text>();
        blink = object.AddComponent<TextFadeAndBlinkEffect>();
        blink->m_Text.Reset(text);
        world.EndBatch();
        return *blink;
    }
    engine::Text* text = nullptr;
    TextFadeAndBlinkEffect* blink = nullptr;
};

// One loop is 0.5 s in and 0.5 s out. After 100 frames it starts over, so 25 more are halfway
// through the second fade-in, at 0.5.
TEST_F(BlinkTest, StartsInvisiblePulsesOnScaledTimeAndStopsWhenDisabled) {
    MakeBlink();
    EXPECT_EQ(text->Alpha(), 0.0f);
    Run(50);  // 0.5 s: faded in
    EXPECT_NEAR(text->Alpha(), 1.0f, 1e-4f);
    Run(50);
    EXPECT_NEAR(text->Alpha(), 0.0f, 1e-4f);
    Run(25);
    EXPECT_NEAR(text->Alpha(), 0.5f, 1e-3f) << "the next loop starts from the beginning";

    // Alpha is 0.5 at this point, so the exact 0 below shows that enabling again hides the text at
    // once and that scaled time then holds it there. A sequence left over from the first start
    // would make the active count 2.
    world.GetTime().SetTimeScale(0.0f);
    blink->SetEnabled(false);
    blink->SetEnabled(true);
    Run(20);
    EXPECT_EQ(text->Alpha(), 0.0f) << "paused: it stays invisible";
    EXPECT_EQ(world.Tweens().TotalActive(), 1) << "re-enabling replaces the sequence";

    blink->SetEnabled(false);
    EXPECT_FALSE(blink->IsBlinking());
}

// The object goes 0.1 s into the fade-in, with the sequence still running. Afterwards text and
// blink point to destroyed components, so only the tween count is read.
TEST_F(BlinkTest, DiesWithItsObject) {
    MakeBlink();
    Run(10);
    world.Destroy(blink->GetObject());
    Run(10);  // under the sanitizers: nothing writes to the freed text
    EXPECT_EQ(world.Tweens().TotalActive(), 0);
}

}  // namespace
}  // namespace KorvaKit::UI
