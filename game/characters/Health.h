#pragma once
// Integer hit points: the one place where damage is applied. Every source of damage ends in DealDamage,
// behind three guards (immortal unless forced, disabled, inside the invincibility window) and above a
// floor that the health never drops below.
#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/flow/MissionCharacter.h"

namespace Dorvane::Characters {

class Health : public engine::Component {
    DORVANE_OBJECT(Health, engine::Component)

public:
    using DamageType = Characters::DamageType;
    // (damageDealt, currentHealth after the hit)
    using DamageDealtDelegate = engine::Event<Health, int, int>;

    bool m_IsImmortal = false;
    bool m_HasInvincibility = false;
    float m_InvincibilityDelay = 1.0f;  // seconds of scaled time
    int MaxHealth = 100;

    DamageDealtDelegate OnDamage;
    engine::Event<Health> OnHealthReset;
    engine::Event<Health> OnRestoreHealth;

    static void Reflect(engine::TypeBuilder<Health>& t);

    void Awake() override;

    // The only damage entry. `force` gets past immortality (a hostage's execution), nothing else. False
    // when a guard refused the hit (immortal, disabled, inside the invincibility window): nothing changed
    // and OnDamage was not raised.
    bool DealDamage(int amount, DamageType damageType, bool force = false);
    // Sets the full and the current health; raises nothing.
    void SetMaxHealth(int health);
    void Reset();
    void RestoreHealth();
    void SetAsEnabled(bool value) { isEnabled = value; }
    // The floor: damage never takes the health below it.
    void SetLowestPossibleHealthAmount(int value) { _lowestPossibleHealth = value; }

    int CurrentHealth() const { return currentHealth; }
    float HealthPercentage() const;
    bool IsEnabled() const { return isEnabled; }
    DamageType LastDamageType() const { return lastDamageType; }
    bool IsInvincible() const { return _isInvincible; }
    int LowestPossibleHealth() const { return _lowestPossibleHealth; }

private:
    int currentHealth = 100;
    bool isEnabled = true;
    DamageType lastDamageType = DamageType::Slash;
    bool _isInvincible = false;
    int _lowestPossibleHealth = 0;
    engine::Tween invincibilityEnd;
};

}  // namespace Dorvane::Characters
