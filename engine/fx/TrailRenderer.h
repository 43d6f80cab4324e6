#pragma once
// TrailRenderer: the points a trail leaves behind its object (state level; the renderer draws the strip).
// While emitting, a point is added whenever the object has moved m_MinVertexDistance from the last one;
// every point lives m_Time seconds. A trail keeps working after its object is re-parented (a car's skid
// mark detached at a crash). With m_Autodestruct the object is destroyed once it stopped emitting and
// its last point faded.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <deque>

namespace engine {

struct TrailPoint {
    Vec3 position{0.0f};
    float time = 0.0f;  // the trail's clock when the point was laid
};

class TrailRenderer : public Component {
    DORVANE_OBJECT(TrailRenderer, Component)

public:
    bool m_Emitting = true;
    float m_Time = 5.0f;
    float m_MinVertexDistance = 0.1f;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 0.0f;
    Color m_StartColor;
    Color m_EndColor{1, 1, 1, 0};
    bool m_Autodestruct = false;
    bool m_UseUnscaledTime = false;

    static void Reflect(TypeBuilder<TrailRenderer>& t);

    bool Emitting() const { return m_Emitting; }
    void SetEmitting(bool emitting) { m_Emitting = emitting; }
    void Clear() { m_points.clear(); }

    const std::deque<TrailPoint>& Points() const { return m_points; }
    // 0 at the newest point, 1 at a point m_Time old.
    float AgeFraction(const TrailPoint& p) const;
    float WidthAt(const TrailPoint& p) const { return math::Lerp(m_StartWidth, m_EndWidth, AgeFraction(p)); }
    Color ColorAt(const TrailPoint& p) const { return Color::Lerp(m_StartColor, m_EndColor, AgeFraction(p)); }

    // Advances the trail's clock by `dt` (LateUpdate does this with the frame's delta).
    void Advance(float dt);

    void LateUpdate() override;
    // Kept in the world's FxRegistry while enabled (the renderer draws from it).
    void OnEnable() override;
    void OnDisable() override;

private:
    std::deque<TrailPoint> m_points;
    float m_clock = 0.0f;
    bool m_hasEmitted = false;
};

}  // namespace engine
