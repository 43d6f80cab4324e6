/*
 * Drives a shield carrier's loop of hiding, aiming, firing and hiding again. Update polls the
 * cover time and, once it has run out, calls Aim, whose delayed completion sets the gun's CanShoot
 * flag. Finished bursts come back through OnBurst, which counts them against the drawn number,
 * closes the gun and leads to HideBehindShield, whose completion starts the next cover time. The
 * tweens double as state, since other methods ask whether they are active before acting. Awake has
 * to resolve the component references first, because the later callbacks read them and skip
 * whatever was not found.
 */
#include "game/characters/Shield.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/characters/AimIkUpdater.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Armor.h"
#include "game/characters/Character.h"
#include "game/characters/CoverBehaviour.h"
#include "game/characters/DamageReceiver.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/Health.h"
#include "game/characters/HitEffect.h"

namespace Dorvane::Characters::Behaviours::NPC {

using KorvaKit::Utilities::RandomNumber;

namespace {
// A polled timer whose interval is exactly `seconds`.
void Restart(KorvaKit::Utilities::Timer& timer, float seconds) {
    timer.m_Delay = seconds;
    // Callers pass a value that is already drawn at random, so the timer's own offset is cleared;
    // a draw of 1.8 stays 1.8 seconds.
    timer.m_RandomOffset = 0.0f;
    timer.Reset();
}
}  // namespace

void Shield::Reflect(engine::TypeBuilder<Shield>& t) {
    t.Field("m_AimIK", &Shield::m_AimIK);
    t.Field("m_ShieldIK", &Shield::m_ShieldIK);
    t.Field("m_NoOfShot", &Shield::m_NoOfShot);
    t.Field("m_DelayBetweenShots", &Shield::m_DelayBetweenShots);
    t.Field("m_CoverDuration", &Shield::m_CoverDuration);
    t.Field("m_AimingDuration", &Shield::m_AimingDuration);
    t.Field("m_HidingDuration", &Shield::m_HidingDuration);
}

void Shield::Awake() {
    _animator.Reset(GetComponentInParent<engine::Animator>());
    // With no animator on this object or its parents, the one the owning Character holds is used
    // instead.
    if (!_animator)
        if (auto* body = GetComponentInParent<Character>()) _animator.Reset(body->GetAnimator());
    _gunAttackBehaviour.Reset(GetComponentInParent<GunAttackBehaviour>());
    _armor.Reset(GetComponent<Armor>());
    _aimIkUpdater.Reset(GetComponentInParent<AimIkUpdater>());
    // The updater may sit below the gun behaviour's object instead of above the shield, so the
    // search goes up first and then down from there.
    if (!_aimIkUpdater)
        if (auto* gun = _gunAttackBehaviour.Get()) _aimIkUpdater.Reset(gun->GetObject().GetComponentInChildren<AimIkUpdater>());
    _hitEffect.Reset(GetComponentInParent<HitEffect>());
    _damageReceiver.Reset(GetComponent<DamageReceiver>());
    _coverBehaviour.Reset(GetComponentInParent<CoverBehaviour>());
    Restart(_shootingDelayTimer, 0.0f);
    Restart(_coverTimer, 0.0f);
}

void Shield::OnEnable() {
    // Layers 4 and 5 carry the shield's animation; both get full weight here and OnDetach fades
    // them to zero.
    SetLayer(4, 1.0f);
    SetLayer(5, 1.0f);
    if (AimIkUpdater* aim = _aimIkUpdater.Get(); aim && m_ShieldIK) aim->SetAimIK(m_ShieldIK.Get());
}

void Shield::Start() {
    // Holds the first cover time back until Update sees that the cover behaviour allows shooting.
    _forceCoverOnce = true;
    if (CoverBehaviour* cover = _coverBehaviour.Get())
        Listen(cover->OnRunningToStandingPosition, [this](EnemyStandingPlace&) {
            // The gun is closed at once, while the hide itself takes m_HidingDuration. The empty
            // callback means that this hide does not start a new cover time.
            if (GunAttackBehaviour* gun = _gunAttackBehaviour.Get()) gun->CanShoot = false;
            HideBehindShield({});
        });
    if (GunAttackBehaviour* gun = _gunAttackBehaviour.Get()) {
        Listen(gun->OnFireCompleted, [this] { OnBurst(); });
        gun->CanShoot = false;
    }
    if (Armor* armor = _armor.Get()) Listen(armor->OnArmorDetach, [this] { OnDetach(); });
    if (DamageReceiver* receiver = _damageReceiver.Get()) Listen(receiver->OnDamageReceived, [this](int) { OnShieldDamaged(); });
    // The ordinary hit animation is off while the shield is on, as OnShieldDamaged plays its own;
    // OnDetach turns it on again.
    if (HitEffect* flinch = _hitEffect.Get()) flinch->SetAnimationHitEffectAsActive(false);
}

void Shield::Update() {
    GunAttackBehaviour* gun = _gunAttackBehaviour.Get();
    if (!gun) return;
    if (_forceCoverOnce) {
        const CoverBehaviour* cover = _coverBehaviour.Get();
        // CanShootNow is asked only until it first agrees. Without a cover behaviour the first
        // cover time starts on the first Update that has a gun.
        if (cover && !cover->CanShootNow()) return;
        _forceCoverOnce = false;
        Restart(_coverTimer, RandomNumber::GetNextRandomNumber(m_CoverDuration));
    }
    // In this order: a timer advances only on the frames it is tested.
    if (!gun->WeaponReadyToShoot() || gun->CanShoot) return;
    // Covers both the pause after the last burst and the hide itself, so the cover time does not
    // run down during either.
    if (_hidingDelay.IsActive() || _hidingTween.IsActive()) return;
    if (_coverTimer.Wait()) return;
    if (_shootingDelayTimer.Wait()) return;
    if (_isAimed) return;
    // This is reached on each frame until the aiming tween ends, because _isAimed stays false
    // until then; Aim ignores the repeated calls. The gun opens only when the tween completes, so
    // a hide that kills the tween also keeps the gun closed.
    Aim([this] {
        if (GunAttackBehaviour* ready = _gunAttackBehaviour.Get()) ready->CanShoot = true;
    });
}

void Shield::Aim(std::function<void()> onComplete) {
    // A call during a running aim is dropped together with its callback, and the number of bursts
    // is not drawn again.
    if (_aimingTween.IsActive()) return;
    // Pending hides are cancelled so that a late one cannot lower the shield pose in the middle of
    // the new aim.
    _hidingDelay.Kill();
    _hidingTween.Kill();
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(AnimHashes::ShieldAimKey, true);
    // The casts give whole-number bounds, with the upper one excluded: the default range of 2 to 4
    // gives 2 or 3 bursts.
    _noOfShot = RandomNumber::GetNextRandomNumber(glm::ivec2(static_cast<int>(m_NoOfShot.x), static_cast<int>(m_NoOfShot.y)));
    _aimingTween = engine::Tweens::DelayedCall(m_AimingDuration, [this, onComplete] {
                       _isAimed = true;
                       if (onComplete) onComplete();
                   }).SetLink(Life());
}

void Shield::OnBurst() {
    ++_shotsFired;
    Restart(_shootingDelayTimer, RandomNumber::GetNextRandomNumber(m_DelayBetweenShots));
    // With 3 bursts drawn, the first two return here and leave CanShoot set; the third goes on to
    // close the gun and schedule the hide.
    if (_shotsFired < _noOfShot) return;
    if (GunAttackBehaviour* gun = _gunAttackBehaviour.Get()) gun->CanShoot = false;
    // He stays out for 0.75 seconds after the last burst. The new cover time is drawn when the
    // hide has finished, not when it begins.
    _hidingDelay = engine::Tweens::DelayedCall(0.75f, [this] {
                       HideBehindShield([this] { Restart(_coverTimer, RandomNumber::GetNextRandomNumber(m_CoverDuration)); });
                   }).SetLink(Life());
}

void Shield::HideBehindShield(std::function<void()> onComplete) {
    // A second call during a running hide is dropped along with its callback.
    if (_hidingTween.IsActive()) return;
    // An aim still in progress must not complete, or its callback would open the gun while he is
    // hiding.
    _aimingTween.Kill();
    _shotsFired = 0;
    Restart(_shootingDelayTimer, 0.0f);
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(AnimHashes::ShieldAimKey, false);
    _hidingTween = engine::Tweens::DelayedCall(m_HidingDuration, [this, onComplete] {
                       // _isAimed stays true until the hide has finished, which is why
                       // OnShieldDamaged also looks at the hiding tween.
                       _isAimed = false;
                       if (onComplete) onComplete();
                   }).SetLink(Life());
}

void Shield::OnShieldDamaged() {
    const DamageReceiver* receiver = _damageReceiver.Get();
    const Health* health = receiver ? receiver->GetHealth() : nullptr;
    // No reaction is played when there is no health to read or it has run out.
    if (!health || health->CurrentHealth() <= 0) return;
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // Reaction 101 is for a settled aim; while he is hidden, or on the way out or back, it is 102.
    const bool aimed = _isAimed && !_aimingTween.IsActive() && !_hidingTween.IsActive();
    animator->SetTrigger(AnimHashes::HitEffect);
    animator->SetInt(AnimHashes::HitId, aimed ? 101 : 102);
}

void Shield::OnDetach() {
    detached = true;
    if (HitEffect* flinch = _hitEffect.Get()) flinch->SetAnimationHitEffectAsActive(true);
    if (AimIkUpdater* aim = _aimIkUpdater.Get(); aim && m_AimIK) aim->SetAimIK(m_AimIK.Get());
    if (engine::Rig* rig = m_ShieldIK.Get()) {
        engine::Ref<engine::Rig> held(rig);
        // These lambdas hold the rig reference and not this component, so they do not depend on
        // the shield still existing. If the rig goes away, the getter gives 0 and the setter does
        // nothing.
        engine::Tweens::To<float>([held] { return held ? held->Weight() : 0.0f; },
                                  [held](float w) {
                                      if (engine::Rig* r = held.Get()) r->SetWeight(w);
                                  },
                                  0.0f, 0.15f);
    }
    for (int layer : {4, 5}) {
        // A negative weight is LayerWeight's sign for a missing animator or layer, so no tween is
        // made for it.
        if (LayerWeight(layer) < 0.0f) continue;
        // Unlike the rig fade, these lambdas use this component, so the tween is linked to its
        // life.
        engine::Tweens::To<float>([this, layer] { return LayerWeight(layer); }, [this, layer](float w) { SetLayer(layer, w); }, 0.0f, 0.15f)
            .SetLink(Life());
    }
}

float Shield::LayerWeight(int layer) const {
    const engine::Animator* animator = _animator.Get();
    if (!animator || layer >= animator->LayerCount()) return -1.0f;
    return animator->GetLayerWeight(layer);
}

// Layers the animator does not have are skipped; with 5 layers, index 4 is set and index 5 is
// ignored.
void Shield::SetLayer(int layer, float weight) {
    engine::Animator* animator = _animator.Get();
    if (animator && layer < animator->LayerCount()) animator->SetLayerWeight(layer, weight);
}

}  // namespace Dorvane::Characters::Behaviours::NPC
