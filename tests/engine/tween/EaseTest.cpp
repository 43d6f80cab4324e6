/*
 * Checks the easing curves as plain functions from progress to eased value, without running a
 * tween. Shared rules, such as the end points and the name lookup, are checked over a table of
 * curves; known values and overshoot are checked on single curves. The optional last argument of
 * Evaluate shapes the back and elastic curves.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// The end-point and name tests walk this table, so a new curve is covered by them only once it is
// added here.
constexpr Ease kAll[] = {
    Ease::Linear,   Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint, Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,   Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(easing::Name(ease));
        EXPECT_NEAR(easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(easing::Evaluate(ease, 1.0f), 1.0f, 1e-5f);
        // Out of range input is clamped, so a late frame cannot push a value past its end.
        EXPECT_NEAR(easing::Evaluate(ease, 1.5f), 1.0f, 1e-5f);
        // Progress below zero is held at the start in the same way.
        EXPECT_NEAR(easing::Evaluate(ease, -0.5f), 0.0f, 1e-5f);
    }
}

TEST(Easing, InOutCurvesPassThroughTheMiddle) {
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                      Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(easing::Name(ease));
        EXPECT_NEAR(easing::Evaluate(ease, 0.5f), 0.5f, 1e-4f);
    }
}

// Worked by hand: 1 - 0.5² = 0.75, 0.5³ = 0.125 and sin(π/4) = 0.7071. These tell apart curves
// that share the same end points.
TEST(Easing, KnownMidpoints) {
    EXPECT_NEAR(easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(easing::Evaluate(Ease::InCubic, 0.5f), 0.125f, 1e-6f);
    EXPECT_NEAR(easing::Evaluate(Ease::OutSine, 0.5f), 0.70710678f, 1e-6f);
    EXPECT_NEAR(easing::Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-6f);
}

// Samples the curve at 1001 points, both ends included, and keeps the highest value. A curve that
// never overshoots therefore gives 1, its end value.
float Peak(Ease ease, float overshoot) {
    float peak = 0.0f;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, easing::Evaluate(ease, static_cast<float>(i) / 1000.0f, overshoot));
    return peak;
}

TEST(Easing, OutBackOvershootsByItsParameter) {
    // The standard overshoot peaks about 10% past the end; a larger one goes further; none stays inside.
    EXPECT_NEAR(Peak(Ease::OutBack, easing::kDefaultParam), 1.0998f, 1e-3f);
    // Only the order is checked here, as the parameter sets how far past the end the curve goes.
    EXPECT_GT(Peak(Ease::OutBack, 3.0f), Peak(Ease::OutBack, easing::kDefaultParam));
    EXPECT_NEAR(Peak(Ease::OutBack, 0.0f), 1.0f, 1e-5f);
    // InBack dips below the start first.
    EXPECT_LT(easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
}

// For elastic curves the same argument acts as the amplitude. Even the default swings past 1, and
// an amplitude of 2 swings further.
TEST(Easing, ElasticAmplitudeWidensTheSwing) {
    const float standard = Peak(Ease::OutElastic, easing::kDefaultParam);
    const float wide = Peak(Ease::OutElastic, 2.0f);
    EXPECT_GT(standard, 1.0f);
    EXPECT_GT(wide, standard);
}

// Parse reports success through its result and writes the curve through its second argument.
TEST(Easing, NamesRoundTrip) {
    for (Ease ease : kAll) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(easing::Parse(easing::Name(ease), parsed)) << easing::Name(ease);
        EXPECT_EQ(parsed, ease);
    }
    // On an unknown name the output must keep its old value, so a caller can fill in a default
    // beforehand. It starts as OutQuad so that a reset to Linear would show.
    Ease untouched = Ease::OutQuad;
    EXPECT_FALSE(easing::Parse("Flash", untouched));
    EXPECT_EQ(untouched, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
