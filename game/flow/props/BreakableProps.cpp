/*
 * Swaps an intact object for its broken pieces and pushes the pieces apart with physics. Both
 * components start with the intact object shown, the pieces hidden and their bodies kinematic, and
 * a break turns all three round. In ObjectBrokenEffect, collisions and blasts both lead to Break
 * and share isBroken, so whichever comes first wins. After that, optional delayed calls switch off
 * the pieces' colliders and freeze their bodies. The body and collider lists must be filled
 * beforehand, for which GetPhysicsBodies serves.
 */
#include "game/flow/props/BreakableProps.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/services/AudioManager.h"

namespace Dorvane::Utilities {

void TrainExplosion::Reflect(engine::TypeBuilder<TrainExplosion>& t) {
    t.Field("m_ActualTrain", &TrainExplosion::m_ActualTrain);
    t.Field("m_BrokenTrain", &TrainExplosion::m_BrokenTrain);
    t.Field("m_Rigidbodies", &TrainExplosion::m_Rigidbodies);
    t.Field("m_ExplosionForce", &TrainExplosion::m_ExplosionForce);
    t.Field("m_ExplosionRadius", &TrainExplosion::m_ExplosionRadius);
}

void TrainExplosion::Start() {
    if (auto* intact = m_ActualTrain.Get()) intact->SetActive(true);
    if (auto* wreck = m_BrokenTrain.Get()) wreck->SetActive(false);
    for (auto& body : m_Rigidbodies)
        if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(true);
}

// The arguments go unused: every break pushes from this object's own position with
// kTrainBlastForce. No flag stops a second call, so each hit counts in breaks and pushes the
// pieces again from wherever they lie.
void TrainExplosion::TakeDamage(int, float, const engine::Vec3&) {
    ++breaks;
    if (auto* intact = m_ActualTrain.Get()) intact->SetActive(false);
    if (auto* wreck = m_BrokenTrain.Get()) wreck->SetActive(true);
    const engine::Vec3 centre = GetTransform().Position();
    for (auto& body : m_Rigidbodies) {
        engine::Rigidbody* b = body.Get();
        if (!b) continue;
        // A kinematic body does not respond to forces, so this has to come before the push.
        b->SetIsKinematic(false);
        b->AddExplosionForce(kTrainBlastForce, centre, m_ExplosionRadius, 0.0f, engine::ForceMode::Force);
    }
}

void ObjectBrokenEffect::Reflect(engine::TypeBuilder<ObjectBrokenEffect>& t) {
    t.Field("m_ActualObject", &ObjectBrokenEffect::m_ActualObject);
    t.Field("m_Collider", &ObjectBrokenEffect::m_Collider);
    t.Field("m_BrokenObject", &ObjectBrokenEffect::m_BrokenObject);
    t.Field("m_BrokenObjectRbList", &ObjectBrokenEffect::m_BrokenObjectRbList);
    t.Field("m_ColliderObjectList", &ObjectBrokenEffect::m_ColliderObjectList);
    t.Field("m_TurnOffColliderAfterBroken", &ObjectBrokenEffect::m_TurnOffColliderAfterBroken);
    t.Field("m_TurnOffColliderDelay", &ObjectBrokenEffect::m_TurnOffColliderDelay);
    t.Field("m_TurnOffPhysicAfterBroken", &ObjectBrokenEffect::m_TurnOffPhysicAfterBroken);
    t.Field("m_TurnOffPhysicsDelay", &ObjectBrokenEffect::m_TurnOffPhysicsDelay);
    t.Field("m_ForceAmount", &ObjectBrokenEffect::m_ForceAmount);
    t.Field("m_ForceRadius", &ObjectBrokenEffect::m_ForceRadius);
    t.Field("m_IntractableLayer", &ObjectBrokenEffect::m_IntractableLayer);
    t.Field("m_BreakSfx", &ObjectBrokenEffect::m_BreakSfx);
}

void ObjectBrokenEffect::Awake() {
    if (auto* intact = m_ActualObject.Get()) intact->SetActive(true);
    if (auto* pieces = m_BrokenObject.Get()) pieces->SetActive(false);
    for (auto& body : m_BrokenObjectRbList)
        if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(true);
}

void ObjectBrokenEffect::OnCollisionEnter(const engine::Collision& collision) {
    if (isBroken || !collision.object) return;
    const int layer = collision.object->Layer();
    // m_IntractableLayer is a bit mask with one bit per layer: layer 8 passes when bit 8, value
    // 256, is set, and a mask of 0 lets no contact through. The range test comes first because
    // shifting a 32-bit value by a negative count or by 32 and more is undefined.
    if (layer < 0 || layer > 31 || ((m_IntractableLayer >> layer) & 1u) == 0) return;
    isBroken = true;
    // A contact pushes the pieces out from the prop's own position, whereas TakeDamage pushes them
    // from the position it is given.
    Break(GetTransform().Position());
}

void ObjectBrokenEffect::TakeDamage(int, float, const engine::Vec3& position) {
    if (isBroken) return;
    isBroken = true;
    Break(position);
}

// Does not look at isBroken itself: both callers here test and set it first, which keeps a prop
// from breaking twice.
void ObjectBrokenEffect::Break(const engine::Vec3& position) {
    ++breaks;
    if (auto* intact = m_ActualObject.Get()) intact->SetActive(false);
    if (auto* collider = m_Collider.Get()) collider->SetEnabled(false);
    if (auto* pieces = m_BrokenObject.Get()) pieces->SetActive(true);
    if (!m_BreakSfx.empty()) AudioManager::Play(m_BreakSfx, 1.0f);
    for (auto& body : m_BrokenObjectRbList) {
        engine::Rigidbody* b = body.Get();
        if (!b) continue;
        b->SetIsKinematic(false);
        b->AddExplosionForce(m_ForceAmount, position, m_ForceRadius, 0.5f, engine::ForceMode::Impulse);
        const int spin = KorvaKit::Utilities::RandomNumber::GetNextRandomNumber(-8, 8);  // -8 to 7
        b->AddTorque({0.0f, static_cast<float>(spin), 0.0f});
    }
    // The callback holds a bare this, so the link to Life() ends the call along with the
    // component.
    if (m_TurnOffColliderAfterBroken) engine::Tweens::DelayedCall(m_TurnOffColliderDelay, [this] { TurnOffCollider(); }, true).SetLink(Life());
    if (m_TurnOffPhysicAfterBroken) engine::Tweens::DelayedCall(m_TurnOffPhysicsDelay, [this] { TurnOffPhysics(); }, true).SetLink(Life());
}

void ObjectBrokenEffect::TurnOffCollider() {
    for (auto& collider : m_ColliderObjectList)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

void ObjectBrokenEffect::TurnOffPhysics() {
    for (auto& body : m_BrokenObjectRbList)
        if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(true);
}

void ObjectBrokenEffect::GetPhysicsBodies() {
    // Emptied first so that a second run does not list pieces twice; without a root for the pieces
    // both lists stay empty.
    m_BrokenObjectRbList.clear();
    m_ColliderObjectList.clear();
    engine::SceneObject* pieces = m_BrokenObject.Get();
    if (!pieces) return;
    for (engine::Rigidbody* b : pieces->GetComponentsInChildren<engine::Rigidbody>(true)) m_BrokenObjectRbList.emplace_back(b);
    for (engine::Collider* c : pieces->GetComponentsInChildren<engine::Collider>(true)) m_ColliderObjectList.emplace_back(c);
}

}  // namespace Dorvane::Utilities
