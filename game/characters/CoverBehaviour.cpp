/*
 * Runs an armed enemy's cover cycle as a chain of timed steps. EnsureCoverToAttack picks a place,
 * RunToCover books it and sends the body there, TakeCover hides it, CoverToAim or WalkToAim brings
 * it out, and TrackShotFiredWhileInCover sends it back in after enough bursts. The steps share
 * state: _reachedTarget, _hasStartedAiming and _aimingOutOfCover record how far the cycle has come
 * and hold back steps that would overlap. Delays come from Schedule, whose named steps CancelSteps
 * can withdraw, and from Later, whose calls it cannot. Places are given up through FreeIfMine, so
 * a booking that has passed to another enemy stays untouched.
 */
#include "game/characters/CoverBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AimIkUpdater.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/Bandit.h"
#include "game/characters/EnemyHiveMind.h"
#include "game/characters/ForceChangeCover.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/GunWeapon.h"
#include "game/characters/MoveToTargetOnNavmesh.h"
#include "game/flow/LevelController.h"

#include <algorithm>

namespace Dorvane::Characters::Behaviours::NPC {

using KorvaKit::Utilities::RandomNumber;

namespace {
// Whole numbers of a range, both ends included.
int DrawInclusive(const engine::Vec2& range) {
    // The generator leaves out the upper end, hence the + 1: a range of (1, 2) is passed as (1, 3)
    // and yields 1 or 2. Fractions are cut off by the casts.
    return RandomNumber::GetNextRandomNumber(glm::ivec2(static_cast<int>(range.x), static_cast<int>(range.y) + 1));
}
}  // namespace

void CoverBehaviour::Reflect(engine::TypeBuilder<CoverBehaviour>& t) {
    t.Field("m_DefaultCoverPlace", &CoverBehaviour::m_DefaultCoverPlace);
    t.Field("m_AllowedCoverPlaces", &CoverBehaviour::m_AllowedCoverPlaces);
    t.Field("m_FireFirstBeforeTakingCover", &CoverBehaviour::m_FireFirstBeforeTakingCover);
    t.Field("m_FireFirstProbability", &CoverBehaviour::m_FireFirstProbability);
    t.Field("m_CoverDurationRange", &CoverBehaviour::m_CoverDurationRange);
    t.Field("m_CoverAfterFireCountRange", &CoverBehaviour::m_CoverAfterFireCountRange);
    t.Field("m_CanChangeCover", &CoverBehaviour::m_CanChangeCover);
    t.Field("m_CoverChangeIntervalRange", &CoverBehaviour::m_CoverChangeIntervalRange);
    t.Field("m_PrefersStandingPosition", &CoverBehaviour::m_PrefersStandingPosition);
    t.Field("m_DefaultStandingPosition", &CoverBehaviour::m_DefaultStandingPosition);
    t.Field("m_AllowedStandingPlaces", &CoverBehaviour::m_AllowedStandingPlaces);
    t.Field("m_CanChangeStandingPosition", &CoverBehaviour::m_CanChangeStandingPosition);
    t.Field("m_StandingPositionChangeIntervalRange", &CoverBehaviour::m_StandingPositionChangeIntervalRange);
}

// Collects the components the steps rely on and books the default places. EnsureCoverToAttack
// calls it early if needed, so _started keeps the later engine call from listening to OnDead twice
// and drawing again.
void CoverBehaviour::Start() {
    if (_started) return;  // the fight may have asked for cover before the first frame
    _started = true;
    _aiCharacter.Reset(GetComponent<AICharacter>());
    _enemy.Reset(GetComponent<Bandit>());
    _moveToTargetOnNavmesh.Reset(GetComponent<NavigationHelpers::MoveToTargetOnNavmesh>());
    if (AICharacter* body = _aiCharacter.Get()) {
        _animator.Reset(body->GetAnimator());
        Listen(body->OnDead, [this](Character&) { OnDead(); });
    }
    _aimIkUpdater.Reset(GetObject().GetComponentInChildren<AimIkUpdater>());
    _rangeAttackBehaviour.Reset(GetComponent<RangeAttackBehaviour>());
    if (LevelController* level = LevelController::Instance()) _enemyHiveMind.Reset(level->GetComponent<EnemyHiveMind>());
    UpdateCoverDuration();
    UpdateCoverSystem();
    // Of several enemies sharing a default place, the first to start gets it; the others leave the
    // booking alone and choose later in EnsureCoverToAttack or FindAndRunToCover.
    if (EnemyCoverPlace* cover = m_DefaultCoverPlace.Get(); cover && !cover->IsInUse()) cover->SetAsUsed(true, _aiCharacter.Get());
    if (EnemyStandingPlace* place = m_DefaultStandingPosition.Get(); place && !place->IsInUse())
        place->SetAsUsed(true, _aiCharacter.Get());
    // With the setting off nothing is drawn, so a value given earlier through
    // SetFireFirstBeforeTakingFirstCover stays. With it on, the draw overwrites such a value.
    if (m_FireFirstBeforeTakingCover) _fireFirstBeforeTakingFirstCover = RandomNumber::CheckProbability(m_FireFirstProbability);
}

void CoverBehaviour::Update() {
    // CoverToAim raises this flag when the hive mind refuses. Asking again each frame lets the
    // enemy come out as soon as it is allowed.
    if (_waitingForGettingOutOfCover) CoverToAim();
}

void CoverBehaviour::OnDestroy() {
    // The subscription and the forced changes both refer back to this component, so they go before
    // it does.
    arrival.Reset();
    forcedChanges.clear();
}

// Looked up among the parents, so the result depends on where the enemy hangs in the scene; call
// it again after moving the enemy under another cover system.
void CoverBehaviour::UpdateCoverSystem() { _coverSystem.Reset(GetComponentInParent<Environment::CoverSystem>()); }

void CoverBehaviour::UpdateCoverDuration() {
    _coverDuration = RandomNumber::GetNextRandomNumber(m_CoverDurationRange);
}

// ---- small helpers ----

bool CoverBehaviour::IsDead() const {
    // A missing character counts as dead. That also covers the time before Start has filled
    // _aiCharacter: RunToCover does nothing then.
    const AICharacter* body = _aiCharacter.Get();
    return !body || body->IsDead;
}

// Null when the ranged attack is not a gun, so callers test the result before they reload.
GunAttackBehaviour* CoverBehaviour::Gun() const { return dynamic_cast<GunAttackBehaviour*>(_rangeAttackBehaviour.Get()); }

engine::Vec3 CoverBehaviour::PlayerPosition() const {
    const RangeAttackBehaviour* attack = _rangeAttackBehaviour.Get();
    const engine::SceneObject* player = attack ? attack->Target() : nullptr;
    // Without an attack or a target the answer is a point behind the enemy: standing at (0, 0, 0)
    // and facing (0, 0, 1) it gives (0, 0, -1). Callers need no null case.
    return player ? player->GetTransform().Position() : GetTransform().Position() - GetTransform().Forward();
}

void CoverBehaviour::SetAim(float weight, float speed) {
    if (AimIkUpdater* aim = _aimIkUpdater.Get()) aim->SetAimIkWeight(weight, speed);
}

void CoverBehaviour::SetBool(std::int32_t id, bool value) {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(id, value);
}

void CoverBehaviour::SetTrigger(std::int32_t id) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(id);
}

void CoverBehaviour::ResetTrigger(std::int32_t id) {
    if (engine::Animator* animator = _animator.Get()) animator->ResetTrigger(id);
}

// The flag is set before the event so that a listener already sees it. A listener may switch the
// behaviour off during the call, which is why steps test IsActive again afterwards.
void CoverBehaviour::ReadyToDisable() {
    CanBeDisableNow = true;
    OnReadyToDisableCover.Raise();
}

void CoverBehaviour::EnableAgent() {
    AICharacter* body = _aiCharacter.Get();
    if (engine::NavMeshAgent* agent = body ? body->NavMeshAgent.Get() : nullptr) {
        agent->SetEnabled(true);
        agent->SetStoppingDistance(0.15f);
    }
}

void CoverBehaviour::DisableAgent() {
    // Dropped together with the agent, so an arrival from an abandoned walk cannot start a step
    // later.
    arrival.Reset();
    AICharacter* body = _aiCharacter.Get();
    if (engine::NavMeshAgent* agent = body ? body->NavMeshAgent.Get() : nullptr) agent->SetEnabled(false);
}

// For delays that need no name. CancelSteps does not reach these calls, so one that must not act
// after death or switching off has to check for itself when it runs.
void CoverBehaviour::Later(float seconds, std::function<void()> call) {
    engine::Tweens::DelayedCall(seconds, std::move(call)).SetLink(Life());
}

// The step name is the key that IsInvoking and CancelInvoke use. A new name must also go into
// CancelSteps if death and switching off are to stop it.
void CoverBehaviour::Schedule(const char* step, float seconds, void (CoverBehaviour::*method)()) {
    Invoke(step, seconds, [this, method] { (this->*method)(); });
}

void CoverBehaviour::GoTo(const engine::Vec3& destination, void (CoverBehaviour::*arrived)()) {
    // A body this close does not bother the mover: at 0.4 units the arrival step runs inside this
    // call, before GoTo returns. Callers therefore set up their state first and call GoTo last.
    if (glm::length(destination - GetTransform().Position()) <= 0.5f) {
        arrival.Reset();
        (this->*arrived)();
        return;
    }
    SendMover(destination, arrived);
}

void CoverBehaviour::SendMover(const engine::Vec3& destination, void (CoverBehaviour::*arrived)()) {
    // The previous walk's arrival is dropped even if the new destination is refused, so the old
    // step cannot run for a place the enemy has given up.
    arrival.Reset();
    NavigationHelpers::MoveToTargetOnNavmesh* mover = _moveToTargetOnNavmesh.Get();
    // Off the mesh the mover refuses and the enemy stays on its way; it never arrives.
    if (!mover || !mover->SetDestination(destination)) return;
    arrival = mover->OnDestinationReached.Subscribe([this, arrived] {
        // One subscription serves one arrival. It is cleared before the step runs, because the
        // step may send the mover again and store a new subscription in the same field.
        arrival.Reset();
        (this->*arrived)();
    });
}

// Entries that are unset or whose place has been destroyed are skipped, so the result can be
// shorter than the configured list, or empty.
std::vector<Environment::CoverSystem::Place*> CoverBehaviour::AllowedCovers() const {
    std::vector<Environment::CoverSystem::Place*> out;
    for (const auto& place : m_AllowedCoverPlaces)
        if (EnemyCoverPlace* p = place.Get()) out.push_back(p);
    return out;
}

std::vector<Environment::CoverSystem::Place*> CoverBehaviour::AllowedStandingPlaces() const {
    std::vector<Environment::CoverSystem::Place*> out;
    for (const auto& place : m_AllowedStandingPlaces)
        if (EnemyStandingPlace* p = place.Get()) out.push_back(p);
    return out;
}

EnemyCoverPlace* CoverBehaviour::EmptyCover() const {
    const Environment::CoverSystem* system = _coverSystem.Get();
    // Null without a cover system or a free place; dynamic_cast passes a null result through.
    return system ? dynamic_cast<EnemyCoverPlace*>(system->GetEmptyCoverPlace(AllowedCovers())) : nullptr;
}

EnemyStandingPlace* CoverBehaviour::EmptyStandingPlace() const {
    const Environment::CoverSystem* system = _coverSystem.Get();
    return system ? dynamic_cast<EnemyStandingPlace*>(system->GetEmptyStandingPlace(AllowedStandingPlaces())) : nullptr;
}

void CoverBehaviour::Free(EnemyPlace* place) {
    if (place) place->SetAsUsed(false, nullptr);
}

// Another enemy may have booked the place since: only this enemy's own booking is given up.
void CoverBehaviour::FreeIfMine(EnemyPlace* place) {
    if (place && place->IsInUse() && place->Character() == _aiCharacter.Get()) Free(place);
}

// ---- queries ----

bool CoverBehaviour::CanShootNow() const {
    if (!IsActive || _isLeavingCover) return false;
    if (_currentCover) return _reachedTarget && _aimingOutOfCover;
    if (_currentStandingPlace) return _reachedTarget && !_playingStandingModeChangeAnimation;
    return true;
}

bool CoverBehaviour::IsCrouchingRightNow() const {
    if (!_reachedTarget) return false;
    if (const EnemyCoverPlace* cover = _currentCover.Get())
        return cover->Cover() == EnemyCoverPlace::CoverType::Crouch && !_hasStartedAiming;
    return _currentStandingPlace && _isCrouchingInStandingPos;
}

bool CoverBehaviour::IsInStandingCoverRightNow() const {
    const EnemyCoverPlace* cover = _currentCover.Get();
    if (!cover || !_reachedTarget || _hasStartedAiming) return false;
    return cover->Cover() == EnemyCoverPlace::CoverType::StandingLeft || cover->Cover() == EnemyCoverPlace::CoverType::StandingRight;
}

std::vector<std::string> CoverBehaviour::ValidationErrors() const {
    std::vector<std::string> errors;
    if (!m_PrefersStandingPosition) return errors;
    if (m_DefaultCoverPlace) errors.emplace_back("DefaultCoverPlace must be null");
    if (!m_AllowedCoverPlaces.empty()) errors.emplace_back("AllowedCoverPlaces must be null");
    return errors;
}

// ---- the cycle at a cover place ----

void CoverBehaviour::EnsureCoverToAttack() {
    // The attack can call this before the first frame, when no reference is filled in yet.
    if (!_started) Start();
    if (!_currentCover) {
        // FindAndRunToCover also answers false when the behaviour is off, and that must not lead
        // to a standing place, hence the second test.
        if (FindAndRunToCover() || !IsActive) return;
        EnemyStandingPlace* place = nullptr;
        EnemyStandingPlace* preferred = m_DefaultStandingPosition.Get();
        const Environment::CoverSystem* system = _coverSystem.Get();
        // Start may have booked this place already, so it can read as in use. The owner test keeps
        // the enemy from being shut out by its own booking.
        if (preferred && system && system->ContainsStandingPlace(preferred) &&
            (!preferred->IsInUse() || preferred->Character() == _aiCharacter.Get()))
            place = preferred;
        else
            place = EmptyStandingPlace();
        // With neither place the enemy fights where it stands and tries again after its next burst.
        if (place) RunToStandingPlace(place);
        return;
    }
    const RangeAttackBehaviour* attack = _rangeAttackBehaviour.Get();
    // The enemy is already in its cover, so only the next lean is queued. If it is still on its
    // way, the arrival carries the cycle on.
    if (_reachedTarget && attack && attack->Enabled()) Schedule("CoverToAim", _coverDuration, &CoverBehaviour::CoverToAim);
}

// Picks in a fixed order: the cover booked for the next move, then the default one if free or
// already this enemy's, then an empty allowed one. The first two must still belong to the current
// cover system. True means that a candidate was handed to RunToCover.
bool CoverBehaviour::FindAndRunToCover() {
    if (!IsActive || m_PrefersStandingPosition) return false;
    const Environment::CoverSystem* system = _coverSystem.Get();
    EnemyCoverPlace* candidate = nullptr;
    EnemyCoverPlace* next = _nextBookedCover.Get();
    EnemyCoverPlace* preferred = m_DefaultCoverPlace.Get();
    if (next && system && system->ContainsCover(next))
        candidate = next;
    else if (preferred && (!preferred->IsInUse() || preferred->Character() == _aiCharacter.Get()) && system &&
             system->ContainsCover(preferred))
        candidate = preferred;
    else
        candidate = EmptyCover();
    if (!candidate) return false;
    RunToCover(candidate);
    return true;
}

void CoverBehaviour::RunToCover(EnemyCoverPlace* cover) {
    if (IsDead() || !cover) return;
    // Kept in a local because the field is cleared before the event. If a listener switches the
    // behaviour off, SetCoverAsActive finds the field empty, and this method must return the
    // booking itself.
    EnemyCoverPlace* booked = _nextBookedCover.Get();
    _nextBookedCover.Reset();
    ReadyToDisable();
    if (!IsActive) {
        // The cover booked for this move is not taken after all.
        if (booked && booked != _currentCover.Get()) FreeIfMine(booked);
        return;
    }
    SetAim(0.0f, 20.0f);
    if (EnemyStandingPlace* place = _currentStandingPlace.Get()) {
        FreeIfMine(place);
        _currentStandingPlace.Reset();
    }
    CanBeDisableNow = false;
    _reachedTarget = false;
    _aimingOutOfCover = false;
    EnableAgent();
    // When the enemy walks back into the same cover, its booking is kept; freeing it would open
    // the place to others for a moment.
    if (EnemyCoverPlace* current = _currentCover.Get(); current && current != cover) FreeIfMine(current);
    _currentCover.Reset(cover);
    _gotInsideCoverCount = 0;
    cover->SetAsUsed(true, _aiCharacter.Get());
    SetBool(AnimHashes::InStandingPlace, false);
    OnRunningToCover.Raise(*cover);
    // An enemy that fires first runs straight to the aim position and skips hiding; TakeCover then
    // branches to AimFirstWithoutGettingIntoCover.
    const engine::Vec3 destination = _fireFirstBeforeTakingFirstCover ? cover->GetAimPosition() : cover->GetTransform().Position();
    GoTo(destination, &CoverBehaviour::ReachedToCover);
}

void CoverBehaviour::ReachedToCover() {
    _reachedTarget = true;
    // Drawn anew at each arrival: the number of returns this cover gets before
    // BackToCoverCompleted looks for another.
    _coverChangeInterval = DrawInclusive(m_CoverChangeIntervalRange);
    ReadyToDisable();
    TakeCover();
}

void CoverBehaviour::TurnTowardsCover() {
    const EnemyCoverPlace* cover = _currentCover.Get();
    if (!cover) return;
    if (cover->ShouldRotateTowardsPlayer()) {
        TurnTowardsPlayerFrom(GetTransform().Position());
        return;
    }
    engine::Vec3 forward = cover->GetTransform().Forward();
    // A vector of almost no length cannot be normalized without dividing by about zero, so the
    // body keeps its rotation.
    if (glm::length(forward) <= 1e-5f) return;
    engine::DORotateQuaternion(GetTransform(), engine::math::LookRotation(glm::normalize(forward)), 200.0f).SetSpeedBased();
}

void CoverBehaviour::TurnTowardsPlayerFrom(const engine::Vec3& from) {
    engine::Vec3 to = PlayerPosition() - from;
    // Dropping the height difference keeps the body upright when the player stands above or below.
    to.y = 0.0f;
    if (glm::length(to) <= 1e-5f) return;
    // With SetSpeedBased the 200 is a turning speed, not a duration, so small corrections end
    // sooner than half turns.
    engine::DORotateQuaternion(GetTransform(), engine::math::LookRotation(glm::normalize(to)), 200.0f)
        .SetSpeedBased()
        .SetEase(engine::Ease::OutSine);
}

void CoverBehaviour::TakeCover() {
    if (IsDead() || !IsActive) return;
    EnemyCoverPlace* cover = _currentCover.Get();
    if (!cover) return;
    SetAim(0.0f, 20.0f);
    CanBeDisableNow = false;
    TurnTowardsCover();
    // From here tweens and SetPosition place the body, so the agent must not steer it as well.
    DisableAgent();
    _aimingOutOfCover = false;
    // A LeaveCover trigger still pending from the last move would pull the body out of the cover
    // it is entering.
    ResetTrigger(AnimHashes::LeaveCover);
    if (engine::Animator* animator = _animator.Get()) animator->SetInt(AnimHashes::CoverType, static_cast<int>(cover->Cover()));
    const RangeAttackBehaviour* attack = _rangeAttackBehaviour.Get();
    // Without a target there is nothing to fire at first. The flag then stays set and the enemy
    // hides as usual.
    if (_fireFirstBeforeTakingFirstCover && attack && attack->Target()) {
        AimFirstWithoutGettingIntoCover();
        return;
    }
    SetTrigger(AnimHashes::TakeCover);
    Later(0.2f, [this] { SetBool(AnimHashes::IsInCover, true); });
    // Held as a reference because the place can be destroyed, or swapped for another, before the
    // move ends. The completion compares it with _currentCover and queues nothing for a cover that
    // was left.
    engine::Ref<EnemyCoverPlace> place(cover);
    engine::DOMove(GetTransform(), cover->GetTransform().Position(), 0.15f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([this, place] {
            if (EnemyCoverPlace* at = place.Get()) GetTransform().SetPosition(at->GetTransform().Position());
            ReadyToDisable();
            const RangeAttackBehaviour* gun = _rangeAttackBehaviour.Get();
            if (!IsActive || IsDead() || !gun || !gun->Enabled() || place.Get() != _currentCover.Get()) return;
            if (place->Cover() == EnemyCoverPlace::CoverType::CrouchWalk)
                Schedule("WalkToAim", _coverDuration, &CoverBehaviour::WalkToAim);
            else
                Schedule("CoverToAim", _coverDuration / 3.0f, &CoverBehaviour::CoverToAim);
        });
}

void CoverBehaviour::CoverToAim() {
    EnemyCoverPlace* cover = _currentCover.Get();
    if (IsDead() || !IsActive || _hasStartedAiming || !cover) {
        // Clearing the flag here ends the retries from Update once the enemy died, lost its cover
        // or is already aiming.
        _waitingForGettingOutOfCover = false;
        return;
    }
    Bandit* enemy = Enemy();
    EnemyHiveMind* hive = _enemyHiveMind.Get();
    if (hive && enemy && !hive->ShouldGetOutOfCover(*enemy)) {
        _waitingForGettingOutOfCover = true;
        return;
    }
    _waitingForGettingOutOfCover = false;
    // Registered as soon as permission is given, so the coordinator counts this enemy while it is
    // still leaning out. BackToCoverFromAim, LeaveCover and OnDead take it off again.
    if (hive && enemy) hive->AddEnemyAsShooting(*enemy);
    Later(0.35f, [this] { SetAim(1.0f, 20.0f); });
    CanBeDisableNow = false;
    _hasStartedAiming = true;
    _coverAfterFireCount = DrawInclusive(m_CoverAfterFireCountRange);
    // A turn or slide left from entering the cover would otherwise work against the tweens started
    // below.
    engine::Tweens::Kill(&GetTransform());
    if (cover->Cover() != EnemyCoverPlace::CoverType::Crouch) {
        const engine::Vec3 aim = cover->GetAimPosition();
        engine::DOMove(GetTransform(), aim, 0.45f).SetEase(engine::Ease::InOutSine);
        // Measured from the aim position, because that is where the body will stand when the turn
        // matters. A crouching enemy rises on the spot and measures from where it is.
        TurnTowardsPlayerFrom(aim);
    } else {
        TurnTowardsPlayerFrom(GetTransform().Position());
    }
    _fireCountOutOfCover = 0;
    SetTrigger(AnimHashes::AimInCover);
    // The 0.45 s slide ends before this delay does, so CanShootNow turns true only with the body
    // in place.
    Later(0.5f, [this] {
        _aimingOutOfCover = true;
        ReadyToDisable();
    });
}

void CoverBehaviour::AimFirstWithoutGettingIntoCover() {
    if (IsDead() || !IsActive) return;
    // Cleared at once: firing first happens for a single arrival, and the next TakeCover hides
    // normally.
    _fireFirstBeforeTakingFirstCover = false;
    SetBool(AnimHashes::IsInCover, true);
    if (_hasStartedAiming) return;
    Later(0.15f, [this] { SetAim(1.0f, 20.0f); });
    CanBeDisableNow = false;
    _hasStartedAiming = true;
    _coverAfterFireCount = DrawInclusive(m_CoverAfterFireCountRange);
    TurnTowardsPlayerFrom(GetTransform().Position());
    _fireCountOutOfCover = 0;
    Later(0.25f, [this] {
        _aimingOutOfCover = true;
        ReadyToDisable();
    });
}

void CoverBehaviour::WalkToAim() {
    if (IsDead() || !IsActive || _hasStartedAiming || !_currentCover) return;
    CanBeDisableNow = false;
    _coverAfterFireCount = DrawInclusive(m_CoverAfterFireCountRange);
    _fireCountOutOfCover = 0;
    SetBool(AnimHashes::CrouchWalk, true);
    SetTrigger(AnimHashes::LeaveCover);
    SetBool(AnimHashes::IsInCover, false);
    // The body gets 0.3 s to rise before the agent takes over. The cover is read again then, since
    // it may be gone by that time.
    Later(0.3f, [this] {
        const EnemyCoverPlace* cover = _currentCover.Get();
        if (IsDead() || !cover) return;
        EnableAgent();
        const engine::SceneObject* spot = cover->WalkTo();
        SendMover(spot ? spot->GetTransform().Position() : cover->GetAimPosition(), &CoverBehaviour::WalkedToAim);
    });
}

void CoverBehaviour::WalkedToAim() {
    TurnTowardsPlayerFrom(GetTransform().Position());
    SetBool(AnimHashes::CrouchFire, true);
    Later(0.35f, [this] { SetAim(1.0f, 10.0f); });
    // Firing opens well after the aim weight starts to rise at 0.35 s, so the crouched pose has
    // settled first.
    Later(0.9f, [this] { _aimingOutOfCover = true; });
}

// Called by the ranged attack after firing. In cover, any one of three things ends the sortie:
// enough bursts, an empty gun, or the coordinator's order. With _coverAfterFireCount at 2, the
// first burst leaves the enemy out and the second sends it back.
void CoverBehaviour::TrackShotFiredWhileInCover() {
    ++_fireCountOutOfCover;
    if (!IsActive) return;
    if (!_reachedTarget) {
        EnsureCoverToAttack();
        return;
    }
    if (_currentCover) {
        const RangeAttackBehaviour* attack = _rangeAttackBehaviour.Get();
        Bandit* enemy = Enemy();
        const EnemyHiveMind* hive = _enemyHiveMind.Get();
        const bool sentBack = hive && enemy && hive->ShouldGetInCover(*enemy);
        if (_fireCountOutOfCover < _coverAfterFireCount && attack && attack->HasAmmo() && !sentBack) return;
        // Firing stops now, while the way back starts a second later.
        _aimingOutOfCover = false;
        Schedule("BackToCoverFromAim", 1.0f, &CoverBehaviour::BackToCoverFromAim);
        return;
    }
    if (_currentStandingPlace) {
        TrackShotAtStandingPlace();
        return;
    }
    Schedule("EnsureCoverToAttack", 1.0f, &CoverBehaviour::EnsureCoverToAttack);
}

void CoverBehaviour::BackToCoverFromAim() {
    if (IsDead() || !IsActive) return;
    EnemyCoverPlace* cover = _currentCover.Get();
    SetAim(0.0f, 20.0f);
    _aimingOutOfCover = false;
    ++_gotInsideCoverCount;
    // Done before the cover test, so an enemy whose cover has vanished still gives up its turn to
    // shoot.
    if (EnemyHiveMind* hive = _enemyHiveMind.Get(); hive && Enemy()) hive->RemoveEnemyAsShooting(*Enemy());
    if (!cover) return;
    if (cover->Cover() == EnemyCoverPlace::CoverType::CrouchWalk) {
        SetBool(AnimHashes::CrouchFire, false);
        // The walk back never passes the return that reloads the other kinds: an empty gun reloads here.
        if (GunAttackBehaviour* gun = Gun(); gun && !gun->HasAmmo()) gun->ReloadIfNeeded();
        RunToCover(cover);
        return;
    }
    CanBeDisableNow = false;
    TurnTowardsCover();
    SetTrigger(AnimHashes::TakeCover);
    if (cover->Cover() != EnemyCoverPlace::CoverType::Crouch) {
        engine::DOMove(GetTransform(), cover->GetTransform().Position(), 0.45f)
            .SetEase(engine::Ease::InOutSine)
            .OnComplete([this] { BackToCoverCompleted(); });
    } else {
        // A crouching enemy never left the spot, so it is only set straight. The 0.45 s wait
        // matches the slide of the other kinds.
        GetTransform().SetPosition(cover->GetTransform().Position());
        Schedule("BackToCoverCompleted", 0.45f, &CoverBehaviour::BackToCoverCompleted);
    }
}

void CoverBehaviour::BackToCoverCompleted() {
    ReadyToDisable();
    // Until this is cleared CoverToAim refuses to run. It comes before the early return so that
    // the next activation can lean out again.
    _hasStartedAiming = false;
    // A body that died on the way back books nothing more.
    if (!IsActive || IsDead()) return;
    if (m_CanChangeCover && _gotInsideCoverCount >= _coverChangeInterval && _coverSystem) {
        if (EnemyCoverPlace* next = EmptyCover()) {
            // Booked before leaving, so no other enemy can take it during the 1.5 s until
            // RunToCover. If the behaviour is switched off meanwhile, the field is emptied and the
            // last call finds nothing to run to.
            _nextBookedCover.Reset(next);
            next->SetAsUsed(true, _aiCharacter.Get());
            Later(1.0f, [this] {
                if (!IsActive || IsDead()) return;
                LeaveCover();
                Later(0.5f, [this] {
                    if (EnemyCoverPlace* booked = _nextBookedCover.Get()) RunToCover(booked);
                });
            });
            if (GunAttackBehaviour* gun = Gun()) gun->ReloadCompleted();
            return;
        }
    }
    UpdateCoverDuration();
    float wait = _coverDuration;
    const RangeAttackBehaviour* attack = _rangeAttackBehaviour.Get();
    if (attack && !attack->HasAmmo()) {
        if (GunAttackBehaviour* gun = Gun()) gun->ReloadIfNeeded();
        const GunWeapon* weapon = attack->Weapon();
        // A reload longer than the stay sets the wait instead: with 3.0 s of reloading and a 2.0 s
        // duration the enemy comes out after 2.3 s, since leaning out takes time as well.
        if (weapon && weapon->m_ReloadTime > _coverDuration) wait = weapon->m_ReloadTime - 0.7f;
    }
    Schedule("CoverToAim", wait, &CoverBehaviour::CoverToAim);
}

void CoverBehaviour::LeaveCover() {
    if (IsDead()) return;
    if (EnemyCoverPlace* cover = _currentCover.Get()) FreeIfMine(cover);
    _currentCover.Reset();
    // An enemy already leaning out is not in the hiding pose, so it needs no trigger to leave it.
    if (!_aimingOutOfCover) SetTrigger(AnimHashes::LeaveCover);
    SetBool(AnimHashes::IsInCover, false);
    ResetTrigger(AnimHashes::AimInCover);
    ResetTrigger(AnimHashes::TakeCover);
    _isLeavingCover = true;
    if (EnemyHiveMind* hive = _enemyHiveMind.Get(); hive && Enemy()) hive->RemoveEnemyAsShooting(*Enemy());
    // CanShootNow answers false for this second, while no place is set and it would otherwise
    // allow firing on the way out.
    Later(1.0f, [this] { _isLeavingCover = false; });
}

// ---- death ----

void CoverBehaviour::OnDead() {
    CancelSteps();
    _waitingForGettingOutOfCover = false;
    ReleaseBookings();
    if (EnemyHiveMind* hive = _enemyHiveMind.Get(); hive && Enemy()) hive->RemoveEnemyAsShooting(*Enemy());
}

void CoverBehaviour::ReleaseBookings() {
    FreeIfMine(_currentCover.Get());
    // Start books the default place even if the enemy then fights elsewhere, so it is released
    // separately from the current one.
    FreeIfMine(m_DefaultCoverPlace.Get());
    FreeIfMine(_nextBookedCover.Get());
    _nextBookedCover.Reset();
    FreeIfMine(_currentStandingPlace.Get());
    FreeIfMine(m_DefaultStandingPosition.Get());
    FreeIfMine(_pendingStandingPlace.Get());
    _pendingStandingPlace.Reset();
}

void CoverBehaviour::CancelSteps() {
    // These strings must match the names passed to Schedule exactly; a misspelt one would simply
    // never be found.
    for (const char* step : {"BackToCoverFromAim", "BackToCoverCompleted", "RunToCover", "FindAndRunToCover",
                             "EnsureCoverToAttack", "CoverToAim", "WalkToAim"})
        if (IsInvoking(step)) CancelInvoke(step);
}

}  // namespace Dorvane::Characters::Behaviours::NPC
