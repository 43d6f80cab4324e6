#pragma once
// The heading the navigation classes give an object: the yaw of its forward direction, in degrees.
#include "engine/base/Math.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

// Degrees about the up axis from +Z towards +X; 0 when the object looks straight up or down.
inline float NavHeadingOf(const Transform& transform) {
    const Vec3 forward = transform.Forward();
    if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) return 0.0f;
    return std::atan2(forward.x, forward.z) * math::kRad2Deg;
}

}  // namespace engine
