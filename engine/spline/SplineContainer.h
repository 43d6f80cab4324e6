#pragma once
// SplineContainer: a spline path on a scene object. Knots are authored in the object's local space; every
// query below works in world space (the object's transform applied to the knots, exact for Bézier and
// Catmull-Rom curves, which transform with their control points). Fractions are of the world length.
//
// Change knots through SetKnots / SetKnot after the object is created; the m_ fields are what content
// loads.
#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

#include <vector>

namespace engine {

class SplineContainer : public Component {
    DORVANE_OBJECT(SplineContainer, Component)

public:
    std::vector<SplineKnot> m_Knots;
    SplineType m_Type = SplineType::CatmullRom;
    bool m_Closed = false;

    static void Reflect(TypeBuilder<SplineContainer>& t);

    // ---- editing (local space) ----
    void SetKnots(std::vector<SplineKnot> knots);
    void SetKnot(std::size_t index, const SplineKnot& knot);
    void AddKnot(const SplineKnot& knot);
    void SetClosed(bool closed);
    void SetType(SplineType type);
    std::size_t KnotCount() const { return m_Knots.size(); }
    const Spline& LocalSpline() const;

    // ---- world-space queries ----
    float Length() const;
    Vec3 EvaluatePosition(float t) const;
    Vec3 EvaluateTangent(float t) const;
    Vec3 EvaluateUp(float t) const;
    Quat EvaluateRotation(float t) const;
    Vec3 EvaluatePositionAtDistance(float distance) const { return EvaluatePosition(DistanceToFraction(distance)); }
    float DistanceToFraction(float distance) const { return WorldSpline().DistanceToFraction(distance); }
    SplineProjection Project(const Vec3& worldPoint) const;
    Vec3 KnotPosition(std::size_t index) const;

    // The spline in world space (rebuilt when the transform or the knots change).
    const Spline& WorldSpline() const;

private:
    void MarkDirty();

    mutable Spline m_local;
    mutable Spline m_world;
    mutable bool m_localValid = false;
    mutable bool m_worldValid = false;
    mutable Mat4 m_worldMatrix{1.0f};
};

}  // namespace engine
