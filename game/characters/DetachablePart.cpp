/*
 * Drops a part from its character once health falls far enough. Awake subscribes to the damage
 * event of the character's health; the handler compares the remaining health with the threshold
 * and, once only, unparents the part, hands it to physics and throws it. Without a Character above
 * it the part never detaches.
 */
#include "game/characters/DetachablePart.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/GameLayers.h"
#include "game/characters/Health.h"
#include "game/characters/RandomPoints.h"

namespace Dorvane::Characters {

void DetachablePart::Reflect(engine::TypeBuilder<DetachablePart>& t) {
    t.Field("m_DropForce", &DetachablePart::m_DropForce);
    t.Field("m_DetatchAtHealth", &DetachablePart::m_DetatchAtHealth);
}

void DetachablePart::Awake() {
    collider.Reset(GetComponent<engine::Collider>());
    animator.Reset(GetComponent<engine::Animator>());
    if (Character* owner = GetComponentInParent<Character>()) health.Reset(owner->GetHealth());
    if (Health* watched = health.Get()) damage = watched->OnDamage.Subscribe([this](int, int) { OnDamage(); });
}

void DetachablePart::OnDamage() {
    Health* watched = health.Get();
    // Equality detaches too: at a threshold of 0.5, a reading of 0.5 drops the part and 0.51 keeps
    // it.
    if (detached || !watched || m_DetatchAtHealth < watched->HealthPercentage()) return;
    detached = true;
    if (engine::Animator* own = animator.Get()) own->SetEnabled(false);
    damage = {};
    engine::SceneObject& part = GetObject();
    part.SetParent(nullptr, true);
    part.SetLayer(GameLayers::Detachable);
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) body = part.AddComponent<engine::Rigidbody>();
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    // The random share is at most a fifth of the force's length: (0, 2, 0) varies by up to 0.4 in
    // any direction.
    body->AddForce(m_DropForce + 0.2f * glm::length(m_DropForce) * RandomInsideUnitSphere(), engine::ForceMode::Impulse);
    body->AddTorque(engine::Vec3(1.0f) + RandomInsideUnitSphere() * 10.0f, engine::ForceMode::Impulse);
    // Nothing in this class switches the collider off, so the delay matters for a part set up with
    // its collider disabled.
    engine::Ref<engine::Collider> held = collider;
    colliderOn = engine::Tweens::DelayedCall(0.5f, [held] {
                     if (engine::Collider* c = held.Get()) c->SetEnabled(true);
                 }).SetLink(Life());
}

}  // namespace Dorvane::Characters
