#pragma once
// A half-line from an origin along a unit direction (camera picking rays; physics casts accept it too).
#include "engine/base/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
