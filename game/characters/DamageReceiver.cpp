/*
 * Turns a bullet's arrival at a body part into damage, feedback and a ragdoll push. Awake looks up
 * the parts' shared Health, Character and HitEffect, and both physics contacts and direct calls
 * end in ApplyCollisionWithProjectile. That method damages the health, raises the events and then,
 * if this part has not yet seen the health empty, sends the bullet's direction to ApplyForce,
 * which can pass it on to linked parts and spin a joint. The health may be shared by several
 * parts, but the dead flag belongs to one part.
 */
#include "game/characters/DamageReceiver.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/characters/BurstWeaponDamageController.h"
#include "game/characters/Character.h"
#include "game/characters/Health.h"
#include "game/characters/HitEffect.h"
#include "game/characters/NumberPoolController.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"

#include <algorithm>
#include <cmath>

namespace Dorvane::Characters {

void DamageNumberPosition::Reflect(engine::TypeBuilder<DamageNumberPosition>& t) {
    t.Field("m_Position", &DamageNumberPosition::m_Position);
}

// The damage number type is not registered, so it stays Body until SetDamageNumberType is called.
void DamageReceiver::Reflect(engine::TypeBuilder<DamageReceiver>& t) {
    t.Field("m_IsHostage", &DamageReceiver::m_IsHostage);
    t.Field("DamageMultiplier", &DamageReceiver::DamageMultiplier);
    t.Field("Direction", &DamageReceiver::Direction);
    t.Field("m_ApplyForce", &DamageReceiver::m_ApplyForce);
    t.Field("m_MultiplyByMass", &DamageReceiver::m_MultiplyByMass);
    t.Field("m_AdditionalForceMultiplier", &DamageReceiver::m_AdditionalForceMultiplier);
    t.Field("m_PropagateForceMultiplier", &DamageReceiver::m_PropagateForceMultiplier);
    t.Field("m_PropagateForce", &DamageReceiver::m_PropagateForce);
    t.Field("m_PropagateTorqueOnJoint", &DamageReceiver::m_PropagateTorqueOnJoint);
    t.Field("m_ShowDamageNumber", &DamageReceiver::m_ShowDamageNumber);
}

void DamageReceiver::Awake() {
    health.Reset(GetComponentInParent<Health>());
    if (!health) engine::log::Error("DamageReceiver on \"{}\" has no Health on it or above it", GetObject().Path());
    _rigidbody.Reset(GetComponent<engine::Rigidbody>());
    collider.Reset(GetComponent<engine::Collider>());
    _hitEffect.Reset(GetComponentInParent<HitEffect>());
    character.Reset(GetComponentInParent<Character>());
    if (auto* marker = GetComponentInParent<DamageNumberPosition>()) {
        numberPosition.Reset(marker->Position());
    } else {
        engine::log::Error("DamageReceiver on \"{}\" lies under no DamageNumberPosition", GetObject().Path());
    }
}

void DamageReceiver::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.object || collision.object->Layer() != BULLET_LAYER) return;
    if (auto* bullet = collision.object->GetComponent<IDamageProjectile>()) ApplyCollisionWithProjectile(*bullet, 1.0f);
}

// Damage comes first, then the events, then the push, so handlers already see the new health. A
// hostage takes 1 whatever the weapon; elsewhere a multiplier of 1.5 on 7 damage gives 10.5, cut
// to 10.
void DamageReceiver::ApplyCollisionWithProjectile(const IDamageProjectile& projectile, float forceMultiplier) {
    Health* target = health.Get();
    const int before = target ? target->CurrentHealth() : 0;
    const engine::Vec3 partPosition = GetTransform().Position();
    int base = projectile.DamageAt(partPosition);
    if (auto* burst = BurstWeaponDamageController::Instance()) base = burst->GetDamageForProjectile(projectile, target, partPosition);
    // A float factor on integer damage truncates toward zero.
    const int amount = m_IsHostage ? 1 : static_cast<int>(DamageMultiplier * static_cast<float>(base));
    // Stored before the events are raised, so a handler that reads LastHitProjectile gets this
    // bullet and not the previous one.
    lastHit = ProjectileSnapshot::Of(projectile);
    const engine::Vec3 bulletPosition = projectile.CurrentPosition();
    auto* objectives = Objectives::ObjectiveManager::Instance();

    if (target && before > 0) {
        // Accuracy counts a bullet that reached a living character, once; hits on the dead do not count.
        const Character* owner = character.Get();
        // Read before DealDamage, so the shot that kills still counts toward accuracy.
        const bool livingCharacter = owner && !owner->IsDead;
        target->DealDamage(amount, DamageType::Bullet, false);
        if (auto* burst = BurstWeaponDamageController::Instance()) burst->AddHealthInDamageTakenList(target, projectile);
        if (HitEffect* flash = _hitEffect.Get()) flash->PlayHitEffect();
        ShowDamageNumber(bulletPosition, amount);
        OnDamageReceived.Raise(amount);
        if (livingCharacter && objectives && objectives->AccuracyObjective())
            objectives->AccuracyObjective()->IncreaseBulletHitCount();
    }
    // Handlers above may have destroyed the health.
    target = health.Get();
    const int after = target ? target->CurrentHealth() : 0;
    if (target && before > 0 && after == 0) OnHealthReachedZero.Raise(*this);
    // Raised even when the part has no health or the health was already 0, unlike
    // OnDamageReceived.
    OnProjectileHit.Raise();

    // Tests the part's own flag, not the health before the hit: a part first struck after another
    // part emptied the health still gets one push.
    if (target && !_isDead && target->CurrentHealth() == 0) {
        engine::Vec3 direction = bulletPosition - projectile.SpawnPosition();
        const float length = glm::length(direction);
        direction = length > 1e-5f ? direction / length : engine::Vec3(0.0f);
        ApplyForce(bulletPosition, direction, forceMultiplier);
    }
    // Recomputed on each hit, so a later hit that finds refilled health above 0 re-arms the push.
    _isDead = target && target->CurrentHealth() == 0;
}

// Uses the same truncated product as a real hit: with a multiplier of 0.5, 9 damage becomes 4,
// which kills at 4 health but not at 5.
bool DamageReceiver::WillDieIfHit(int damageAmount) const {
    const Health* target = health.Get();
    if (!target || !target->IsEnabled()) return false;
    return static_cast<int>(DamageMultiplier * static_cast<float>(damageAmount)) >= target->CurrentHealth();
}

void DamageReceiver::ShowDamageNumber(const engine::Vec3& position, int amount) const {
    if (!m_ShowDamageNumber) return;
    NumberPoolController* numbers = NumberPoolController::Instance();
    if (!numbers) return;
    switch (_damageNumberType) {
        case DamageNumberType::Head: numbers->ShowHeadDamage(position, amount); break;
        case DamageNumberType::Armor: numbers->ShowArmorDamage(position, amount); break;
        default: numbers->ShowBodyDamage(position, amount); break;
    }
}

// Linked parts are pushed first, and each link scales the multiplier: 0.5 over two links leaves
// 0.25. Links must not form a loop, since only a part linked to itself is caught here. A part with
// m_ApplyForce off also ends the chain.
void DamageReceiver::ApplyForce(const engine::Vec3& hitPoint, const engine::Vec3& forceDirection, float forceMultiplier) {
    if (!m_ApplyForce) return;
    if (DamageReceiver* next = m_PropagateForce.Get(); next && next != this)
        next->ApplyForce(hitPoint, forceDirection, m_PropagateForceMultiplier * forceMultiplier);
    if (m_PropagateTorqueOnJoint) ApplyTorqueOnJoint(hitPoint, forceDirection);
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    engine::Vec3 impulse = forceDirection * m_AdditionalForceMultiplier * forceMultiplier * static_cast<float>(RAGDOLL_FORCE);
    if (m_MultiplyByMass) impulse *= body->Mass();
    // Added after the scaling, so mass and multipliers leave it alone. A unit push along x on a
    // mass of 2, with multipliers of 1, gives 30, then 60, and ends as (60, 1, 0) with the default
    // Direction.
    impulse += Direction;
    body->AddForce(impulse, engine::ForceMode::Impulse);
}

void DamageReceiver::ApplyTorqueOnJoint(const engine::Vec3& hitPoint, const engine::Vec3& forceDirection) {
    engine::ConfigurableJoint* joint = m_PropagateTorqueOnJoint.Get();
    engine::Transform& jointTransform = joint->GetTransform();
    engine::Vec3 toJoint = jointTransform.TransformPoint(joint->Anchor()) - hitPoint;
    toJoint.y = 0.0f;
    const float length = glm::length(toJoint);
    toJoint = length > 1e-5f ? toJoint / length : engine::Vec3(0.0f);

    float angle = 0.0f;
    const float lengths = glm::length(forceDirection) * glm::length(toJoint);
    if (lengths >= 1e-15f) {
        const float cosine = std::clamp(glm::dot(forceDirection, toJoint) / lengths, -1.0f, 1.0f);
        angle = glm::degrees(std::acos(cosine));
    }
    // acos gives only 0 to 180 degrees, so the cross product supplies the sign: toJoint (1, 0, 0)
    // and a push of (0, 0, 1) give a y of -1, hence -90.
    if (glm::cross(toJoint, forceDirection).y < 0.0f) angle = -angle;

    engine::Vec3 spin = joint->TargetAngularVelocity();
    spin.y = std::clamp(angle, -200.0f, 200.0f);
    joint->SetTargetAngularVelocity(spin);
    // Stops the reset left by an earlier hit, which would otherwise zero the new spin too soon.
    jointSpinReset.Kill();
    engine::Ref<engine::ConfigurableJoint> held(joint);
    jointSpinReset = engine::Tweens::DelayedCall(0.25f, [held] {
                         if (engine::ConfigurableJoint* j = held.Get()) j->SetTargetAngularVelocity(engine::Vec3(0.0f));
                     }).SetLink(joint->GetObject().Life());
}

}  // namespace Dorvane::Characters
