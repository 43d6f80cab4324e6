/*
 * Moves a hostage between idling, being held and being released, keeping the animator, the
 * navigation agent and the listeners in step. HoldHostage starts the change and a delayed call
 * finishes the held pose; Release cancels that call if it is still waiting. The cry for help needs
 * both a hold and a reached room, which can come in either order, so two places can play it and
 * _playedHelpSFX keeps it to one.
 */
#include "game/characters/Hostage.h"

#include "engine/base/Log.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Bandit.h"
#include "game/characters/CharacterSounds.h"
#include "game/flow/Room.h"

namespace Dorvane::Characters {

void Hostage::Reflect(engine::TypeBuilder<Hostage>& t) {
    t.Field("BanditPosition", &Hostage::BanditPosition);
    t.Field("m_DelayToHeldHostageAnimation", &Hostage::m_DelayToHeldHostageAnimation);
    t.Field("m_HelpSFX", &Hostage::m_HelpSFX);
    t.Field("m_IdleAnimationId", &Hostage::m_IdleAnimationId);
    t.Field("m_RotateBeforeBeingHeld", &Hostage::m_RotateBeforeBeingHeld);
    t.Field("m_HoldRotation", &Hostage::m_HoldRotation);
}

void Hostage::Awake() {
    AICharacter::Awake();
    _animator.Reset(GetAnimator());
    _room.Reset(GetComponentInParent<Environment::Room>());
    if (Environment::Room* room = _room.Get()) {
        Listen(room->OnRoomReached, [this] { OnRoomReached(); });
    } else {
        engine::log::Warning("Hostage \"{}\" is not inside a Room", GetObject().Path());
    }
}

void Hostage::Start() {
    AICharacter::Start();
    if (engine::Animator* animator = _animator.Get()) animator->SetInt(AnimHashes::HostageIdleId, static_cast<int>(m_IdleAnimationId));
}

void Hostage::OnRoomReached() {
    // Covers a hostage already held when the room is reached. If the hold comes later, the delayed
    // call in HoldHostage plays the cry instead.
    if (_isHeld && !_playedHelpSFX) {
        CharacterSounds::PlayDelayed(m_HelpSFX, 0.2f);
        _playedHelpSFX = true;
    }
}

void Hostage::HoldHostage() {
    // A repeated call must not start a second delayed call or raise OnHeldHostage again.
    if (_isHeld) return;
    _isHeld = true;
    if (m_RotateBeforeBeingHeld) engine::DOLocalRotate(GetTransform(), m_HoldRotation, 0.25f).SetLink(Life());
    if (engine::Animator* animator = _animator.Get()) animator->SetInt(AnimHashes::HostageIdleId, -1);
    _holdingTween = engine::Tweens::DelayedCall(m_DelayToHeldHostageAnimation, [this] {
                        if (engine::Animator* animator = _animator.Get()) animator->SetBool(AnimHashes::HeldHostageKey, true);
                        Environment::Room* room = _room.Get();
                        // In a room that isn't active yet the cry is left unplayed and the flag
                        // stays false, so OnRoomReached can still play it.
                        if (room && room->IsActive() && !_playedHelpSFX) {
                            CharacterSounds::PlayDelayed(m_HelpSFX, 1.0f);
                            _playedHelpSFX = true;
                        }
                    }, true).SetLink(Life());
    OnHeldHostage.Raise();
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) agent->SetEnabled(false);
}

void Hostage::Release() {
    // This comes before the death check so that a pending call can't set the held pose after the
    // release. A dead hostage goes no further: no OnReleased, and the agent isn't switched back
    // on.
    if (_holdingTween.IsActive()) _holdingTween.Kill();
    if (IsDead) return;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(AnimHashes::HeldHostageKey, false);
    OnReleased.Raise();
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) agent->SetEnabled(true);
}

void Hostage::OnDeath() {
    AICharacter::OnDeath();
    if (engine::Animator* animator = _animator.Get()) animator->SetInt(AnimHashes::HostageIdleId, -1);
}

}  // namespace Dorvane::Characters
