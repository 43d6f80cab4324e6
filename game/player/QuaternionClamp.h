#pragma once
// A yaw limit that a room or cover spot gives the camera look: plus or minus half of m_Angle around the
// spot's forward.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace Dorvane::Utilities {

class QuaternionClamp final : public engine::Component {
    DORVANE_OBJECT(QuaternionClamp, engine::Component)

public:
    // Degrees: the full width of the allowed sector.
    float m_Angle = 90.0f;

    static void Reflect(engine::TypeBuilder<QuaternionClamp>& t) { t.Field("m_Angle", &QuaternionClamp::m_Angle); }

    // A yaw-only rotation turned back into the sector; it carries the spot's own pitch and roll. Pitch in
    // `rotation` counts toward the measured angle.
    engine::Quat GetClampedRotation(const engine::Quat& rotation) const;
};

}  // namespace Dorvane::Utilities
