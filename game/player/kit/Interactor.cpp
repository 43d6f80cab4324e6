/*
 * Update refreshes the target in front of the probe, and TryInteract acts on whatever the latest
 * Update left.
 */
#include "game/player/kit/Interactor.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Tessaly::Brackwell {

void Interactor::Reflect(engine::TypeBuilder<Interactor>& t) {
    t.Field("interactor", &Interactor::interactor)
        .Field("mask", &Interactor::mask)
        .Field("radius", &Interactor::radius)
        .Field("maxDistance", &Interactor::maxDistance);
}

void Interactor::Update() {
    // Cleared before the early return, so a miss, a missing physics world or an unset probe leaves
    // no target from an earlier frame.
    interactable = nullptr;
    hitResult = engine::RaycastHit{};
    auto* physics = engine::PhysicsWorld::Of(GetWorld());
    if (!physics || !interactor) return;
    const engine::Transform& probe = interactor->GetTransform();
    if (auto hit = physics->SphereCastSingle(probe.Position(), radius, probe.Forward(), maxDistance, mask)) {
        hitResult = *hit;
        // The pointers of a hit last until something is destroyed: keep only a checked reference.
        hitResult.collider = nullptr;
        hitResult.rigidbody = nullptr;
        // Looks on the hit object itself, not on its parents, so the Interactable must sit on the
        // object the cast reports.
        if (hit->object) interactable = hit->object->GetComponent<Interactable>();
        hitResult.object = nullptr;
    }
}

void Interactor::TryInteract(const engine::InputActionContext& context) {
    if (!context.Performed() || !CanInteract()) return;
    // The target may have been destroyed since Update, so the reference is resolved again here.
    if (Interactable* target = interactable.Get()) target->Interact(&GetObject());
}

}  // namespace Tessaly::Brackwell
