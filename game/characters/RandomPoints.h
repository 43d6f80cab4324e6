#pragma once
// Random points for pushes and spins, drawn through the game's one random door.
#include "engine/base/Math.h"
#include "framework/RandomNumber.h"

namespace Dorvane::Characters {

// Uniform inside the unit sphere.
inline engine::Vec3 RandomInsideUnitSphere() {
    using KorvaKit::Utilities::RandomNumber;
    for (;;) {
        const engine::Vec3 p{RandomNumber::GetNextRandomNumber(engine::Vec2(-1.0f, 1.0f)), RandomNumber::GetNextRandomNumber(engine::Vec2(-1.0f, 1.0f)),
                             RandomNumber::GetNextRandomNumber(engine::Vec2(-1.0f, 1.0f))};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace Dorvane::Characters
