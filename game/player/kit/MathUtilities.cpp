/*
 * Compares floats within a tolerance and derives a tangent that follows a direction along a plane.
 */
#include "game/player/kit/MathUtilities.h"

#include <cmath>
#include <limits>

namespace Tessaly::Brackwell {

namespace {
engine::Vec3 SafeNormalized(const engine::Vec3& v) {
    const float length = glm::length(v);
    // Avoids dividing by a length near zero, which would give huge or NaN components.
    return length < std::numeric_limits<float>::epsilon() ? engine::Vec3(0.0f) : v / length;
}
}  // namespace

bool MathUtilities::Equals(float value, float otherValue, float tolerance) { return std::fabs(value - otherValue) < tolerance; }

engine::Vec3 MathUtilities::GetTangentToPlane(const engine::Vec3& direction, const engine::Vec3& normal, const engine::Vec3& up) {
    // Direction (0,0,1) with up (0,1,0) gives right (-1,0,0), and a normal of (0,1,0) then returns
    // (0,0,1). A direction parallel to up gives zero.
    const engine::Vec3 right = SafeNormalized(glm::cross(direction, up));
    return SafeNormalized(glm::cross(normal, right));
}

}  // namespace Tessaly::Brackwell
