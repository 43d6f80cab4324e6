#pragma once
// Switches a body between its animated form (body collider and animator on, ragdoll bones kinematic)
// and its ragdoll (the bones simulated). The ragdoll bones are the rigid bodies below it that carry a
// configurable joint.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace Dorvane::Characters {

class RagdollActivator : public engine::Component {
    DORVANE_OBJECT(RagdollActivator, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<RagdollActivator>&) {}

    void Awake() override;
    void Start() override;

    void ActiveRagdoll(bool state);
    // The frozen body: each bone's own collider off, the bone kinematic.
    void DisableRagdollAfterDeath();

    const std::vector<engine::Ref<engine::Rigidbody>>& Bodies() const { return bodies; }
    bool IsRagdoll() const { return ragdoll; }

private:
    void CollectBodies();

    engine::Ref<engine::Collider> bodyCollider;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    bool collected = false;
    bool ragdoll = false;
};

}  // namespace Dorvane::Characters
