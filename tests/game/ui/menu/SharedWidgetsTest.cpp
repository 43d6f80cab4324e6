// The shine sweep, the blinking outline, the rectangle animation and the click report.
#include "MenuTestSupport.h"

#include "engine/device/RecordingAnalytics.h"
#include "engine/fx/Outline.h"
#include "engine/ui/PointerEvents.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/menu/ButtonShineEffect.h"
#include "game/ui/menu/OutlinableHandler.h"
#include "game/ui/menu/PointerClickAnalytics.h"
#include "game/ui/menu/SimpleUIAnimation.h"

namespace {

using Dorvane::ButtonShineEffect;
using Dorvane::OutlinableHandler;

// Checks four small menu widgets, a shine sweep, a blinking outline, a rectangle animation and a
// click report, by stepping the harness clock to moments just before and just after a change is
// due. MakeShine hands out a wired effect on an inactive button, so a test decides when it is
// enabled. OutlineBlink extends the same fixture with an outline and its handler. Several step
// lengths add up within a test, so altering one shifts the moments checked after it.
class SharedWidgets : public menu_test::MenuWorld {
protected:
    ButtonShineEffect& MakeShine(bool playOnStart, float delay) {
        engine::SceneObject& button = Make("Start Button");
        // The button is switched off before the effect is added, so the fields are complete by the
        // time a test enables it and the start settings are read.
        button.SetActive(false);
        engine::Image& shine = MakeImage("Shine", &button);
        auto* effect = button.AddComponent<ButtonShineEffect>();
        effect->m_ShineImage.Reset(&shine);
        effect->m_PlayOnStart = playOnStart;
        effect->m_InitialDelay = delay;
        // A sweep of 0.5 s and a rest of 0.5 s make a cycle of 1 s, which the step lengths in the
        // tests rely on.
        effect->m_ShineDuration = 0.5f;
        effect->m_ShineInterval = 0.5f;
        effect->m_StartPos = {-100.0f, 0.0f};
        effect->m_EndPos = {100.0f, 0.0f};
        effect->m_OpacityStart = 1.0f;
        effect->m_OpacityEnd = 0.0f;
        return *effect;
    }
    engine::Image& ShineOf(ButtonShineEffect& effect) { return *effect.m_ShineImage; }
};

TEST_F(SharedWidgets, ShineStartsAfterItsDelayAndStopsWithItsObject) {
    ButtonShineEffect& effect = MakeShine(true, 1.0f);
    effect.GetObject().SetActive(true);
    // 0.9 s is just short of the 1 s delay, and the next 0.2 s brings the total to 1.1 s, just
    // past it.
    h->StepSeconds(0.9);
    EXPECT_FALSE(effect.IsSweeping());
    h->StepSeconds(0.2);
    EXPECT_TRUE(effect.IsSweeping());
    EXPECT_TRUE(ShineOf(effect).GetObject().ActiveSelf());
    // 2.5 s spans more than two whole cycles, so a sweep that ran once and ended would be noticed.
    h->StepSeconds(2.5);
    EXPECT_TRUE(effect.IsSweeping()) << "it sweeps until disabled";
    effect.GetObject().SetActive(false);
    EXPECT_FALSE(effect.IsSweeping());
    EXPECT_FALSE(ShineOf(effect).GetObject().ActiveSelf()) << "hidden at once";
}

TEST_F(SharedWidgets, ADisableBeforeTheDelayCancelsTheSweepAndReenablingNeverDoublesIt) {
    ButtonShineEffect& effect = MakeShine(true, 1.0f);
    effect.GetObject().SetActive(true);
    h->StepSeconds(0.5);
    effect.GetObject().SetActive(false);
    // 0.5 s + 1.0 s = 1.5 s since the first enable, well past the delay that would have started
    // the sweep.
    h->StepSeconds(1.0);
    EXPECT_FALSE(effect.IsSweeping()) << "the delayed start died with the disable";
    effect.GetObject().SetActive(true);
    h->StepSeconds(1.1);
    engine::Sequence replacement = effect.Play();  // a second sweep on the same image replaces the first
    // Kill returns how many running tweens it ended for this effect. By now the enable has started
    // one sweep and Play another, so 1 means that the first was gone already and 2 would mean a
    // doubled sweep.
    EXPECT_EQ(engine::Tweens::Kill(&effect), 1) << "one sweep on the image";
    EXPECT_FALSE(replacement.IsActive());
}

TEST_F(SharedWidgets, ShineStopAfterTheCurrentSweepFinishesItsRestThenHides) {
    ButtonShineEffect& effect = MakeShine(false, 0.0f);
    effect.GetObject().SetActive(true);
    effect.Play();
    h->StepSeconds(0.25);
    // Passing false lets the current cycle run out instead of ending it at once. Stopped at 0.25
    // s, it still runs at 0.85 s and is over at 1.15 s, either side of the 1 s cycle.
    effect.Stop(false);
    EXPECT_TRUE(ShineOf(effect).GetObject().ActiveSelf());
    h->StepSeconds(0.6);
    EXPECT_TRUE(effect.IsSweeping()) << "the rest of this sweep still runs";
    h->StepSeconds(0.3);
    EXPECT_FALSE(effect.IsSweeping());
    EXPECT_FALSE(ShineOf(effect).GetObject().ActiveSelf());
    // Two more cycles would fit in this time, so a loop that was still alive would show the image
    // again.
    h->StepSeconds(2.0);
    EXPECT_FALSE(ShineOf(effect).GetObject().ActiveSelf()) << "it does not start again";
}

class OutlineBlink : public SharedWidgets {
protected:
    OutlineBlink() {
        engine::SceneObject& part = World().CreateObject("Scope Part");
        outline = part.AddComponent<engine::Outline>();
        // The two fills get different alphas, 0.5 and 1.0, so the blink test can tell which of
        // them sets the brightness at the peak.
        outline->m_FrontFillColor = {0.2f, 0.4f, 0.6f, 0.5f};
        outline->m_BackFillColor = {0.9f, 0.9f, 0.9f, 1.0f};
        handler = part.AddComponent<OutlinableHandler>();
        // The outline has to be assigned before the OnEnable call below, which switches it off and
        // takes the front fill's alpha to 0.
        handler->m_Outlinable.Reset(outline);
        // Added after the object was enabled: run the enable the content load would have run.
        handler->OnEnable();
    }
    engine::Outline* outline = nullptr;
    OutlinableHandler* handler = nullptr;
};

TEST_F(OutlineBlink, ThreeBlinksLastSixSecondsAndEndWithTheOutlineOff) {
    EXPECT_FALSE(outline->Enabled()) << "off after enable";
    EXPECT_FLOAT_EQ(outline->m_FrontFillColor.a, 0.0f);
    handler->Active();
    EXPECT_TRUE(outline->Enabled());
    h->StepSeconds(0.15 + 0.2 + 0.5);
    // At a peak both fills take the front fill's alpha, the back fill's own alpha plays no part.
    EXPECT_NEAR(outline->GetColor().a, 1.0f, 1e-4);
    EXPECT_NEAR(outline->m_FrontFillColor.a, 0.5f, 1e-4);
    EXPECT_NEAR(outline->m_BackFillColor.a, 0.5f, 1e-4);
    EXPECT_NEAR(outline->m_FrontFillColor.r, 0.2f, 1e-4);
    // 0.85 s + 5.0 s = 5.85 s is still inside the three blinks, and 0.3 s more makes 6.15 s, just
    // past their end at six seconds.
    h->StepSeconds(5.0);
    EXPECT_TRUE(handler->IsBlinking());
    h->StepSeconds(0.3);
    EXPECT_FALSE(handler->IsBlinking());
    EXPECT_FALSE(outline->Enabled());
    EXPECT_FLOAT_EQ(outline->GetColor().a, 0.0f);
}

TEST_F(OutlineBlink, ActiveDuringABlinkStartsAgainFromTheBrightnessReached) {
    handler->Active();
    // Stops part of the way up the first blink, where the value differs from both 0 and 1. The two
    // asserts below guard that, as the final comparison would prove little at either end.
    h->StepSeconds(0.15 + 0.1);
    const float reached = handler->LastBlinkValue();
    ASSERT_GT(reached, 0.1f);
    ASSERT_LT(reached, 1.0f);
    handler->Active();
    // 0.1 s is shorter than the 0.15 s delay, so the restarted blink must not have changed the
    // value yet.
    h->StepSeconds(0.1);
    EXPECT_NEAR(handler->LastBlinkValue(), reached, 1e-4) << "waits its delay at the brightness it had, not at 0";
}

TEST_F(SharedWidgets, SimpleAnimationMovesAnchorsPositionAndScaleTogether) {
    engine::SceneObject& strip = Make("Strip");
    auto* rect = strip.GetComponent<engine::RectTransform>();
    Dorvane::SimpleUIAnimation target{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -200.0f}, 0.5f, 0.4f, engine::Ease::Linear};
    target.Animate(*rect);
    // Half of the 0.4 s duration with a linear ease, so each value is midway: anchor 0.5 to 1
    // gives 0.75, position 0 to -200 gives -100, and scale 1 to 0.5 gives 0.75. The tolerances
    // allow for whole frames.
    h->StepSeconds(0.2);
    EXPECT_NEAR(rect->AnchorMin().y, 0.75f, 0.05f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -100.0f, 10.0f);
    EXPECT_NEAR(rect->GetTransform().LocalScale().x, 0.75f, 0.05f);
    h->StepSeconds(0.3);
    EXPECT_EQ(rect->AnchorMax(), engine::Vec2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(rect->GetTransform().LocalScale().x, 0.5f);
    // A default animation holds centred anchors and scale 1, and Snap applies them at once without
    // a step of the clock.
    Dorvane::SimpleUIAnimation{}.Snap(*rect);
    EXPECT_EQ(rect->AnchorMin(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(rect->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(SharedWidgets, AClickOnATrackedButtonIsReportedWithTheLevel) {
    h->Assets().Instantiate("AnalyticsController");
    h->Step(2);
    // Clears what the controller may have sent while starting, so the list below holds the click
    // alone.
    h->Services().designAnalytics->Clear();
    engine::SceneObject& tab = Make("Rifle Tab");
    auto* report = tab.AddComponent<Dorvane::PointerClickAnalytics>();
    report->m_Button = Dorvane::Analytics::AnalyticsController::TrackedButtons::RifleShopTab;
    engine::PointerEventData click;
    report->OnPointerClick(click);
    std::vector<std::string> ids;
    for (const auto& event : h->Services().designAnalytics->DesignEvents()) ids.push_back(event.eventId);
    EXPECT_EQ(ids, std::vector<std::string>{"btn_click:RifleShopTab:Level_1"});
}

}  // namespace
