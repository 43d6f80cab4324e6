/*
 * Gathers the alert triggers under an enemy and turns the first one to fire into a single switch
 * from idle to fighting. The isAlert latch guards that switch: an alert sets it, and so does
 * death, which is how a dead enemy stays deaf. The woken flag is set by a real alert alone, so the
 * two cases can be told apart. The attack itself starts from a delayed call, which death or a
 * repeated request cancels.
 */
#include "game/characters/AlertController.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Bandit.h"
#include "game/characters/PatrollingBehaviour.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/Room.h"

namespace Dorvane::Characters::Behaviours::NPC {

void AlertController::Reflect(engine::TypeBuilder<AlertController>& t) {
    t.Field("m_AlertIndicatorUI", &AlertController::m_AlertIndicatorUI);
    t.Field("m_LooksAtPlayer", &AlertController::m_LooksAtPlayer);
    t.Field("m_RotationSpeed", &AlertController::m_RotationSpeed);
    t.Field("m_AlertedMovementSpeed", &AlertController::m_AlertedMovementSpeed);
    t.Field("m_CanCrouch", &AlertController::m_CanCrouch);
    t.Field("m_CrouchProbability", &AlertController::m_CrouchProbability);
    t.Field("m_CrouchMovementSpeed", &AlertController::m_CrouchMovementSpeed);
    t.Field("m_HideIfNotAlerted", &AlertController::m_HideIfNotAlerted);
}

void AlertController::Awake() {
    _aiCharacter.Reset(GetComponent<AICharacter>());
    // Inactive children are searched too, so a trigger that is switched off at this point is still
    // listened to once it is turned on.
    for (IAlertTrigger* trigger : GetObject().GetComponentsInChildren<IAlertTrigger>(true)) {
        _alertTriggers.push_back(trigger);
        if (auto* component = dynamic_cast<engine::Component*>(trigger)) triggerObjects.emplace_back(&component->GetObject());
        Listen(trigger->OnTrigger(), [this](IAlertTrigger&, const TriggerActivationContext&) { AlertEnemy(); });
    }
    if (AICharacter* body = _aiCharacter.Get()) Listen(body->OnDead, [this](Character&) { OnDead(); });
    // Drawn once per enemy, so the movement speed and the crouch animation chosen later agree with
    // each other.
    if (m_CanCrouch) _crouchWhenAlerted = KorvaKit::Utilities::RandomNumber::CheckProbability(m_CrouchProbability);
}

void AlertController::Start() {
    if (AICharacter* body = _aiCharacter.Get()) {
        _animator.Reset(body->GetAnimator());
        // Must be read before Hide switches the agent off, since AlertEnemy restores this value;
        // an agent that was disabled to begin with stays disabled after the alert.
        if (engine::NavMeshAgent* agent = body->NavMeshAgent.Get()) _agentWasEnabledBeforeHiding = agent->Enabled();
    }
    // Hidden at once, and only while not yet alerted: an alert in the first frame must not be undone.
    if (m_HideIfNotAlerted && !isAlert) Hide();
}

// Switches off the animator's object, the agent and the collider one by one instead of the whole
// enemy, and AlertEnemy undoes each of them.
void AlertController::Hide() {
    hidden = true;
    if (engine::Animator* animator = _animator.Get()) animator->GetObject().SetActive(false);
    if (AICharacter* body = _aiCharacter.Get())
        if (engine::NavMeshAgent* agent = body->NavMeshAgent.Get()) agent->SetEnabled(false);
    if (engine::Collider* collider = BodyCollider()) collider->SetEnabled(false);
}

engine::Collider* AlertController::BodyCollider() const { return GetComponent<engine::Collider>(); }

IAlertIndicator* AlertController::Indicator() const {
    engine::SceneObject* mark = m_AlertIndicatorUI.Get();
    return mark ? mark->GetComponent<IAlertIndicator>() : nullptr;
}

void AlertController::AlertEnemy() {
    if (isAlert) return;
    // Latched before anything else is told, so a listener that calls AlertEnemy again returns at
    // the check above.
    isAlert = true;
    woken = true;
    if (Environment::Room* room = Environment::Room::CurrentRoom())
        if (auto* bandit = GetComponent<MissionCharacter>()) room->EnemyGotAlerted(*bandit);

    hidden = false;
    if (engine::Animator* animator = _animator.Get()) animator->GetObject().SetActive(true);
    if (engine::Collider* collider = BodyCollider()) collider->SetEnabled(true);
    if (AICharacter* body = _aiCharacter.Get()) {
        if (engine::NavMeshAgent* agent = body->NavMeshAgent.Get()) {
            agent->SetEnabled(_agentWasEnabledBeforeHiding);
            agent->SetSpeed(_crouchWhenAlerted ? m_CrouchMovementSpeed : m_AlertedMovementSpeed);
        }
        // The body is asked for its animator here because an alert may come before Start has
        // filled _animator.
        if (engine::Animator* animator = body->GetAnimator()) animator->SetBool(AnimHashes::IsAlertedKey, true);
    }
    if (IAlertIndicator* mark = Indicator()) mark->Show();

    auto* taker = GetComponent<IHostageTaker>();
    auto* takerComponent = dynamic_cast<engine::Component*>(taker);
    // An enabled hostage taker with a hostage in mind keeps its own plan, so the attack is not
    // started here. OnAlerted is raised either way.
    const bool aboutToTakeHostage = taker && takerComponent && takerComponent->Enabled() && taker->HasHostageTarget();
    if (!aboutToTakeHostage) StopEverythingAndAttackPlayer();
    OnAlerted.Raise();
}

void AlertController::StopEverythingAndAttackPlayer() {
    AICharacter* body = _aiCharacter.Get();
    if (body && body->IsDead) return;
    if (auto* patrol = GetComponent<PatrollingBehaviour>()) patrol->SetEnabled(false);
    auto* attack = GetComponent<IAttackBehaviour>();
    if (auto* component = dynamic_cast<engine::Component*>(attack)) component->SetEnabled(true);
    // Without this a second call within the delay would leave two attacks pending.
    _attackDelayTween.Kill();
    _attackDelayTween = engine::Tweens::DelayedCall(0.4f, [this] {
                            if (_crouchWhenAlerted)
                                if (engine::Animator* animator = _animator.Get()) animator->SetBool(AnimHashes::CrouchWalk, true);
                            // The attack behaviour and the player are looked up when the delay
                            // ends, not when it starts, so nothing found 0.4 s earlier is relied
                            // on.
                            if (auto* target = GetComponent<IAttackBehaviour>())
                                target->AttackTarget(PlayerLink::FindPlayerObject(GetWorld()));
                        }, true).SetLink(Life());
}

void AlertController::OnDead() {
    // A trigger may sit on the enemy's own object, which must stay active after death, so only the
    // other trigger objects are switched off.
    for (const auto& object : triggerObjects)
        if (engine::SceneObject* o = object.Get(); o && o != &GetObject()) o->SetActive(false);
    if (IAlertIndicator* mark = Indicator()) mark->Hide();
    StopReacting();
}

void AlertController::StopReacting() {
    // Setting the latch without woken blocks later alerts while HasBeenAlerted still reports
    // whether the enemy was ever really roused.
    isAlert = true;
    engine::Tweens::Kill(&GetTransform());
    _attackDelayTween.Kill();
}

}  // namespace Dorvane::Characters::Behaviours::NPC
