/*
 * Casts a sphere forward from the camera on each Update and keeps only whether it struck
 * something, which HasWall then reports until the next cast.
 */
#include "game/player/kit/WallAvoidance.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/kit/Log.h"

namespace Tessaly::Brackwell {

void WallAvoidance::Reflect(engine::TypeBuilder<WallAvoidance>& t) {
    t.Field("playerCamera", &WallAvoidance::playerCamera)
        .Field("raycastingOffset", &WallAvoidance::raycastingOffset)
        .Field("distance", &WallAvoidance::distance)
        .Field("radius", &WallAvoidance::radius)
        .Field("layerMask", &WallAvoidance::layerMask);
}

void WallAvoidance::Update() {
    // Without a camera the previous answer stays in hasWall, whereas a missing physics world
    // resets it to false.
    if (!playerCamera) {
        Log::ReferenceError(this);
        return;
    }
    auto* physics = engine::PhysicsWorld::Of(GetWorld());
    if (!physics) {
        hasWall = false;
        return;
    }
    const engine::Transform& camera = playerCamera->GetTransform();
    // The offset is added along world axes, not turned with the camera. With radius 0.5 and
    // distance 1 the sphere's front reaches 1.5 units ahead.
    hasWall = physics->SphereCastSingle(camera.Position() + raycastingOffset, radius, camera.Forward(), distance, layerMask,
                                        engine::QueryTriggers::Ignore)
                  .has_value();
}

}  // namespace Tessaly::Brackwell
