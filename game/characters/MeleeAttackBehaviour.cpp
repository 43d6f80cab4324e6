/*
 * Runs a hand-to-hand fight as a small set of states: AttackTarget sends the character off, the
 * mover's arrival event sets _reachedTarget and _canHit, and Update then strikes and lets the
 * attack interval set _canHit again. Strike starts the animation at once but deals the damage
 * later, so the target is looked up again when the blow lands. AttackTarget relies on the
 * references that OnEnable collects.
 */
#include "game/characters/MeleeAttackBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/MoveToTargetOnNavmesh.h"
#include "game/characters/PlayerTarget.h"

namespace Dorvane::Characters::Behaviours::NPC {

void MeleeWeapon::Reflect(engine::TypeBuilder<MeleeWeapon>& t) { t.Field("AttackData", &MeleeWeapon::AttackData); }

void MeleeAttackBehaviour::Reflect(engine::TypeBuilder<MeleeAttackBehaviour>& t) {
    t.Field("m_HasWeapon", &MeleeAttackBehaviour::m_HasWeapon);
    t.Field("m_DefaultAttackData", &MeleeAttackBehaviour::m_DefaultAttackData);
    t.Field("m_MeleeWeapon", &MeleeAttackBehaviour::m_MeleeWeapon);
}

// Returns a reference, not a copy, because Update resets and polls the interval inside the record.
// The weapon's record counts while m_HasWeapon is set and the weapon still exists; otherwise the
// default one serves.
Behaviours::NPC::AttackData& MeleeAttackBehaviour::AttackData() {
    MeleeWeapon* weapon = m_MeleeWeapon.Get();
    return m_HasWeapon && weapon ? weapon->AttackData : m_DefaultAttackData;
}

void MeleeAttackBehaviour::OnEnable() {
    _aiCharacter.Reset(GetComponent<AICharacter>());
    if (AICharacter* body = _aiCharacter.Get()) _animator.Reset(body->GetAnimator());
    _moveToTargetOnNavmesh.Reset(GetComponent<NavigationHelpers::MoveToTargetOnNavmesh>());
    if (MeleeWeapon* weapon = m_MeleeWeapon.Get(); weapon && m_HasWeapon) weapon->GetObject().SetActive(true);
}

void MeleeAttackBehaviour::AttackTarget(engine::SceneObject* player) {
    if (!Enabled() || !player) return;
    _target.Reset(player);
    AICharacter* body = _aiCharacter.Get();
    // Set before the mover is sent: its arrival test compares the remaining path with this
    // stopping distance, so the blows begin at AttackDistance from the spot.
    if (engine::NavMeshAgent* agent = body ? body->NavMeshAgent.Get() : nullptr) agent->SetStoppingDistance(AttackData().AttackDistance);
    _canHit = false;
    if (NavigationHelpers::MoveToTargetOnNavmesh* mover = _moveToTargetOnNavmesh.Get();
        mover && mover->SetDestination(player->GetTransform().Position())) {
        arrival = mover->OnDestinationReached.Subscribe([this] {
            arrival.Reset();
            _canHit = true;
            _reachedTarget = true;
        });
    }
    if (auto* victim = player->GetComponent<Character>()) Listen(victim->OnDead, [this](Character&) { SetEnabled(false); });
    auto* seam = player->GetComponent<IPlayerTarget>();
    if (engine::EventSink<>* revive = seam ? seam->ReviveEvent() : nullptr)
        Listen(*revive, [this] {
            // Enabling alone is enough to resume, since _target and _reachedTarget keep their
            // values while the component is disabled.
            engine::Tweens::DelayedCall(1.5f, [this] { SetEnabled(true); }).SetLink(Life());
        });
}

void MeleeAttackBehaviour::Update() {
    const AICharacter* body = _aiCharacter.Get();
    engine::SceneObject* player = _target.Get();
    if (!body || body->IsDead || !player || !_reachedTarget) return;
    if (auto* victim = player->GetComponent<Character>(); victim && victim->IsDead) return;
    // The first blow falls without waiting for the interval; after it Wait is polled once a frame,
    // and false from it means the interval has run out.
    if (_canHit) {
        Strike();
        _canHit = false;
        AttackData().AttackInterval.Reset();
        return;
    }
    if (!AttackData().AttackInterval.Wait()) _canHit = true;
}

void MeleeAttackBehaviour::Strike() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(AnimHashes::AttackKey);
    // Counts swings, while landed counts those for which DealDamage returned true, so a swing cut
    // off by a death during its delay raises this one alone.
    ++blows;
    engine::Tweens::DelayedCall(AttackData().AttackRegisterDelay, [this] {
        const AICharacter* self = _aiCharacter.Get();
        engine::SceneObject* player = _target.Get();
        if (!self || self->IsDead || !player) return;
        auto* seam = player->GetComponent<IPlayerTarget>();
        if (!seam) return;
        // A blow is the enemy's own strength: the level's enemy damage multiplier does not apply.
        if (seam->DealDamage(AttackData().AttackDamage, DamageType::Slash)) ++landed;
        CharacterSounds::Play(AttackData().HitSFX, 1.0f);
    }, true).SetLink(Life());
}

}  // namespace Dorvane::Characters::Behaviours::NPC
