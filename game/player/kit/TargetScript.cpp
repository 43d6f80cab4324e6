/*
 * Plays a target's rise and fall and reports hits to the objectives and the range. Up marks the
 * target as raised, without which SetIsHit does nothing. SetIsHit counts the hit, calls Down and
 * raises IsHit.
 */
#include "game/player/kit/TargetScript.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/SceneObject.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/Objectives.h"
#include "game/player/kit/GameServices.h"

namespace Tessaly::Brackwell::Legacy {

void TargetScript::Reflect(engine::TypeBuilder<TargetScript>& t) {
    t.Field("m_MinTime", &TargetScript::m_MinTime)
        .Field("m_MaxTime", &TargetScript::m_MaxTime)
        .Field("m_UpSound", &TargetScript::m_UpSound)
        .Field("m_DownSound", &TargetScript::m_DownSound)
        .Field("m_TargetUp", &TargetScript::m_TargetUp)
        .Field("m_TargetDown", &TargetScript::m_TargetDown)
        .Field("m_DelayToGetDown", &TargetScript::m_DelayToGetDown);
}

void TargetScript::Awake() {
    legacyAnimation = GetComponent<engine::LegacyAnimation>();
    animation = GetComponent<engine::Animator>();
}

void TargetScript::PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    if (legacyAnimation) legacyAnimation->Play(clip);
    else if (animation) animation->Play(clip);
}

void TargetScript::PlaySound(const std::string& clip) {
    if (ServiceLocator* registry = ServiceLocator::Current())
        if (auto* audio = registry->TryGet<IAudioManagerService>()) audio->PlayOneShot(clip, AudioSettings(1.0f, 1.0f, true));
}

void TargetScript::SetIsHit(bool value) {
    if (!raised) return;
    if (auto* objectives = Dorvane::Objectives::ObjectiveManager::Instance())
        if (auto* accuracy = objectives->AccuracyObjective()) accuracy->IncreaseBulletHitCount();
    // Down has to run before hit is set, because it returns at once when hit is true; the other
    // order would skip the clip, the sound and the report.
    Down();
    hit = value;
    IsHit.Raise();
}

void TargetScript::Up() {
    raised = true;
    PlayClip(m_TargetUp);
    PlaySound(m_UpSound);
}

void TargetScript::Down() {
    if (hit) return;
    StartRoutine(PlayDownAfter(m_DelayToGetDown));
    PlaySound(m_DownSound);
    // Both waits start together, so the object is hidden one second from here, not one second
    // after the clip starts. With m_DelayToGetDown at 0.4, the clip has about 0.6 seconds to show.
    StartRoutine(HideAfter(1.0f));
    if (TutorialLevel) TutorialLevel->TargetDown(*this);
}

engine::Routine TargetScript::PlayDownAfter(float seconds) {
    co_await engine::RealSeconds(seconds);
    PlayClip(m_TargetDown);
}

engine::Routine TargetScript::HideAfter(float seconds) {
    co_await engine::RealSeconds(seconds);
    GetObject().SetActive(false);
}

}  // namespace Tessaly::Brackwell::Legacy
