// The fire control: hold to scope in and fire, release to scope out; a tap scopes in, fires once when the
// scope is up and scopes out again.
#include "engine/anim/Animator.h"
#include "engine/camera/CameraShaker.h"
#include "game/player/CameraShakeController.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "framework/VibrationController.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/RecoilHelper.h"
#include "game/player/kit/Weapon.h"

namespace Tessaly::Brackwell {

namespace {
constexpr float kStopDelayShort = 0.15f;  // automatic weapons, and any weapon once empty
// Used when a loaded, non-automatic weapon's button is released with the scope up, and after a
// tap's shot.
constexpr float kStopDelayLong = 0.7f;
constexpr float kActionFade = 0.05f;
// Spread multiplier of a burst's first round, a hundredth of the 1.0 the later rounds get; a
// scope's own multiplier replaces both while aiming.
constexpr float kBurstFirstSpread = 0.01f;
}  // namespace

// Started raises the scope, Performed tries a shot and Canceled schedules the scope's way down. A
// press during a reload leaves holdingButtonFire false, so its release does nothing either.
void Character::OnTryFire(const engine::InputActionContext& context) {
    if (!cursorLocked) return;
    if (context.Started()) {
        if (reloading) return;
        holdingButtonFire = true;
        if (_stopScopingTween.IsActive()) {
            // Pressed again before the scope went down: it stays up.
            _stopScopingTween.Kill();
            return;
        }
        AimDown();
        shotsFired = 0;
        isScoping = true;
        OnScoping.Raise(true);
    } else if (context.Performed()) {
        TryFire();
    } else if (context.Canceled()) {
        if (!holdingButtonFire) return;
        holdingButtonFire = false;
        // Released before the scope is up, which is a tap: holdingButtonFire is already false, so
        // ScopingCompleted fires the shot and lowers the scope later.
        if (!isFullyScoped) return;
        const WeaponBehaviour* weapon = equippedWeapon.Get();
        const bool shortStop = !weapon || weapon->IsAutomatic() || !weapon->HasAmmunition();
        StopScopingWithDelay(shortStop ? kStopDelayShort : kStopDelayLong);
    }
}

void Character::AimDown() {
    WeaponBehaviour* weapon = inventory ? inventory->GetEquippedWeapon() : nullptr;
    // With no weapon the cast yields null and the second test is not reached. Weapons without
    // AimDownFire leave hasStartedAiming as it was.
    if (dynamic_cast<Weapon*>(weapon) && weapon->AimDownFire()) hasStartedAiming = true;
}

void Character::ToggleAim() { hasStartedAiming = !hasStartedAiming; }

// Only the change from false to true runs ScopingCompleted, so repeated calls do not fire a tap
// twice. Weapons with AimDownFire ignore a true here, as AimingCompleted raises isFullyScoped for
// them.
void Character::SetReadyToFire(bool value) {
    if (!value) {
        isFullyScoped = false;
        return;
    }
    const WeaponBehaviour* weapon = equippedWeapon.Get();
    if (weapon && weapon->AimDownFire()) return;
    const bool was = isFullyScoped;
    isFullyScoped = true;
    if (!was) ScopingCompleted();
}

// Same edge rule as SetReadyToFire, but without the AimDownFire exception.
void Character::SetIsFullScoped(bool value) {
    const bool was = isFullyScoped;
    isFullyScoped = value;
    if (!was && value) ScopingCompleted();
}

void Character::TryFire() {
    if (!CanPlayAnimationFire()) return;
    WeaponBehaviour* weapon = equippedWeapon.Get();
    if (!weapon) return;
    if (!weapon->HasAmmunition()) {
        FireEmpty();
        return;
    }
    // Fire raises the count to 1 again, so it does not build up over an automatic's repeated
    // shots.
    if (weapon->IsAutomatic()) shotsFired = 0;
    const float rpm = weapon->GetRateOfFire();
    // The rate is in rounds per minute: at 600 the gap must exceed 60 / 600 = 0.1 s. A rate of
    // zero or less never fires, and the test order keeps it out of the division.
    if (rpm > 0.0f && Now() - lastShotTime > 60.0f / rpm) Fire();
}

void Character::FireEmpty() {
    // A dry pull also restarts the rate-of-fire interval that TryFire measures.
    lastShotTime = Now();
    if (engine::Animator* animator = characterAnimator.Get()) animator->CrossFade(kStateFireEmpty, kActionFade, layerOverlay);
}

// One trigger pull, whether it sends one round or a burst. Every refusal comes before the
// counters, so a refused pull changes neither shotsFired nor the accuracy objective.
void Character::Fire() {
    WeaponBehaviour* behaviour = equippedWeapon.Get();
    if (!behaviour || IsLowered()) return;
    if (behaviour->AimDownFire() && !isAimingCompleted) return;
    if (!isFullyScoped) return;

    ++shotsFired;
    // Accuracy counts trigger pulls: a burst is one bullet.
    if (auto* objectives = Dorvane::Objectives::ObjectiveManager::Instance())
        if (auto* accuracy = objectives->AccuracyObjective()) accuracy->IncreaseBulletCount();

    auto* weapon = dynamic_cast<Weapon*>(behaviour);
    const int burst = weapon ? weapon->BurstCount() : 1;
    if (burst < 2) {
        FireInternal(1.0f);
        FireCompleted();
        return;
    }
    FireInternal(kBurstFirstSpread);
    if (!behaviour->HasAmmunition()) {
        // The magazine ran dry on the first round: the rest of the burst has nothing to fire.
        FireCompleted();
        return;
    }
    _burstFireTween.Kill();
    // The first round has already gone, so a BurstCount of 3 loops twice, BurstDelay apart. A
    // round that empties the magazine ends the burst early through EndBurst.
    _burstFireTween = engine::Tweens::DelayedCall(weapon->BurstDelay(), [this] {
                          WeaponBehaviour* current = equippedWeapon.Get();
                          if (!current) return;
                          FireInternal(1.0f);
                          if (!current->HasAmmunition()) EndBurst();
                      })
                          .SetLoops(burst - 1)
                          .OnComplete([this] { FireCompleted(); })
                          .SetLink(Life());
}

// Cuts a running burst short and still reports its completion. Without a running burst it returns
// at once, so StopScoping can call it each time without a second FireCompleted.
void Character::EndBurst() {
    if (!_burstFireTween.IsActive()) return;
    _burstFireTween.Kill();
    _burstFireTween = engine::Tween();
    FireCompleted();
}

// Sends a single round with its recoil, event, animation and camera shake. It does not check
// ammunition; Fire and the burst callback do that between rounds.
void Character::FireInternal(float spreadMultiplier) {
    WeaponBehaviour* weapon = equippedWeapon.Get();
    if (!weapon) return;
    // Set for every round, so the next pull's interval counts from the last round of a burst.
    lastShotTime = Now();
    if (aiming)
        if (ScopeBehaviour* scope = EquippedScope()) spreadMultiplier = scope->GetMultiplierSpread();
    weapon->Fire(spreadMultiplier);
    KorvaKit::Utilities::VibrationController::PlaySelection();
    if (recoilHelper) recoilHelper->ShotFired();
    OnWeaponFired.Raise();
    if (engine::Animator* animator = characterAnimator.Get()) animator->CrossFade(kStateFire, kActionFade, layerOverlay);
    const Dorvane::Data::WeaponRecoilData& recoil = weapon->GetRecoilData();
    // One shake source per round: the scene's CameraShaker is searched for only when there is no
    // CameraShakeController.
    if (auto* shake = Dorvane::Utilities::CameraShakeController::Instance)
        shake->Shake(&recoil);
    else if (auto* shaker = GetWorld().FindObjectOfType<engine::CameraShaker>())
        shaker->ShakeOnce(recoil.Power, recoil.Roughness, 0.0f, recoil.FadeOutTime);
}

// Runs once per pull, after the last round. A bolt-action weapon with rounds left starts its bolt;
// an empty one skips the bolt and may reload automatically.
void Character::FireCompleted() {
    WeaponBehaviour* weapon = equippedWeapon.Get();
    if (!weapon) return;
    weapon->FireCompleted();
    if (weapon->IsBoltAction() && weapon->HasAmmunition()) {
        if (engine::Animator* animator = characterAnimator.Get()) animator->SetBool(AHashes::Bolt, true);
        bolting = true;
    } else if (!weapon->HasAmmunition() && weapon->GetAutomaticallyReloadOnEmpty()) {
        TryReloadAutomatic();
    }
}

void Character::AimingCompleted() {
    // Repeated calls while the delay runs do not restart it.
    if (_aimDownTween.IsActive()) return;
    _aimDownTween = engine::Tweens::DelayedCall(m_AimDownExtraDelay, [this] {
                        // Both flags must be set before ScopingCompleted, because a tap fires from
                        // inside it and Fire refuses the shot while either is false.
                        isAimingCompleted = true;
                        const bool was = isFullyScoped;
                        isFullyScoped = true;
                        if (!was) ScopingCompleted();
                    }).SetLink(Life());
}

// Finishes a tap. With the button still held it only raises the event, leaving the shot to
// OnTryFire; a weapon that disables tap-to-fire scopes out at once without shooting.
void Character::ScopingCompleted() {
    OnScopingCompleted.Raise();
    if (holdingButtonFire) return;
    const WeaponBehaviour* weapon = equippedWeapon.Get();
    if (weapon && weapon->GetDisableTapToFire()) {
        StopScoping();
        return;
    }
    TryFire();
    StopScopingWithDelay(kStopDelayLong);
}

// The latest call replaces a pending one. A delay of exactly zero selects m_DelayForStopScoping,
// not an immediate stop.
void Character::StopScopingWithDelay(float delay) {
    _stopScopingTween.Kill();
    if (delay == 0.0f) delay = m_DelayForStopScoping;
    _stopScopingTween = engine::Tweens::DelayedCall(delay, [this] { StopScoping(); }).SetLink(Life());
    // Reset now, not when the scope goes down: a new press during the delay keeps the scope up and
    // returns before OnTryFire's own reset.
    shotsFired = 0;
}

void Character::StopScoping() {
    // Rounds still due in a burst are dropped before the scope state changes.
    EndBurst();
    isScoping = false;
    StopAimDown();
    OnScoping.Raise(false);
}

void Character::StopAimDown() {
    // Otherwise a pending AimingCompleted could mark the scope as up after the release.
    _aimDownTween.Kill();
    _aimDownReleaseTween.Kill();
    const auto* weapon = dynamic_cast<const Weapon*>(equippedWeapon.Get());
    const float delay = weapon ? weapon->AimDownReleaseDelay() : 0.0f;
    // With a release delay the aim flags hold until it ends; with none, or an equipped weapon that
    // is not a Weapon, they clear at once.
    if (delay > 0.0f) {
        _aimDownReleaseTween = engine::Tweens::DelayedCall(delay, [this] {
                                   hasStartedAiming = false;
                                   isAimingCompleted = false;
                               }).SetLink(Life());
        return;
    }
    hasStartedAiming = false;
    isAimingCompleted = false;
}

}  // namespace Tessaly::Brackwell
