/*
 * Moves a character between two states that must not overlap: animated, with the body collider and
 * animator on and the bones kinematic, and ragdoll, with all of that reversed. Both switches walk
 * one list of bones, gathered once on first need, and each bone is checked for null in case it is
 * gone.
 */
#include "game/characters/RagdollActivator.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace Dorvane::Characters {

void RagdollActivator::Awake() {
    bodyCollider.Reset(GetComponent<engine::Collider>());
    animator.Reset(GetComponentInChildren<engine::Animator>());
}

void RagdollActivator::Start() {
    CollectBodies();
    ActiveRagdoll(false);
}

// The flag is set even when no bone is found, so bones added later are not picked up.
void RagdollActivator::CollectBodies() {
    if (collected) return;
    collected = true;
    for (engine::Rigidbody* body : GetObject().GetComponentsInChildren<engine::Rigidbody>(true))
        if (body->GetComponent<engine::ConfigurableJoint>()) bodies.emplace_back(body);
}

void RagdollActivator::ActiveRagdoll(bool state) {
    // A death before the first frame still finds its bones.
    CollectBodies();
    ragdoll = state;
    if (engine::Collider* collider = bodyCollider.Get()) collider->SetEnabled(!state);
    if (engine::Animator* own = animator.Get()) own->SetEnabled(!state);
    for (const auto& held : bodies)
        if (engine::Rigidbody* body = held.Get()) body->SetIsKinematic(!state);
}

// Leaves the ragdoll flag, animator and body collider alone, so IsRagdoll still answers true after
// a death.
void RagdollActivator::DisableRagdollAfterDeath() {
    for (const auto& held : bodies) {
        engine::Rigidbody* body = held.Get();
        if (!body) continue;
        if (auto* collider = body->GetComponent<engine::Collider>()) collider->SetEnabled(false);
        body->SetIsKinematic(true);
    }
}

}  // namespace Dorvane::Characters
