/*
 * Checks animation curves from three sides: their value at a given time, the keys they build or
 * bake, and their JSON form. A table of cases feeds one parameterised test that evaluates each
 * curve once, while separate tests cover added keys, use as a tween ease, and reading and writing.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::AnimationCurve;
using engine::CurveWrapMode;

struct CurveCase {
    const char* label;
    AnimationCurve curve;
    float time;
    float expected;
};

// The line runs from (0, 0) to (1, 1), so the result equals the wrapped time. Loop takes 2.25 to
// 0.25 and -0.25 to 0.75, while PingPong runs backwards after 1 and takes 1.25 to 0.75.
AnimationCurve Wrapped(CurveWrapMode mode) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    c.SetWrapModes(mode, mode);
    return c;
}

// The infinite tangents on both sides of the segment make it hold the first key's value until the
// second key's time, so 0.99 still gives 0.
AnimationCurve Step() {
    const float inf = std::numeric_limits<float>::infinity();
    return AnimationCurve({{0, 0, 0, inf}, {1, 1, inf, 0}});
}

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluate, Value) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.label;
}

// Ease in-out has flat ends and follows 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625. A
// curve without keys gives 0, and one with a single key gives that key's value even before its
// time.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveEvaluate,
    ::testing::Values(CurveCase{"linear middle", AnimationCurve::Linear(0, 2, 2, 6), 1.0f, 4.0f},
                      CurveCase{"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
                      CurveCase{"ease in-out starts slow", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
                      CurveCase{"clamped before", Wrapped(CurveWrapMode::Clamp), -3.0f, 0.0f},
                      CurveCase{"clamped after", Wrapped(CurveWrapMode::Clamp), 7.0f, 1.0f},
                      CurveCase{"loop", Wrapped(CurveWrapMode::Loop), 2.25f, 0.25f},
                      CurveCase{"loop before", Wrapped(CurveWrapMode::Loop), -0.25f, 0.75f},
                      CurveCase{"ping-pong", Wrapped(CurveWrapMode::PingPong), 1.25f, 0.75f},
                      CurveCase{"step holds", Step(), 0.99f, 0.0f},
                      CurveCase{"empty", AnimationCurve(), 0.5f, 0.0f},
                      CurveCase{"single key", AnimationCurve({{3, 5, 0, 0}}), -1.0f, 5.0f}));

TEST(AnimationCurve, AutoKeysAreSmoothAndSorted) {
    AnimationCurve c;
    // The keys are added out of time order on purpose: AddKey has to sort them.
    c.AddKey(1.0f, 1.0f);
    c.AddKey(0.0f, 0.0f);
    c.AddKey(2.0f, 2.0f);
    ASSERT_EQ(c.Length(), 3u);
    EXPECT_FLOAT_EQ(c.Keys()[0].m_Time, 0.0f);
    EXPECT_NEAR(c.Evaluate(1.5f), 1.5f, 1e-4f);  // collinear keys stay a straight line
    // Five samples over times 0 to 2 lie 0.5 apart, so baked[1] is the value at 0.5.
    auto baked = c.Bake(5);
    ASSERT_EQ(baked.size(), 5u);
    EXPECT_NEAR(baked[1], 0.5f, 1e-4f);
}

TEST(AnimationCurve, WorksAsATweenEase) {
    auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1).AsEase();
    EXPECT_FLOAT_EQ(ease(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ease(1.0f), 1.0f);
    EXPECT_LT(ease(0.1f), 0.1f);
}

TEST(AnimationCurve, ReadsBothKeyFormsAndRejectsUnorderedKeys) {
    AnimationCurve c;
    engine::LoadContext ctx("zoom.json", nullptr);
    engine::FieldCodec<AnimationCurve>::Read(
        engine::Json::parse(R"({"m_Keys": [[0, 0], {"m_Time": 1, "m_Value": 2}], "m_PostWrapMode": "Loop"})"), c, ctx);
    EXPECT_EQ(c.Length(), 2u);
    EXPECT_EQ(c.PostWrapMode(), CurveWrapMode::Loop);
    EXPECT_NEAR(c.Evaluate(0.5f), 1.0f, 1e-4f);
    auto written = engine::FieldCodec<AnimationCurve>::Write(c);
    AnimationCurve back;
    engine::FieldCodec<AnimationCurve>::Read(written, back, ctx);
    // Time 1.5 lies past the last key, so the comparison depends on the Loop mode surviving the
    // round trip as well as the keys.
    EXPECT_NEAR(back.Evaluate(1.5f), c.Evaluate(1.5f), 1e-6f);
    // Unlike AddKey, the reader does not sort: times 1 then 0 are an error, and so is a key
    // without a value.
    EXPECT_THROW(engine::FieldCodec<AnimationCurve>::Read(engine::Json::parse("[[1, 0], [0, 1]]"), c, ctx), engine::ContentError);
    EXPECT_THROW(engine::FieldCodec<AnimationCurve>::Read(engine::Json::parse("[[0]]"), c, ctx), engine::ContentError);
}

}  // namespace
