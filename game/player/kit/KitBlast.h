#pragma once
// The blast of a kit barrel or gas tank: it gives way to its destroyed template, pushes the rigid bodies
// in range, sets off the barrels and tanks in range, marks the raised practice targets in range as hit and
// leaves its explosion on the ground below. The damage to characters is the caller's OnBlast.
#include "engine/base/Math.h"

#include <string>

namespace engine {
class Component;
}

namespace Tessaly::Brackwell::Legacy {

struct KitBlastSettings {
    float radius = 12.5f;
    float force = 4000.0f;
    std::string destroyedPrefab;
    std::string explosionPrefab;
};

// Runs the blast at the source's position; the caller removes the source afterwards.
void KitBlast(engine::Component& source, const KitBlastSettings& settings);

// The characters reached: explosive damage to each living character with a body part within `radius`
// of `position`, once per character however many of its parts are in range. Returns how many were hit.
int DamageCharactersInRange(engine::Component& source, const engine::Vec3& position, float radius, int damage, float force);

}  // namespace Tessaly::Brackwell::Legacy
