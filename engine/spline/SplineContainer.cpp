/*
 * Keeps two lazily built splines from one set of authored knots, one in the object's space and one
 * in world space. The editing calls change the authored fields and drop both caches, and the next
 * query rebuilds the one it needs. Length, evaluation and projection go through WorldSpline, which
 * also rebuilds when the object's matrix has changed, so a move needs no call here.
 */
#include "engine/spline/SplineContainer.h"

#include "engine/core/SceneObject.h"

namespace engine {

void SplineContainer::Reflect(TypeBuilder<SplineContainer>& t) {
    t.Field("m_Knots", &SplineContainer::m_Knots)
        .Field("m_Type", &SplineContainer::m_Type)
        .Field("m_Closed", &SplineContainer::m_Closed);
}

void SplineContainer::MarkDirty() {
    m_localValid = false;
    m_worldValid = false;
}

void SplineContainer::SetKnots(std::vector<SplineKnot> knots) {
    m_Knots = std::move(knots);
    MarkDirty();
}

void SplineContainer::SetKnot(std::size_t index, const SplineKnot& knot) {
    // An index past the end is ignored, and the cached splines stay valid.
    if (index >= m_Knots.size()) return;
    m_Knots[index] = knot;
    MarkDirty();
}

void SplineContainer::AddKnot(const SplineKnot& knot) {
    m_Knots.push_back(knot);
    MarkDirty();
}

void SplineContainer::SetClosed(bool closed) {
    m_Closed = closed;
    MarkDirty();
}

void SplineContainer::SetType(SplineType type) {
    m_Type = type;
    MarkDirty();
}

const Spline& SplineContainer::LocalSpline() const {
    if (!m_localValid) {
        m_local = Spline(m_Knots, m_Type, m_Closed);
        m_localValid = true;
    }
    return m_local;
}

const Spline& SplineContainer::WorldSpline() const {
    const Mat4& matrix = GetTransform().LocalToWorld();
    // The comparison is exact, so even a tiny change of the matrix rebuilds the spline.
    if (m_worldValid && matrix == m_worldMatrix) return m_world;
    const Quat rotation = GetTransform().Rotation();
    const glm::mat3 linear(matrix);
    std::vector<SplineKnot> knots = m_Knots;
    for (SplineKnot& k : knots) {
        // Positions take the whole matrix, but tangents are offsets and must not pick up the
        // translation. With scale 2 and a move of 5 along x, a position x of 1 becomes 7 and a
        // tangent x of 1 becomes 2.
        k.m_Position = Vec3(matrix * Vec4(k.m_Position, 1.0f));
        k.m_TangentIn = linear * k.m_TangentIn;
        k.m_TangentOut = linear * k.m_TangentOut;
        k.m_Rotation = rotation * k.m_Rotation;
    }
    m_world = Spline(std::move(knots), m_Type, m_Closed);
    m_worldMatrix = matrix;
    m_worldValid = true;
    return m_world;
}

float SplineContainer::Length() const { return WorldSpline().Length(); }
Vec3 SplineContainer::EvaluatePosition(float t) const { return WorldSpline().EvaluatePosition(t); }
Vec3 SplineContainer::EvaluateTangent(float t) const { return WorldSpline().EvaluateTangent(t); }
Vec3 SplineContainer::EvaluateUp(float t) const { return WorldSpline().EvaluateUp(t); }
Quat SplineContainer::EvaluateRotation(float t) const { return WorldSpline().EvaluateRotation(t); }
SplineProjection SplineContainer::Project(const Vec3& worldPoint) const { return WorldSpline().Project(worldPoint); }

Vec3 SplineContainer::KnotPosition(std::size_t index) const {
    // With no such knot the object's own position stands in.
    if (index >= m_Knots.size()) return GetTransform().Position();
    return GetTransform().TransformPoint(m_Knots[index].m_Position);
}

}  // namespace engine
