/*
 * Keeps a queue of timestamped positions, oldest first. LateUpdate feeds Advance, which moves the
 * clock, drops expired points, may lay a new one and then checks for self-destruction. AgeFraction
 * measures points against that same clock.
 */
#include "engine/fx/TrailRenderer.h"

#include "engine/fx/FxRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Field("m_Emitting", &TrailRenderer::m_Emitting)
        .Field("m_Time", &TrailRenderer::m_Time)
        .Field("m_MinVertexDistance", &TrailRenderer::m_MinVertexDistance)
        .Field("m_StartWidth", &TrailRenderer::m_StartWidth)
        .Field("m_EndWidth", &TrailRenderer::m_EndWidth)
        .Field("m_StartColor", &TrailRenderer::m_StartColor)
        .Field("m_EndColor", &TrailRenderer::m_EndColor)
        .Field("m_Autodestruct", &TrailRenderer::m_Autodestruct)
        .Field("m_UseUnscaledTime", &TrailRenderer::m_UseUnscaledTime);
}

float TrailRenderer::AgeFraction(const TrailPoint& p) const {
    // A point laid 2 seconds ago with m_Time 5 gives 0.4. A zero m_Time counts as fully aged,
    // which avoids the division.
    return m_Time > 0.0f ? math::Clamp01((m_clock - p.time) / m_Time) : 1.0f;
}

void TrailRenderer::Advance(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) return;
    m_clock += dt;
    while (!m_points.empty() && m_clock - m_points.front().time >= m_Time) m_points.pop_front();
    if (m_Emitting) {
        const Vec3 here = GetTransform().Position();
        // Expiry has already run, so an object at rest lays a fresh point once its last one has
        // expired.
        if (m_points.empty() || glm::length(here - m_points.back().position) >= m_MinVertexDistance) {
            m_points.push_back({here, m_clock});
            m_hasEmitted = true;
        }
    }
    // m_hasEmitted protects a trail that starts with emission off from being destroyed before its
    // first point.
    if (m_Autodestruct && m_hasEmitted && !m_Emitting && m_points.empty()) GetWorld().Destroy(GetObject());
}

void TrailRenderer::LateUpdate() {
    Time& time = GetWorld().GetTime();
    Advance(m_UseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void TrailRenderer::OnEnable() {
    if (FxRegistry* registry = FxRegistry::Of(*this)) registry->Trails().Add(*this);
}

void TrailRenderer::OnDisable() {
    if (FxRegistry* registry = FxRegistry::Of(*this)) registry->Trails().Remove(*this);
}

}  // namespace engine
