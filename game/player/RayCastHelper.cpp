/*
 * Looks up the current world's physics at each cast, so the stored ray keeps no tie to a world
 * between casts.
 */
#include "game/player/RayCastHelper.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Dorvane {

bool RayCastHelper::RayShoot(engine::RaycastHit& hit) const {
    // Cleared first, so that neither failing return leaves a caller's earlier hit behind.
    hit = engine::RaycastHit{};
    engine::World* world = engine::World::CurrentOrNull();
    engine::PhysicsWorld* physics = world ? engine::PhysicsWorld::Of(*world) : nullptr;
    if (!physics) return false;
    // What a bullet would strike: it passes through trigger volumes.
    if (auto found = physics->RaycastSingle(_firePoint, _fireDirection, _maxDistance, _layerMask, engine::QueryTriggers::Ignore)) {
        hit = *found;
        return true;
    }
    return false;
}

}  // namespace Dorvane
