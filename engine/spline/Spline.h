#pragma once
// Spline: the maths of a path through knots, in the knots' own space. Curves are centripetal Catmull-Rom
// through the knots (tangents from the neighbours) or cubic Bézier (each knot's own in/out tangents), open or
// closed. A fraction t along the spline is a fraction of its arc length (t 0.5 is half way by
// distance), so speed × time / Length() moves evenly; an arc-length table makes that cheap.
#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"

#include <vector>

namespace engine {

enum class SplineType { CatmullRom, Bezier, Linear };

struct SplineKnot {
    Vec3 m_Position{0.0f};
    // Bézier only: control points relative to m_Position (m_TangentIn points backward along the path).
    Vec3 m_TangentIn{0.0f};
    Vec3 m_TangentOut{0.0f};
    // The up direction at the knot is m_Rotation × (0, 1, 0); authored as Euler degrees.
    Quat m_Rotation{1, 0, 0, 0};
    static void Reflect(TypeBuilder<SplineKnot>& t);
};

struct SplineProjection {
    float t = 0.0f;          // fraction of the length at the nearest point
    Vec3 point{0.0f};        // the nearest point on the spline
    float distance = 0.0f;   // from the query point to it
};

class Spline {
public:
    Spline() = default;
    Spline(std::vector<SplineKnot> knots, SplineType type, bool closed);

    const std::vector<SplineKnot>& Knots() const { return m_knots; }
    void SetKnots(std::vector<SplineKnot> knots);
    void SetType(SplineType type);
    void SetClosed(bool closed);
    SplineType Type() const { return m_type; }
    bool Closed() const { return m_closed; }
    std::size_t CurveCount() const;

    float Length() const;
    Vec3 EvaluatePosition(float t) const;
    // Unit direction of travel at t (zero for a degenerate spline).
    Vec3 EvaluateTangent(float t) const;
    // Unit up at t: the knots' up directions interpolated, made perpendicular to the tangent.
    Vec3 EvaluateUp(float t) const;
    // Forward along the tangent, up as EvaluateUp.
    Quat EvaluateRotation(float t) const;
    float DistanceToFraction(float distance) const;
    SplineProjection Project(const Vec3& point) const;

    // Curve `index` at its own parameter u in [0, 1] (not arc-length even).
    Vec3 CurvePosition(std::size_t index, float u) const;
    Vec3 CurveDerivative(std::size_t index, float u) const;

private:
    struct Sample {
        float distance;
        std::size_t curve;
        float u;
        Vec3 position;
    };
    struct Bezier {
        Vec3 p0, p1, p2, p3;
    };
    Bezier CurveControls(std::size_t index) const;
    void EnsureTable() const;
    // Curve index and parameter at a fraction of the length.
    void Locate(float t, std::size_t& curve, float& u) const;
    float Wrap(float t) const;

    std::vector<SplineKnot> m_knots;
    SplineType m_type = SplineType::CatmullRom;
    bool m_closed = false;
    mutable std::vector<Sample> m_table;
    mutable bool m_dirty = true;
};

void RegisterSplineEnums();

}  // namespace engine
