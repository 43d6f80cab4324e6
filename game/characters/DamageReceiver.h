#pragma once
// One hittable body part: the collider a bullet strikes carries a DamageReceiver with that part's
// damage multiplier. A hit turns the bullet's damage into hit points on the character's Health, flashes
// the body, shows a floating number and, on the hit that empties the health, pushes the ragdoll along
// the bullet's path.
//
// Callers (the shooter kit's weapon and bullets, scripted shots):
//   receiver.ApplyCollisionWithProjectile(bullet, 1.0f);   // a bullet that reached this part
//   receiver.WillDieIfHit(damage);                          // before a shot, for the kill camera
// A bullet object on layer GameLayers::Bullet whose components implement IDamageProjectile also hits
// the part on a physics contact.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/characters/DamageSource.h"

#include <cstdint>

namespace engine {
class ConfigurableJoint;
class Rigidbody;
class Collider;
}  // namespace engine

namespace Dorvane::Characters {

class Health;
class HitEffect;
class Character;

// Marks where a character's damage numbers rise from; every body part lies under one.
class DamageNumberPosition : public engine::Component {
    DORVANE_OBJECT(DamageNumberPosition, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_Position;

    static void Reflect(engine::TypeBuilder<DamageNumberPosition>& t);
    engine::SceneObject* Position() const { return m_Position ? m_Position.Get() : &GetObject(); }
};

class DamageReceiver : public engine::Component {
    DORVANE_OBJECT(DamageReceiver, engine::Component)

public:
    enum class DamageNumberType : std::int32_t { Body = 0, Head = 1, Armor = 2 };

    static constexpr int BULLET_LAYER = 15;
    static constexpr int RAGDOLL_FORCE = 30;

    bool m_IsHostage = false;
    float DamageMultiplier = 1.0f;
    engine::Vec3 Direction{0.0f, 1.0f, 0.0f};
    bool m_ApplyForce = true;
    bool m_MultiplyByMass = true;
    float m_AdditionalForceMultiplier = 1.0f;
    float m_PropagateForceMultiplier = 1.0f;
    engine::Ref<DamageReceiver> m_PropagateForce;
    engine::Ref<engine::ConfigurableJoint> m_PropagateTorqueOnJoint;
    bool m_ShowDamageNumber = true;

    // This hit took the health from above 0 to 0.
    engine::Event<DamageReceiver, DamageReceiver&> OnHealthReachedZero;
    // Damage was applied; the amount requested.
    engine::Event<DamageReceiver, int> OnDamageReceived;
    // Any bullet reached this part.
    engine::Event<DamageReceiver> OnProjectileHit;

    static void Reflect(engine::TypeBuilder<DamageReceiver>& t);

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void ApplyCollisionWithProjectile(const IDamageProjectile& projectile, float forceMultiplier = 1.0f);
    // Whether `damageAmount` on this part would empty the health (no hostage rule, armour or fall-off).
    bool WillDieIfHit(int damageAmount) const;
    void SetDamageNumberType(DamageNumberType type) { _damageNumberType = type; }
    DamageNumberType GetDamageNumberType() const { return _damageNumberType; }

    void ApplyForce(const engine::Vec3& hitPoint, const engine::Vec3& forceDirection, float forceMultiplier);

    Dorvane::Characters::Health* GetHealth() const { return health.Get(); }
    engine::Rigidbody* GetRigidbody() const { return _rigidbody.Get(); }
    engine::Collider* GetCollider() const { return collider.Get(); }
    // The character the part belongs to (the first among its parents), or null (a prop, an armour piece
    // that fell off).
    Dorvane::Characters::Character* GetCharacter() const { return character.Get(); }
    const ProjectileSnapshot& LastHitProjectile() const { return lastHit; }

private:
    void ApplyTorqueOnJoint(const engine::Vec3& hitPoint, const engine::Vec3& forceDirection);
    void ShowDamageNumber(const engine::Vec3& position, int amount) const;

    engine::Ref<Dorvane::Characters::Health> health;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> collider;
    engine::Ref<HitEffect> _hitEffect;
    engine::Ref<Dorvane::Characters::Character> character;
    engine::Ref<engine::SceneObject> numberPosition;
    DamageNumberType _damageNumberType = DamageNumberType::Body;
    bool _isDead = false;
    ProjectileSnapshot lastHit;
    engine::Tween jointSpinReset;
};

}  // namespace Dorvane::Characters
