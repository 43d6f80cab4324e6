/*
 * Drives the hostage scenes through events and delayed calls. TakeHostageBehaviour polls until its
 * bandit is alerted, then walks him over; OnArrived starts the hold and a second later switches on
 * the listed follow-ups. KillHeldHostage and FireWhileHoldingHostage take the target from the
 * TakeHostageBehaviour beside them, start their timers once and switch themselves off. The death
 * of captor or hostage leads to ReleaseHostage, while HostageFleeBehaviour listens for the release
 * or for room events. Delayed calls that hurt, move or voice a hostage test again that it lives.
 */
#include "game/characters/HostageBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "framework/UIPanel.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AlertController.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Bandit.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/GunWeapon.h"
#include "game/characters/Health.h"
#include "game/characters/Hostage.h"
#include "game/characters/ImpactParticles.h"
#include "game/characters/MoveToTargetOnNavmesh.h"
#include "game/flow/PlayerLink.h"
#include "game/flow/Room.h"

namespace Dorvane::Characters::Behaviours::NPC {

void TakeHostageBehaviour::Reflect(engine::TypeBuilder<TakeHostageBehaviour>& t) {
    t.Field("m_Speed", &TakeHostageBehaviour::m_Speed);
    t.Field("m_RotateSpeed", &TakeHostageBehaviour::m_RotateSpeed);
    t.Field("m_Target", &TakeHostageBehaviour::m_Target);
    t.Field("m_BehavioursToTurnOnAfterHoldingHostage", &TakeHostageBehaviour::m_BehavioursToTurnOnAfterHoldingHostage);
}

void TakeHostageBehaviour::OnEnable() {
    _aiCharacter.Reset(GetComponent<AICharacter>());
    _moveToTargetOnNavmesh.Reset(GetComponent<NavigationHelpers::MoveToTargetOnNavmesh>());
    _alertController.Reset(GetComponent<AlertController>());
    _room.Reset(GetComponentInParent<Environment::Room>());
    // The subscription lasts while the component is enabled: OnDisable drops it and OnEnable makes
    // it anew. A bandit killed on the way or during the hold lets go through this one path.
    if (AICharacter* body = _aiCharacter.Get())
        ownDeath = body->OnDead.Subscribe([this](Character&) {
            ownDeath.Reset();
            ReleaseHostage();
        });
}

void TakeHostageBehaviour::OnDisable() { ownDeath.Reset(); }

void TakeHostageBehaviour::Update() {
    if (_hasTakenHostage || !m_Target) return;
    const AlertController* alert = _alertController.Get();
    if (!alert || !alert->IsAlert()) return;
    // Latched before the attempt, so TakeHostage runs from here at most once, even when it returns
    // early. HasTakenHostage is thus true while the bandit is still walking; IsHolding turns true
    // on arrival.
    _hasTakenHostage = true;
    TakeHostage();
}

void TakeHostageBehaviour::TakeHostage() {
    Hostage* target = m_Target.Get();
    AICharacter* body = _aiCharacter.Get();
    if (!target || !body || body->IsDead) return;
    engine::SceneObject* spot = target->BanditPosition.Get();
    const engine::Vec3 destination = spot ? spot->GetTransform().Position() : target->GetTransform().Position();
    if (engine::NavMeshAgent* agent = body->NavMeshAgent.Get()) {
        agent->SetEnabled(true);
        agent->SetSpeed(m_Speed);
        agent->SetStoppingDistance(0.5f);
    }
    NavigationHelpers::MoveToTargetOnNavmesh* mover = _moveToTargetOnNavmesh.Get();
    if (!mover || !mover->SetDestination(destination)) {
        OnArrived();  // already there, or off the mesh: the hold starts where it stands
        return;
    }
    arrival = mover->OnDestinationReached.Subscribe([this] { OnArrived(); });
}

// Reached by the mover's event or directly from TakeHostage. The subscription goes first, so later
// walks by the same mover don't come back here, and holding keeps a second call from repeating the
// hold.
void TakeHostageBehaviour::OnArrived() {
    arrival.Reset();
    Hostage* target = m_Target.Get();
    AICharacter* body = _aiCharacter.Get();
    if (!target || !body || body->IsDead || holding) return;
    holding = true;
    target->HoldHostage();
    if (engine::Animator* animator = body->GetAnimator()) animator->SetBool(AnimHashes::HeldHostageKey, true);
    if (engine::SceneObject* spot = target->BanditPosition.Get()) {
        // The agent may stop 0.5 short, so a tween closes the gap. Speed-based tweens take their
        // number as a rate: at the defaults 0.5 units at 2 per second last 0.25 s, and a turn of
        // 90 degrees at 180 per second lasts 0.5 s.
        engine::DOMove(GetTransform(), spot->GetTransform().Position(), m_Speed).SetSpeedBased();
        engine::DORotateQuaternion(GetTransform(), spot->GetTransform().Rotation(), m_RotateSpeed).SetSpeedBased();
    }
    target->SetBandit(GetComponent<Bandit>());
    hostageDeath = target->OnDead.Subscribe([this](Character&) { ReleaseHostage(); });
    engine::Tweens::DelayedCall(1.0f, [this] {
        const AICharacter* self = _aiCharacter.Get();
        if (!self || self->IsDead) return;
        for (const auto& behaviour : m_BehavioursToTurnOnAfterHoldingHostage)
            if (engine::Component* component = behaviour.Get()) component->SetEnabled(true);
    }).SetLink(Life());
}

// Called for the captor's death and for the hostage's; released lets the first through and ignores
// the other, so the hostage gets one Release from here.
void TakeHostageBehaviour::ReleaseHostage() {
    Hostage* target = m_Target.Get();
    if (!target || released) return;
    released = true;
    arrival.Reset();
    // FireWhileHoldingHostage makes the hostage a child of the captor. Back under the room, it no
    // longer moves or goes away with his body.
    if (Environment::Room* room = _room.Get()) target->GetObject().SetParent(&room->GetObject());
    hostageDeath.Reset();
    if (AICharacter* body = _aiCharacter.Get())
        if (engine::Animator* animator = body->GetAnimator()) animator->SetBool(AnimHashes::HeldHostageKey, false);
    target->Release();
}

void KillHeldHostage::Reflect(engine::TypeBuilder<KillHeldHostage>& t) {
    t.Field("m_KillDelay", &KillHeldHostage::m_KillDelay);
    t.Field("m_AttackRegisterDelay", &KillHeldHostage::m_AttackRegisterDelay);
    t.Field("m_BloodSpawnPosition", &KillHeldHostage::m_BloodSpawnPosition);
}

// A tween drives the execution, linked to the component's life and not to its enabled state, so
// the countdown goes on after the component switches itself off below.
void KillHeldHostage::Start() {
    countdown = engine::Tweens::DelayedCall(m_KillDelay, [this] { KillHostage(); }).SetLink(Life());
    ICountdownDisplay* display = GetObject().GetComponentInChildren<ICountdownDisplay>(true);
    if (display) display->ShowTimer(m_KillDelay, true);
    if (auto* taker = GetComponent<TakeHostageBehaviour>()) hostage = taker->m_Target;
    // The captor's death just hides the timer. The countdown runs on, and KillHostage then finds
    // him dead and does nothing.
    if (auto* body = GetComponent<AICharacter>())
        Listen(body->OnDead, [this](Character&) {
            if (auto* shown = GetObject().GetComponentInChildren<ICountdownDisplay>(true)) shown->Hide();
        });
    SetEnabled(false);
}

// Captor and hostage must both live when the countdown ends. With the defaults the blow starts at
// 10 s and the damage lands at 10.5 s. Subclasses hook in twice: HostageKillAnimationTriggerred as
// the animation starts, HostageKilled after the damage.
void KillHeldHostage::KillHostage() {
    Hostage* held = hostage.Get();
    const auto* captor = GetComponent<AICharacter>();
    if (!held || held->IsDead || !captor || captor->IsDead) return;
    if (auto* attack = dynamic_cast<engine::Component*>(GetComponent<IAttackBehaviour>())) attack->SetEnabled(false);
    if (engine::Animator* animator = captor->GetAnimator()) animator->SetTrigger(AnimHashes::KillHostageKey);
    HostageKillAnimationTriggerred();
    // Once the blow has started the captor's death no longer saves the hostage.
    engine::Tweens::DelayedCall(m_AttackRegisterDelay, [this] {
        Hostage* victim = hostage.Get();
        if (!victim || victim->IsDead) return;
        if (Health* health = victim->GetHealth()) health->DealDamage(health->CurrentHealth(), DamageType::Slash, true);
        if (engine::SceneObject* at = m_BloodSpawnPosition.Get())
            ImpactParticles::ShowImpactParticle("Blood", at->GetTransform().Position(), at->GetTransform().Forward(), false);
        HostageKilled();
    }).SetLink(Life());
}

void KillHeldHostageWithPistol::HostageKillAnimationTriggerred() {
    if (auto* gun = GetComponent<GunAttackBehaviour>()) gun->SetEnabled(false);
}

void KillHeldHostageWithPistol::HostageKilled() {
    auto* attack = GetComponent<GunAttackBehaviour>();
    // The aim point lies one unit ahead of the gun along its own forward, so the shot goes
    // wherever the gun points. The hostage's damage has already been dealt by then.
    if (GunWeapon* gun = attack ? attack->Weapon() : nullptr)
        gun->Fire(gun->GetTransform().Position() + gun->GetTransform().Forward(), true);
}

void FireWhileHoldingHostage::Reflect(engine::TypeBuilder<FireWhileHoldingHostage>& t) {
    t.Field("m_DontFire", &FireWhileHoldingHostage::m_DontFire);
}

void FireWhileHoldingHostage::Start() {
    auto* taker = GetComponent<TakeHostageBehaviour>();
    if (Hostage* held = taker ? taker->m_Target.Get() : nullptr) held->GetObject().SetParent(&GetObject());
    if (engine::SceneObject* player = PlayerLink::FindPlayerObject(GetWorld())) {
        engine::Vec3 to = player->GetTransform().Position() - GetTransform().Position();
        // The height difference is dropped so that the captor turns without tilting. Straight
        // above or below the player nothing is left to normalize, which would give NaN, hence the
        // length test.
        to.y = 0.0f;
        if (glm::length(to) > 1e-5f) engine::DORotateQuaternion(GetTransform(), engine::math::LookRotation(glm::normalize(to)), 1.0f);
    }
    // When the follow-up list switches this on a second after arrival, the attack begins 2.5 s
    // after the hold: 1.0 + 1.5.
    if (!m_DontFire)
        engine::Tweens::DelayedCall(1.5f, [this] {
            if (auto* alert = GetComponent<AlertController>()) alert->StopEverythingAndAttackPlayer();
        }).SetLink(Life());
    SetEnabled(false);
}

void HostageFleeBehaviour::Reflect(engine::TypeBuilder<HostageFleeBehaviour>& t) {
    t.Field("m_SafeSpot", &HostageFleeBehaviour::m_SafeSpot);
    t.Field("m_MoveToSafetyDelay", &HostageFleeBehaviour::m_MoveToSafetyDelay);
    t.Field("m_IsVulnerableDuringFlee", &HostageFleeBehaviour::m_IsVulnerableDuringFlee);
    t.Field("m_HealthBarUI", &HostageFleeBehaviour::m_HealthBarUI);
    t.Field("m_FleeAfter", &HostageFleeBehaviour::m_FleeAfter);
    t.Field("m_ThanksSFX", &HostageFleeBehaviour::m_ThanksSFX);
}

void HostageFleeBehaviour::Awake() {
    _moveToTargetOnNavmesh.Reset(GetComponent<NavigationHelpers::MoveToTargetOnNavmesh>());
    _room.Reset(GetComponentInParent<Environment::Room>());
    _hostage.Reset(GetComponent<Hostage>());
}

void HostageFleeBehaviour::Start() {
    Environment::Room* room = _room.Get();
    Hostage* self = _hostage.Get();
    // One trigger is wired up per hostage, and those that need the room wire nothing without one.
    // A seized neighbour just sends the hostage running; the other three go through GotSaved,
    // which adds the thanks.
    switch (m_FleeAfter) {
        case FleeTrigger::RoomComplete:
            if (room) Listen(room->OnRoomComplete, [this] { GotSaved(); });
            break;
        case FleeTrigger::AbductorKilled:
            if (self) Listen(self->OnReleased, [this] { GotSaved(); });
            break;
        case FleeTrigger::OtherGotHeldHostage:
            if (room)
                for (MissionCharacter* character : room->GetAllHostages())
                    if (auto* other = dynamic_cast<Hostage*>(character)) Listen(other->OnHeldHostage, [this] { MoveToSafety(); });
            break;
        case FleeTrigger::FirstGunShot:
            if (room) Listen(room->OnGotAlerted, [this] { GotSaved(); });
            break;
    }
}

void HostageFleeBehaviour::MoveToSafety() {
    engine::SceneObject* safe = m_SafeSpot.Get();
    Hostage* self = _hostage.Get();
    if (!safe || !self || self->IsDead) return;
    fleeing = true;
    if (auto* rig = GetObject().GetComponentInChildren<engine::RigBuilder>()) rig->SetEnabled(false);
    // -1 is HostageIdleId::StandingIdle, which replaces a kneeling or hands-up pose before the
    // run.
    if (engine::Animator* animator = self->GetAnimator()) animator->SetInt(AnimHashes::HostageIdleId, -1);
    if (engine::SceneObject* bar = m_HealthBarUI.Get()) {
        if (auto* panel = bar->GetComponent<KorvaKit::UI::UIPanel>()) panel->Hide();
        else bar->SetActive(false);
    }
    engine::Ref<engine::SceneObject> spot(safe);
    engine::Tweens::DelayedCall(m_MoveToSafetyDelay, [this, spot] {
        Hostage* hostage = _hostage.Get();
        if (!hostage || hostage->IsDead || !spot) return;
        engine::NavMeshAgent* agent = hostage->NavMeshAgent.Get();
        if (agent) agent->SetEnabled(true);
        if (auto* mover = _moveToTargetOnNavmesh.Get()) mover->SetDestination(spot->GetTransform().Position());
        else if (agent) agent->SetDestination(spot->GetTransform().Position());
    }).SetLink(Life());
}

// The thanks don't depend on the flight: without a safe spot MoveToSafety returns early, and the
// line still plays a second later if the hostage lives.
void HostageFleeBehaviour::GotSaved() {
    MoveToSafety();
    engine::Tweens::DelayedCall(1.0f, [this] {
        if (Hostage* hostage = _hostage.Get(); hostage && !hostage->IsDead) CharacterSounds::Play(m_ThanksSFX, 1.0f);
    }).SetLink(Life());
}

}  // namespace Dorvane::Characters::Behaviours::NPC
