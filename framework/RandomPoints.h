#pragma once
// Random points on a partial disk in the x-y plane that keep a minimum distance from each other
// (Poisson-like sampling by retries). Remembers every point it has handed out.
#include "engine/base/Math.h"

#include <vector>

namespace KorvaKit::Utilities {

class RandomPoints {
public:
    enum class DirectionOverride { Negative = -1, None = 0, Positive = 1 };

    RandomPoints(float minAngle, float maxAngle, float minMagnitude, float maxMagnitude, float pointRadius, int maxIteration)
        : _minAngle(minAngle), _maxAngle(maxAngle), _minMagnitude(minMagnitude), _maxMagnitude(maxMagnitude),
          _pointRadius(pointRadius), _maxIteration(maxIteration) {}

    DirectionOverride directionOverride = DirectionOverride::None;
    std::vector<engine::Vec3> GeneratedPointsCache;
    int BadPointsCount = 0;
    int TotalPointsGenerated() const { return static_cast<int>(GeneratedPointsCache.size()); }

    // A sampled point, remembered in the cache.
    engine::Vec3 GetNext();
    // Up to _maxIteration tries for a point at least 2 x _pointRadius from every cached one; when all
    // fail (or no try is allowed) counts a bad point and returns the last try (or the zero vector).
    engine::Vec3 GetPoissonSampledPoint();
    // Angle in [_minAngle, _maxAngle] degrees, magnitude in [_minMagnitude, _maxMagnitude]; the negative
    // side mirrors x.
    engine::Vec3 GetRandomPointInPartialDisk();
    bool IsPointValid(engine::Vec3 point, float radius) const;
    float GetRandomPositiveNegative() const;

private:
    float _minAngle, _maxAngle, _minMagnitude, _maxMagnitude, _pointRadius;
    int _maxIteration;
};

}  // namespace KorvaKit::Utilities
