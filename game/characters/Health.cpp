/*
 * Applies damage to an integer health count and tells listeners what was really taken. DealDamage
 * passes its guards, opens the invincibility window if there is one, limits the amount by the
 * floor, stores the result and raises OnDamage. Reset and RestoreHealth both refill and re-enable,
 * differing only in the event they raise; neither touches the floor or a running window.
 */
#include "game/characters/Health.h"

#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Dorvane::Characters {

void Health::Reflect(engine::TypeBuilder<Health>& t) {
    t.Field("m_IsImmortal", &Health::m_IsImmortal);
    t.Field("m_HasInvincibility", &Health::m_HasInvincibility);
    t.Field("m_InvincibilityDelay", &Health::m_InvincibilityDelay);
    t.Field("MaxHealth", &Health::MaxHealth);
}

void Health::Awake() { currentHealth = MaxHealth; }

bool Health::DealDamage(int amount, DamageType damageType, bool force) {
    if ((m_IsImmortal && !force) || !isEnabled || _isInvincible) return false;

    // The window opens on an accepted hit, before the amount is worked out, so even a hit that
    // takes 0 starts it. With a delay of 1.0, further hits in the next second return false, forced
    // ones included.
    if (m_HasInvincibility) {
        _isInvincible = true;
        invincibilityEnd.Kill();
        invincibilityEnd = engine::Tweens::DelayedCall(m_InvincibilityDelay, [this] { _isInvincible = false; })
                               .SetLink(Life());
    }
    lastDamageType = damageType;

    const int current = currentHealth;
    const int requested = current <= 0 ? 0 : amount;
    // Never more than lies above the floor (and above 0), never less than nothing: a floor at or above
    // the current health, or a negative amount, must not heal.
    const int headroom = std::max(0, current - std::max(_lowestPossibleHealth, 0));
    // With health 30, floor 10 and amount 50, headroom is 20, so 20 is dealt and 10 remains. At
    // health 0 the request is already 0, yet OnDamage is still raised and the call returns true.
    const int dealt = std::clamp(requested, 0, headroom);
    currentHealth = current - dealt;
    OnDamage.Raise(dealt, currentHealth);
    return true;
}

void Health::SetMaxHealth(int health) {
    MaxHealth = health;
    currentHealth = health;
}

void Health::Reset() {
    isEnabled = true;
    currentHealth = MaxHealth;
    OnHealthReset.Raise();
}

void Health::RestoreHealth() {
    isEnabled = true;
    currentHealth = MaxHealth;
    OnRestoreHealth.Raise();
}

float Health::HealthPercentage() const {
    // The cast keeps the fraction: 25 of 100 gives 0.25, where integer division would give 0.
    return MaxHealth == 0 ? 0.0f : static_cast<float>(currentHealth) / static_cast<float>(MaxHealth);
}

}  // namespace Dorvane::Characters
