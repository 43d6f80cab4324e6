/*
 * Scales incoming damage, passes it to a Health component and announces only the hits that Health
 * accepted. Awake settles which Health is used, Start ties the failed flag to the level's events,
 * and the getters and refill methods forward to Health, giving 0 or doing nothing without one.
 */
#include "game/player/PlayerHealth.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/VibrationController.h"
#include "game/flow/LevelController.h"

namespace Dorvane::Characters::Behaviours::Player {

void PlayerHealth::Reflect(engine::TypeBuilder<PlayerHealth>& t) { t.Field("m_Health", &PlayerHealth::m_Health); }

void PlayerHealth::Awake() {
    if (!m_Health) m_Health.Reset(GetComponent<Characters::Health>());
    if (!m_Health) engine::log::Error("PlayerHealth on \"{}\": m_Health is not set and no Health is beside it", GetObject().Path());
}

void PlayerHealth::Start() {
    LevelController* level = LevelController::Instance();
    if (!level) return;
    // Read once here because a failure from before this Start raises no further event; the two
    // listeners keep the flag current afterwards.
    _levelFailed = level->IsMissionFailed();
    missionEvents.Listen(level->OnMissionFailed, [this] { _levelFailed = true; });
    missionEvents.Listen(level->OnMissionRevived, [this] { _levelFailed = false; });
}

// With a multiplier of 0.25, a hit of 10 becomes 2 (2.5 cut) and a hit of 3 becomes 0, which is
// still offered to Health.
bool PlayerHealth::DealDamage(int damageAmount, Health::DamageType damageType) {
    if (_levelFailed || !m_Health) return false;
    // Truncated toward zero, as the after-hit phase's quarter damage is meant to be.
    const int amount = static_cast<int>(_damageMultiplier * static_cast<float>(damageAmount));
    // A hit the health refused did nothing: no rumble, no flash, no after-hit phase, nothing counted.
    if (!m_Health->DealDamage(amount, damageType, false)) return false;
    KorvaKit::Utilities::VibrationController::PlayMediumTrigger();
    // PlayerInvincibility answers this event by changing the multiplier, which can only affect
    // later hits: this one is already scaled and applied.
    OnDamageReceived.Raise(amount, static_cast<int>(damageType));
    return true;
}

int PlayerHealth::GetCurrentHealth() const { return m_Health ? m_Health->CurrentHealth() : 0; }

int PlayerHealth::GetMaxHealth() const { return m_Health ? m_Health->MaxHealth : 0; }

void PlayerHealth::RestoreHealth() {
    if (m_Health) m_Health->RestoreHealth();
}

void PlayerHealth::SetMaxHealth(int health) {
    if (m_Health) m_Health->SetMaxHealth(health);
}

}  // namespace Dorvane::Characters::Behaviours::Player
