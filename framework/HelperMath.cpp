/*
 * Evaluates cubic Bezier curves from Bernstein weights; the span overload checks the point count
 * and forwards to the four-point one.
 */
#include "framework/HelperMath.h"

#include <stdexcept>

namespace KorvaKit::Utilities::Helper {

engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3) {
    // The weights sum to 1: t = 0.5 gives 0.125, 0.375, 0.375, 0.125. Values of t outside 0..1
    // extrapolate.
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

engine::Vec3 CalculateCubicBezierPoint(float t, std::span<const engine::Vec3> points) {
    if (points.size() < 4) throw std::out_of_range("CalculateCubicBezierPoint needs four points");
    return CalculateCubicBezierPoint(t, points[0], points[1], points[2], points[3]);
}

}  // namespace KorvaKit::Utilities::Helper
