// The radial reload indicator: it fills over the reload time and is left out during a cover change.
#include "HudTestSupport.h"

#include "game/player/PlayerChangeCover.h"
#include "game/ui/hud/TouchControls.h"

namespace hud_test {
namespace {

// Runs the reload ring against the simulated clock: shown on request, half full at half the reload
// time and hidden once that time is over. The cover change is read through a static query, so a
// separate object can start one without being linked to the indicator.
class ReloadIndicator : public HudWorld {};

TEST_F(ReloadIndicator, ItFillsOverTheReloadTimeAndSkipsACoverChange) {
    engine::SceneObject& object = Make("Reload Progress");
    object.SetActive(false);
    engine::SceneObject& content = Make("Canvas", &object);
    auto* indicator = object.AddComponent<Dorvane::UI::PlayerReloadUI>();
    indicator->m_Canvas.Reset(content.AddComponent<engine::Canvas>());
    indicator->m_ReloadImage.Reset(&MakeImage("Ring", &content));
    object.SetActive(true);
    h->Step();
    EXPECT_FALSE(content.ActiveSelf());
    indicator->ShowReloadProgress(1.0f);
    EXPECT_TRUE(content.ActiveSelf());
    h->StepSeconds(0.5);
    // The tolerance leaves room for the frame in which the fill starts and for whole frame steps.
    EXPECT_NEAR(indicator->m_ReloadImage->FillAmount(), 0.5f, 0.03f);
    // 0.5 s and 0.6 s make 1.1 s, just past the one-second reload.
    h->StepSeconds(0.6);
    EXPECT_FALSE(content.ActiveSelf());
    auto* change = Make("Cover Change").AddComponent<Dorvane::Characters::Behaviours::Player::PlayerChangeCover>();
    change->ChangeCoverInitiated();
    ASSERT_TRUE(Dorvane::Characters::Behaviours::Player::PlayerChangeCover::IsChangingCover());
    indicator->ShowReloadProgress(1.0f);
    EXPECT_FALSE(content.ActiveSelf());
}

}  // namespace
}  // namespace hud_test
