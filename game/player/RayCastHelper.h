#pragma once
// A reusable masked ray: moved and cast every frame by the aim-hit selector.
#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace Dorvane {

class RayCastHelper {
public:
    RayCastHelper(const engine::Vec3& firePoint, const engine::Vec3& fireDirection, float maxDistance, std::uint32_t layerMask)
        : _firePoint(firePoint), _fireDirection(fireDirection), _maxDistance(maxDistance), _layerMask(layerMask) {}

    void SetFirePointAndDirection(const engine::Vec3& point, const engine::Vec3& direction) {
        _firePoint = point;
        _fireDirection = direction;
    }
    // True with the nearest hit within the distance on the mask, trigger volumes passed through; false
    // with an empty hit otherwise (also without a physics world).
    bool RayShoot(engine::RaycastHit& hit) const;

private:
    engine::Vec3 _firePoint;
    engine::Vec3 _fireDirection;
    float _maxDistance;
    std::uint32_t _layerMask;
};

}  // namespace Dorvane
