/*
 * Measures the signed angle from the spot's forward to the given look direction, limits it, and
 * yaws the spot's own rotation by the result.
 */
#include "game/player/QuaternionClamp.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace Dorvane::Utilities {

engine::Quat QuaternionClamp::GetClampedRotation(const engine::Quat& rotation) const {
    const engine::Vec3 v = rotation * engine::math::Forward;
    const engine::Vec3 f = GetTransform().Forward();
    float angle = 0.0f;
    if (glm::length(v) > 0.0f && glm::length(f) > 0.0f) {
        angle = engine::math::Angle(f, v);
        if (glm::dot(glm::cross(f, v), engine::math::Up) < 0.0f) angle = -angle;
    }
    // With m_Angle 90 the bounds are -45 and 45, so a measured 70 becomes 45.
    angle = std::clamp(angle, -m_Angle * 0.5f, m_Angle * 0.5f);
    return engine::math::AngleAxis(angle, engine::math::Up) * GetTransform().Rotation();
}

}  // namespace Dorvane::Utilities
