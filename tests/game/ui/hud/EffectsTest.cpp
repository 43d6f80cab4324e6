// The small HUD effects and the kit's count texts: a restarted pulse, a stopped one that keeps its
// scale, a light sweep that returns to scale 1 when switched off, and the count colour (no division by
// a total of zero).
#include "HudTestSupport.h"

#include "game/ui/hud/Effects.h"

namespace hud_test {
namespace {

class Effects : public HudWorld {};

TEST_F(Effects, ARestartedPulseWaitsItsDelayAndAStoppedOneKeepsItsScale) {
    engine::SceneObject& object = Make("Badge");
    object.SetActive(false);
    auto* pulse = object.AddComponent<Dorvane::Utilities::BreathingEffect>();
    pulse->m_BrithAmount = 2.0f;
    pulse->m_BrithDuration = 1.0f;
    pulse->m_BreathEase = engine::Ease::Linear;
    pulse->m_Delay = 0.5f;
    object.SetActive(true);
    h->StepSeconds(1.0);
    const float grown = object.GetTransform().LocalScale().x;
    EXPECT_GT(grown, 1.2f);
    pulse->StartBreathing();
    h->StepSeconds(0.4);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, grown) << "the old pulse is gone, the new one waits";
    h->StepSeconds(0.4);
    pulse->StopEffect();
    const float stopped = object.GetTransform().LocalScale().x;
    EXPECT_NE(stopped, grown);
    h->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, stopped);
}

TEST_F(Effects, ASweepSwitchedOffReturnsToScaleOne) {
    engine::SceneObject& object = Make("Light");
    auto* sweep = object.AddComponent<Dorvane::UI::UILightEffect>();
    sweep->m_ScaleRange = {0.5f, 2.0f};
    sweep->m_Duration = 1.0f;
    object.SetActive(false);
    object.SetActive(true);
    h->StepSeconds(0.3);
    EXPECT_GT(object.GetTransform().LocalScale().x, 1.1f);
    object.SetActive(false);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.0f);
}

TEST(CountColour, EmptyIsTheEmptyColourFullIsWhiteAndNoTotalIsEmpty) {
    using Tessaly::Brackwell::Interface::CountColour;
    const engine::Color empty{1.0f, 0.0f, 0.0f, 1.0f};
    const struct {
        int current, total;
        float speed;
        float green;
    } cases[] = {{0, 30, 1.5f, 0.0f}, {30, 30, 1.0f, 1.0f}, {10, 30, 1.5f, 0.5f}, {0, 0, 1.5f, 0.0f}, {5, 0, 1.5f, 0.0f}};
    for (const auto& c : cases) {
        const engine::Color colour = CountColour(c.current, c.total, c.speed, empty);
        EXPECT_NEAR(colour.g, c.green, 1e-5f) << c.current << "/" << c.total;
        EXPECT_FLOAT_EQ(colour.r, 1.0f);
    }
}

}  // namespace
}  // namespace hud_test
