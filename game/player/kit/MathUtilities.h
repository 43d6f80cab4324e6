#pragma once
// Float comparisons with a tolerance and a plane tangent.
#include "engine/base/Math.h"

namespace Tessaly::Brackwell {

struct MathUtilities {
    static bool IsBigger(float value, float otherValue, float tolerance) { return value > otherValue + tolerance; }
    static bool Equals(float value, float otherValue, float tolerance);
    // The direction projected into the plane of `normal`, through two cross products with `up`; a cross
    // product too short to normalise gives the zero vector.
    static engine::Vec3 GetTangentToPlane(const engine::Vec3& direction, const engine::Vec3& normal, const engine::Vec3& up);
};

}  // namespace Tessaly::Brackwell
