/*
 * Keeps the timers that decide when enemy fire may or must hit, and lowers and restores the
 * player's damage multiplier around a hit. Scoping events and accepted damage move the timestamps
 * and windows; the three queries compare these with the clock and change nothing, each adding a
 * condition to the one before. A delayed call, named in Awake and scheduled by a hit, closes the
 * after-hit phase, and its being pending is what marks that phase as running.
 */
#include "game/player/PlayerInvincibility.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/player/PlayerCoverBehaviour.h"
#include "game/player/PlayerHealth.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/progression/WeaponData.h"

namespace Dorvane::Characters::Behaviours::Player {

namespace {
// A function-local static is built on first use, so it does not depend on the order in which
// source files initialise their globals.
engine::Ref<PlayerInvincibility>& CurrentInstance() {
    static engine::Ref<PlayerInvincibility> instance;
    return instance;
}
const engine::StaticResetRegistration resetInstance{"Dorvane::PlayerInvincibility", [] { CurrentInstance().Reset(); }};
}  // namespace

PlayerInvincibility* PlayerInvincibility::Instance() { return CurrentInstance().Get(); }

void PlayerInvincibility::Reflect(engine::TypeBuilder<PlayerInvincibility>& t) { t.Field("m_Data", &PlayerInvincibility::m_Data); }

void PlayerInvincibility::Awake() {
    CurrentInstance().Reset(this);
    // Ties the name to the method before anything invokes, cancels or queries it by that name.
    Invokable(kResetAfterGettingShot, [this] { ResetInvincibilityAfterGettingShot(); });
}

void PlayerInvincibility::Start() {
    if (!m_Data) engine::log::Error("PlayerInvincibility on \"{}\": m_Data is not set; enemies can never hit the player", GetObject().Path());
    _playerCoverBehaviour.Reset(GetComponent<PlayerCoverBehaviour>());
    _playerHealth.Reset(GetComponent<PlayerHealth>());
    _assetCharacter.Reset(GetComponent<Tessaly::Brackwell::Character>());
    if (PlayerHealth* health = _playerHealth.Get())
        listeners.Listen(health->OnDamageReceived, [this](int, int) { OnDamageReceived(); });
    if (Tessaly::Brackwell::Character* character = _assetCharacter.Get()) {
        listeners.Listen(character->OnScoping, [this](bool value) { OnScoping(value); });
        listeners.Listen(character->OnScopingCompleted, [this] { OnScopingCompleted(); });
        // Must come before ResetInvincibilityDuration below, which picks its row by class. Without
        // a character, an inventory or an equipped weapon the class stays Pistol.
        if (Tessaly::Brackwell::InventoryBehaviour* inventory = character->GetInventory())
            if (const Data::WeaponData* equipped = inventory->GetEquipped()) _currentWeaponClass = equipped->Class;
    }
    ResetInvincibilityDuration();
}

void PlayerInvincibility::OnDestroy() {
    // If another instance has registered itself meanwhile, its registration is left in place.
    if (CurrentInstance().Get() == this) CurrentInstance().Reset();
}

float PlayerInvincibility::Now() const { return static_cast<float>(GetWorld().GetTime().TimeSinceStart()); }

bool PlayerInvincibility::IsBonusLevel() const {
    const LevelController* level = LevelController::Instance();
    const LevelData* data = level ? level->GetLevelData() : nullptr;
    return data && data->IsBonusLevel;
}

// A Special weapon ends up on the Pistol row here but on the Rifle row in AfterHitRow. With no
// level or level data, the level counts as a normal one.
const Data::PlayerInvincibilityData::WeaponValue* PlayerInvincibility::ResetRow() const {
    const Data::PlayerInvincibilityData* data = m_Data.Get();
    if (!data) return nullptr;
    if (IsBonusLevel()) return &data->BonusWeapon;
    switch (_currentWeaponClass) {
        case Data::WeaponClass::Rifle: return &data->Rifle;
        case Data::WeaponClass::Sniper: return &data->Sniper;
        case Data::WeaponClass::Pistol:
        case Data::WeaponClass::Special: break;
    }
    return &data->Pistol;
}

const Data::PlayerInvincibilityData::WeaponValue* PlayerInvincibility::AfterHitRow() const {
    const Data::PlayerInvincibilityData* data = m_Data.Get();
    if (!data) return nullptr;
    if (IsBonusLevel()) return &data->BonusWeapon;
    switch (_currentWeaponClass) {
        case Data::WeaponClass::Pistol: return &data->Pistol;
        case Data::WeaponClass::Sniper: return &data->Sniper;
        case Data::WeaponClass::Rifle:
        case Data::WeaponClass::Special: break;
    }
    return &data->Rifle;
}

// Leaves out the damage window, so a bullet already on its way can land inside it; that is how a
// second hit can arrive during the after-hit phase.
bool PlayerInvincibility::CanBeShotByProjectile() const {
    if (!m_Data) return false;
    if (_playerCoverBehaviour && _playerCoverBehaviour->IsInCover()) return false;
    const Tessaly::Brackwell::Character* character = _assetCharacter.Get();
    if (!character || !character->IsScoping() || !character->IsHoldingButtonFire()) return false;
    return Now() > _scopingStartedAt + m_Data->ScopingInvincibility;
}

bool PlayerInvincibility::CanBeShot() const {
    return CanBeShotByProjectile() && Now() > _lastDamageTakenAt + _invincibilityDuration;
}

// With the last hit at 10 s, a window of 1 and a Max of 1, CanBeShot turns true after 11 s and
// this after 12 s. Because it builds on CanBeShot, cover or a released fire button rules out a
// forced hit however long the wait.
bool PlayerInvincibility::MustGetHit() const {
    return CanBeShot() && Now() > _lastDamageTakenAt + _invincibilityDuration + _maxInvincibilityDuration;
}

void PlayerInvincibility::ResetInvincibilityDuration() {
    // A call left pending would later replace the window set here with the after-hit one.
    CancelInvoke(kResetAfterGettingShot);
    if (const auto* row = ResetRow()) {
        _invincibilityDuration = row->Default;
        _maxInvincibilityDuration = row->Max;
    }
    if (PlayerHealth* health = _playerHealth.Get()) health->SetDamageMultiplier(1.0f);
}

// The window counts from the end of the phase, not from the hit. Max is not touched, so the value
// from the last scoping change still applies.
void PlayerInvincibility::ResetInvincibilityAfterGettingShot() {
    _lastDamageTakenAt = Now();
    if (const auto* row = AfterHitRow()) _invincibilityDuration = row->Default + row->Extra;
    if (PlayerHealth* health = _playerHealth.Get()) health->SetDamageMultiplier(1.0f);
}

void PlayerInvincibility::OnScoping(bool) {
    // Starting and stopping to scope are treated alike. _lastDamageTakenAt also serves as the
    // start of the window, so it moves here without any damage; grace time and window then run
    // side by side, not one after the other.
    _scopingStartedAt = _lastDamageTakenAt = Now();
    ResetInvincibilityDuration();
}

// Restarts the window once more when the scoping change is complete, while the grace time keeps
// its earlier start.
void PlayerInvincibility::OnScopingCompleted() { _lastDamageTakenAt = Now(); }

void PlayerInvincibility::OnDamageReceived() {
    // A second hit inside the after-hit phase ends that phase at once.
    if (IsInvoking(kResetAfterGettingShot)) {
        // Cancelled before the direct call, or the scheduled one would still fire and restart the
        // window a second time.
        CancelInvoke(kResetAfterGettingShot);
        ResetInvincibilityAfterGettingShot();
        return;
    }
    if (!m_Data) return;
    _lastDamageTakenAt = Now();
    // With the data defaults, a hit at 10 s lets enemies fire again after 10.1 s at a quarter of
    // the damage. At 10.5 s full damage returns and a window of Default + Extra = 1 s begins,
    // ending at 11.5 s.
    _invincibilityDuration = m_Data->ResetDelayAfterHit.x;
    if (PlayerHealth* health = _playerHealth.Get()) health->SetDamageMultiplier(m_Data->DamageMultiplierWithinResetDelay);
    Invoke(kResetAfterGettingShot, m_Data->ResetDelayAfterHit.y);
}

}  // namespace Dorvane::Characters::Behaviours::Player
