#pragma once
// The player's damage entry: every enemy hit on the player comes through DealDamage, which scales it by
// the invincibility keeper's multiplier, hands it to the player's Health and tells the listeners (the
// damage flash, the invincibility windows, the spot meter, the health challenge, the damage analytics).
// Once the mission has failed no hit counts until the player is revived.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/UniqueListeners.h"
#include "game/characters/Health.h"
#include "game/flow/PlayerLink.h"

namespace Dorvane::Characters::Behaviours::Player {

class PlayerHealth final : public engine::Component, public IPlayerHealth, public IPlayerHealthRefill {
    DORVANE_OBJECT(PlayerHealth, engine::Component)

public:
    // (damageAmount, damageType): the damage type is Health::DamageType as an integer, as the mission's
    // seam carries it.
    using DamageReceived = engine::Event<PlayerHealth, int, int>;

    // The player's hit points; the Health beside this component when not set.
    engine::Ref<Characters::Health> m_Health;

    // Raised after each hit the health took, with the scaled amount.
    DamageReceived OnDamageReceived;

    static void Reflect(engine::TypeBuilder<PlayerHealth>& t);

    void Awake() override;
    void Start() override;

    // An enemy's hit. False, with no haptic and no event, once the mission has failed or when the health
    // refused the hit (immortal, disabled, inside its own invincibility window).
    bool DealDamage(int damageAmount, Health::DamageType damageType);
    void SetDamageMultiplier(float value) { _damageMultiplier = value; }
    float DamageMultiplier() const { return _damageMultiplier; }
    bool IsLevelFailed() const { return _levelFailed; }
    Characters::Health* GetHealth() const { return m_Health.Get(); }

    // IPlayerHealth
    int GetCurrentHealth() const override;
    int GetMaxHealth() const override;
    engine::EventSink<int, int>& DamageReceivedEvent() override { return OnDamageReceived; }
    // IPlayerHealthRefill
    void RestoreHealth() override;
    void SetMaxHealth(int health) override;

private:
    bool _levelFailed = false;
    float _damageMultiplier = 1.0f;
    engine::UniqueListeners missionEvents;
};

}  // namespace Dorvane::Characters::Behaviours::Player
