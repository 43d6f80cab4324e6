/*
 * Samples by rejection: GetNext asks for a point, candidates are drawn from the partial disk, and
 * each is tested against GeneratedPointsCache. Only GetNext adds to the cache here, and each test
 * may scan all of it, so the cost grows with the points handed out.
 */
#include "framework/RandomPoints.h"

#include "framework/RandomNumber.h"

#include <cmath>

namespace KorvaKit::Utilities {

engine::Vec3 RandomPoints::GetNext() {
    engine::Vec3 point = GetPoissonSampledPoint();
    GeneratedPointsCache.push_back(point);
    return point;
}

engine::Vec3 RandomPoints::GetPoissonSampledPoint() {
    engine::Vec3 point(0.0f);
    for (int i = 0; i < _maxIteration; ++i) {
        point = GetRandomPointInPartialDisk();
        if (IsPointValid(point, _pointRadius)) return point;
    }
    // GetNext caches this point like any other, so BadPointsCount is the only sign that spacing
    // was not met.
    ++BadPointsCount;
    return point;
}

engine::Vec3 RandomPoints::GetRandomPointInPartialDisk() {
    const float angle = RandomNumber::GetNextRandomNumber(engine::Vec2(_minAngle, _maxAngle));
    const float magnitude = RandomNumber::GetNextRandomNumber(engine::Vec2(_minMagnitude, _maxMagnitude));
    const float side = directionOverride == DirectionOverride::None ? GetRandomPositiveNegative()
                                                                     : static_cast<float>(directionOverride);
    const float radians = angle * engine::math::kDeg2Rad;
    // Angle 60, magnitude 2 and side -1 give about (-1, 1.73, 0).
    return magnitude * engine::Vec3(side * std::cos(radians), std::sin(radians), 0.0f);
}

bool RandomPoints::IsPointValid(engine::Vec3 point, float radius) const {
    for (const engine::Vec3& cached : GeneratedPointsCache)
        if (engine::math::Distance(cached, point) <= 2.0f * radius) return false;
    return true;
}

float RandomPoints::GetRandomPositiveNegative() const { return RandomNumber::GetRandomPositiveNegative(); }

}  // namespace KorvaKit::Utilities
