/*
 * Checks spline measurement and lookup, first on bare splines and then through the component that
 * places one in the world. Small builders make a straight line and two circles whose lengths and
 * nearest points can be worked out by hand. Two parameterised suites feed these shapes to the
 * length and projection queries, and single tests cover fractions, the object's transform and
 * loading from JSON. Positions along a curve are given as a fraction of its length, 0 at the start
 * and 1 at the end, and the expected values rely on that.
 */
#include "engine/core/World.h"
#include "engine/spline/RegisterSplineTypes.h"
#include "engine/spline/SplineContainer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Spline;
using engine::SplineKnot;
using engine::SplineType;
using engine::Vec3;

constexpr float kPi = engine::math::kPi;

// Tangents default to zero, which is enough for the linear and Catmull-Rom shapes. Bézier shapes
// pass theirs as offsets from the knot, not as points in space.
SplineKnot K(Vec3 p, Vec3 in = Vec3(0.0f), Vec3 out = Vec3(0.0f)) { return SplineKnot{p, in, out, {1, 0, 0, 0}}; }

// Unevenly spaced knots on the x axis: distance fractions must not follow the knot spacing.
Spline Straight(SplineType type) { return Spline({K({0, 0, 0}), K({1, 0, 0}), K({10, 0, 0})}, type, false); }

// The first knot is not repeated at the end, because the closed flag joins the last knot back to
// it. With 16 knots they sit 22.5 degrees apart.
Spline CatmullRomCircle(float radius, int knots) {
    std::vector<SplineKnot> k;
    for (int i = 0; i < knots; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(knots);
        k.push_back(K({radius * std::cos(a), 0, radius * std::sin(a)}));
    }
    return Spline(k, SplineType::CatmullRom, true);
}

// The usual four-knot Bézier circle (handle length 0.5523 r).
Spline BezierCircle(float r) {
    // For r = 5 each handle is about 2.76 long. The knots run +x, +z, -x, -z, so a quarter of the
    // way round is the +z point; the projection cases depend on this order.
    const float h = 0.55228475f * r;
    return Spline({K({r, 0, 0}, {0, 0, -h}, {0, 0, h}), K({0, 0, r}, {h, 0, 0}, {-h, 0, 0}),
                   K({-r, 0, 0}, {0, 0, h}, {0, 0, -h}), K({0, 0, -r}, {-h, 0, 0}, {h, 0, 0})},
                  SplineType::Bezier, true);
}

// The tolerance is set per case because a curve only approximates a true circle, while a straight
// line should measure almost exactly.
struct LengthCase {
    const char* label;
    Spline spline;
    float expected;
    float tolerance;
};

class SplineLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SplineLength, MatchesTheShape) {
    const LengthCase& c = GetParam();
    EXPECT_NEAR(c.spline.Length(), c.expected, c.tolerance) << c.label;
}

// Both circles are compared with 2πr, about 31.416 for r = 5. A single knot has no segment to
// measure, so its length must be exactly 0, with no tolerance.
INSTANTIATE_TEST_SUITE_P(Shapes, SplineLength,
                         ::testing::Values(LengthCase{"straight linear", Straight(SplineType::Linear), 10.0f, 1e-4f},
                                           LengthCase{"straight catmull-rom", Straight(SplineType::CatmullRom), 10.0f, 1e-3f},
                                           LengthCase{"bezier circle", BezierCircle(5.0f), 2.0f * kPi * 5.0f, 0.02f},
                                           LengthCase{"catmull-rom circle", CatmullRomCircle(5.0f, 16), 2.0f * kPi * 5.0f, 0.05f},
                                           LengthCase{"one knot", Spline({K({3, 3, 3})}, SplineType::CatmullRom, false), 0.0f, 0.0f}));

// The middle knot is at x = 1, so a lookup that split the range evenly between knots would give 1
// at fraction 0.5 instead of 5. Fraction 0.05 lands at 0.5, inside the short first segment.
TEST(Spline, FractionsAreOfTheLengthNotOfTheKnots) {
    Spline s = Straight(SplineType::Linear);
    EXPECT_NEAR(s.EvaluatePosition(0.5f).x, 5.0f, 1e-3f);
    EXPECT_NEAR(s.EvaluatePosition(0.05f).x, 0.5f, 1e-3f);
    EXPECT_NEAR(s.EvaluatePosition(2.0f).x, 10.0f, 1e-4f);  // open: clamped
    // The tangent comes back with length 1, whatever the length of the segment it is taken on.
    Vec3 tangent = s.EvaluateTangent(0.7f);
    EXPECT_NEAR(tangent.x, 1.0f, 1e-4f);
    EXPECT_NEAR(s.EvaluateUp(0.7f).y, 1.0f, 1e-4f);
}

// Here t is the expected fraction of the length and distance is how far the point lies from the
// curve.
struct ProjectCase {
    const char* label;
    Spline spline;
    Vec3 point;
    float t;
    float distance;
};

class SplineProject : public ::testing::TestWithParam<ProjectCase> {};

// The last check ties the results together: the returned point must be the one that evaluating the
// returned t leads to.
TEST_P(SplineProject, FindsTheNearestFraction) {
    const ProjectCase& c = GetParam();
    auto p = c.spline.Project(c.point);
    EXPECT_NEAR(p.t, c.t, 2e-3f) << c.label;
    EXPECT_NEAR(p.distance, c.distance, 2e-3f) << c.label;
    EXPECT_NEAR(glm::length(p.point - c.spline.EvaluatePosition(p.t)), 0.0f, 2e-2f) << c.label;
}

// Points beyond an open end project onto that end: (14, 0, 3) is 4 along and 3 across from (10, 0,
// 0), so the distance is 5 and t is 1. On the circle, (0, 0, 8) is 3 outside the +z point, and
// (-2, 0, 0) is 3 inside the -x point, half a turn round.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplineProject,
    ::testing::Values(ProjectCase{"above the middle", Straight(SplineType::Linear), {5, 2, 0}, 0.5f, 2.0f},
                      ProjectCase{"past the end", Straight(SplineType::CatmullRom), {14, 0, 3}, 1.0f, 5.0f},
                      ProjectCase{"before the start", Straight(SplineType::Linear), {-3, 0, 0}, 0.0f, 3.0f},
                      // a quarter turn round the circle (from +x toward +z), seen from outside
                      ProjectCase{"circle quarter", BezierCircle(5.0f), {0, 0, 8}, 0.25f, 3.0f},
                      ProjectCase{"circle from the inside", BezierCircle(5.0f), {-2, 0, 0}, 0.5f, 3.0f}));

TEST(SplineContainer, QueriesAreInWorldSpace) {
    engine::RegisterSplineTypes();
    engine::World world;
    auto& path = world.CreateObject("Helicopter Path");
    auto* spline = path.AddComponent<engine::SplineContainer>();
    spline->SetType(SplineType::Linear);
    spline->SetKnots({K({0, 0, 0}), K({0, 0, 10})});
    path.GetTransform().SetPosition({100, 20, 0});
    path.GetTransform().SetLocalScale({2, 2, 2});
    path.GetTransform().SetEulerAngles({0, 90, 0});  // local +z now points along world +x
    // The local length is 10 and the scale of 2 doubles it, so lengths are measured after the
    // transform.
    EXPECT_NEAR(spline->Length(), 20.0f, 1e-3f);
    // The local end (0, 0, 10) is scaled to 20, turned onto +x and then moved by (100, 20, 0),
    // which gives (120, 20, 0).
    Vec3 end = spline->EvaluatePosition(1.0f);
    EXPECT_NEAR(end.x, 120.0f, 1e-3f);
    EXPECT_NEAR(end.y, 20.0f, 1e-3f);
    EXPECT_NEAR(spline->EvaluateTangent(0.5f).x, 1.0f, 1e-4f);
    // The path runs from x = 100 to x = 120, so x = 105 is 5 of 20 along it; the offsets in y and
    // z only add to the distance.
    auto p = spline->Project({105, 25, 3});
    EXPECT_NEAR(p.t, 0.25f, 1e-3f);
    // The distance is in world units too: 10 of 20 is one half.
    EXPECT_NEAR(spline->DistanceToFraction(10.0f), 0.5f, 1e-5f);
    // moving the object moves the path
    path.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(spline->EvaluatePosition(0.0f).x, 0.0f, 1e-4f);
    EXPECT_NEAR(spline->KnotPosition(1).x, 20.0f, 1e-3f);
}

// Reads the component's fields through its type description, without a world or an owning object.
// Each knot gives just the one tangent that the open curve needs.
TEST(SplineContainer, LoadsKnotsFromContent) {
    engine::RegisterSplineTypes();
    engine::SplineContainer spline;
    engine::LoadContext ctx("ride.scene.json", nullptr);
    engine::TypeOf<engine::SplineContainer>().ReadFields(
        &spline,
        engine::Json::parse(R"({"m_Type": "Bezier", "m_Closed": false,
          "m_Knots": [{"m_Position": [0, 0, 0], "m_TangentOut": [1, 0, 0]}, {"m_Position": [3, 0, 0], "m_TangentIn": [-1, 0, 0]}]})"),
        ctx);
    EXPECT_EQ(spline.m_Type, SplineType::Bezier);
    // The handles put the four control points at x = 0, 1, 2 and 3, a straight line of length 3.
    EXPECT_NEAR(spline.LocalSpline().Length(), 3.0f, 1e-3f);
    // An unknown spline type name is an error in the content and must throw, not fall back to a
    // default.
    EXPECT_THROW(engine::TypeOf<engine::SplineContainer>().ReadFields(&spline, engine::Json::parse(R"({"m_Type": "Nurbs"})"), ctx),
                 engine::ContentError);
}

}  // namespace
