#pragma once
// When enemy fire may hit the player. Never in cover, never unless the player is scoping with the fire
// button held, not during a short grace time after a scoping change; then not within the current window,
// and a hit is forced once the window plus the row's Max has passed. A hit opens a short after-hit phase
// with reduced damage, after which the window is longer until the next scoping change. The row is the
// weapon class equipped when the player started (the bonus row on bonus levels). All times are the
// scaled game clock.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/UniqueListeners.h"
#include "game/player/PlayerInvincibilityData.h"
#include "game/progression/WeaponTypes.h"

namespace Tessaly::Brackwell {
class Character;
}

namespace Dorvane::Characters::Behaviours::Player {

class PlayerCoverBehaviour;
class PlayerHealth;

class PlayerInvincibility final : public engine::Component {
    DORVANE_OBJECT(PlayerInvincibility, engine::Component)

public:
    static constexpr const char* kResetAfterGettingShot = "ResetInvincibilityAfterGettingShot";

    engine::Ref<Data::PlayerInvincibilityData> m_Data;

    static PlayerInvincibility* Instance();

    static void Reflect(engine::TypeBuilder<PlayerInvincibility>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Asked by an enemy bullet before its hit counts.
    bool CanBeShotByProjectile() const;
    // Asked before an enemy fires at the player.
    bool CanBeShot() const;
    // Asked by an enemy's ranged attack: this shot must hit.
    bool MustGetHit() const;

    void ResetInvincibilityDuration();
    void ResetInvincibilityAfterGettingShot();

    float InvincibilityDuration() const { return _invincibilityDuration; }
    float MaxInvincibilityDuration() const { return _maxInvincibilityDuration; }
    Data::WeaponClass CurrentWeaponClass() const { return _currentWeaponClass; }
    bool IsAfterHitPhase() const { return IsInvoking(kResetAfterGettingShot); }

private:
    void OnScoping(bool isScoping);
    void OnScopingCompleted();
    void OnDamageReceived();
    // The rows for a scoping change and for the end of an after-hit phase (they differ for a special
    // weapon); null without data.
    const Data::PlayerInvincibilityData::WeaponValue* ResetRow() const;
    const Data::PlayerInvincibilityData::WeaponValue* AfterHitRow() const;
    bool IsBonusLevel() const;
    float Now() const;

    engine::Ref<PlayerCoverBehaviour> _playerCoverBehaviour;
    engine::Ref<PlayerHealth> _playerHealth;
    engine::Ref<Tessaly::Brackwell::Character> _assetCharacter;
    float _scopingStartedAt = 0.0f;
    float _invincibilityDuration = 0.0f;
    float _maxInvincibilityDuration = 0.0f;
    Data::WeaponClass _currentWeaponClass = Data::WeaponClass::Pistol;
    float _lastDamageTakenAt = 0.0f;
    engine::UniqueListeners listeners;
};

}  // namespace Dorvane::Characters::Behaviours::Player
