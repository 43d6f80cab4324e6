// The cover behaviour at open standing places, switching it off and on, and forced place changes.
#include "engine/core/World.h"
#include "framework/RandomNumber.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AimIkUpdater.h"
#include "game/characters/AnimHashes.h"
#include "game/characters/CoverBehaviour.h"
#include "game/characters/EnemyHiveMind.h"
#include "game/characters/ForceChangeCover.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/GunWeapon.h"

#include <algorithm>

namespace Dorvane::Characters::Behaviours::NPC {

using KorvaKit::Utilities::RandomNumber;

// Sends the enemy to an open place and books it. The previous standing place is not released here;
// ChangePosition does that before the call.
void CoverBehaviour::RunToStandingPlace(EnemyStandingPlace* place) {
    if (IsDead() || !place) return;
    ReadyToDisable();
    // _pendingStandingPlace is still set during the event above, so a listener that switches the
    // behaviour off also gives back the place meant for this run.
    if (!IsActive) return;
    if (EnemyHiveMind* hive = _enemyHiveMind.Get(); hive && Enemy()) hive->RemoveEnemyAsShooting(*Enemy());
    SetAim(0.0f, 20.0f);
    CanBeDisableNow = false;
    _reachedTarget = false;
    EnableAgent();
    _currentStandingPlace.Reset(place);
    place->SetAsUsed(true, _aiCharacter.Get());
    if (_pendingStandingPlace.Get() == place) _pendingStandingPlace.Reset();
    SetBool(AnimHashes::InStandingPlace, false);
    OnRunningToStandingPosition.Raise(*place);
    GoTo(place->GetPosition(), &CoverBehaviour::ReachedToStandingCover);
}

void CoverBehaviour::ReachedToStandingCover() {
    ReadyToDisable();
    if (!IsActive) return;
    EnemyStandingPlace* place = _currentStandingPlace.Get();
    SetAim(1.0f, 1.0f);
    // Unlike the cover ranges, this one goes in without + 1: (2, 4) draws 2 or 3 bursts.
    _standingPosChangeInterval = RandomNumber::GetNextRandomNumber(
        glm::ivec2(static_cast<int>(m_StandingPositionChangeIntervalRange.x), static_cast<int>(m_StandingPositionChangeIntervalRange.y)));
    StandingModeChanged();
    SetBool(AnimHashes::InStandingPlace, true);
    TurnTowardsPlayerFrom(GetTransform().Position());
    if (EnemyHiveMind* hive = _enemyHiveMind.Get(); hive && Enemy()) hive->AddEnemyAsShooting(*Enemy());
    const bool crouchForbidden = place && place->DisableCrouchFiring();
    ChangeStandingMode(!crouchForbidden && RandomNumber::CheckProbability(0.5f));
    // Settled after 1.5 s, unless it has been sent elsewhere meanwhile.
    engine::Ref<EnemyStandingPlace> settledAt(place);
    // The delay outlasts the 1.25 s stance change, so arrival and stance are both done before
    // CanShootNow allows fire. Comparing the places keeps a late call from marking a newer
    // destination as reached.
    Later(1.5f, [this, settledAt] {
        if (settledAt.Get() && settledAt.Get() == _currentStandingPlace.Get()) _reachedTarget = true;
    });
}

// The animation starts at once, but the new stance counts only when StandingModeChanged runs.
// CanShootNow answers false in between.
void CoverBehaviour::ChangeStandingMode(bool crouching) {
    _playingStandingModeChangeAnimation = true;
    SetBool(AnimHashes::StandingCrouch, crouching);
    Schedule("StandingModeChanged", 1.25f, &CoverBehaviour::StandingModeChanged);
}

void CoverBehaviour::StandingModeChanged() {
    _playingStandingModeChangeAnimation = false;
    _fireCountInCurrentStandingMode = 0;
    _standingCrouchInterval = RandomNumber::GetNextRandomNumber(2, 4);
    _isCrouchingInStandingPos = !_isCrouchingInStandingPos;
}

// Decides after a burst whether to reload, move or change stance, in that order. The burst count
// is not reset by a failed move, so with an interval of 3 and no free place, the fourth burst
// tries again.
void CoverBehaviour::TrackShotAtStandingPlace() {
    ++_fireCountInCurrentStandingMode;
    const RangeAttackBehaviour* attack = _rangeAttackBehaviour.Get();
    if (!attack || !attack->HasAmmo()) return;  // the gun reloads in the open
    if ((m_CanChangeStandingPosition || m_CanChangeCover) && _fireCountOutOfCover >= _standingPosChangeInterval && ChangePosition())
        return;
    const EnemyStandingPlace* place = _currentStandingPlace.Get();
    const GunWeapon* weapon = attack->Weapon();
    // Unlimited ammunition reads -1 and never toggles.
    if (place && !place->DisableCrouchFiring() && _fireCountInCurrentStandingMode >= _standingCrouchInterval && weapon &&
        weapon->CurrentAmmo > 0)
        ChangeStandingMode(!_isCrouchingInStandingPos);
}

// Books the next place and queues the move. A free cover comes before another standing place
// unless the enemy prefers standing. False means nothing was booked, and the caller goes on to the
// stance change.
bool CoverBehaviour::ChangePosition() {
    if (!m_PrefersStandingPosition) {
        if (EnemyCoverPlace* cover = EmptyCover()) {
            _nextBookedCover.Reset(cover);
            cover->SetAsUsed(true, _aiCharacter.Get());
            // FindAndRunToCover picks _nextBookedCover first, so the cover booked here is the one
            // it runs to. The standing place stays booked until RunToCover releases it.
            Schedule("FindAndRunToCover", 0.75f, &CoverBehaviour::FindAndRunToCoverStep);
            return true;
        }
    }
    if (!m_CanChangeStandingPosition) return false;
    EnemyStandingPlace* next = EmptyStandingPlace();
    if (!next) return false;
    // Booked now, taken a second later: held in a field so that death or switching off gives it back.
    next->SetAsUsed(true, _aiCharacter.Get());
    _pendingStandingPlace.Reset(next);
    // Stops firing from the old place during the second before the move.
    _reachedTarget = false;
    Later(1.0f, [this] {
        EnemyStandingPlace* target = _pendingStandingPlace.Get();
        if (!target) return;
        // If the current place was lost or left in the meantime, the move is off and its booking
        // must go back.
        if (IsDead() || !_currentStandingPlace) {
            FreeIfMine(target);
            _pendingStandingPlace.Reset();
            return;
        }
        _fireCountOutOfCover = 0;
        FreeIfMine(_currentStandingPlace.Get());
        RunToStandingPlace(target);
    });
    return true;
}

// Switching on only sets the flag; the cycle resumes with the next call that looks for a place.
// Switching off lowers the aim, cancels the named steps and returns the places held for the
// current and coming moves.
void CoverBehaviour::SetCoverAsActive(bool value) {
    IsActive = value;
    if (value) return;
    SetAim(0.0f, 20.0f);
    CancelSteps();
    _waitingForGettingOutOfCover = false;
    if (_currentCover) LeaveCover();
    if (EnemyStandingPlace* place = _currentStandingPlace.Get()) {
        FreeIfMine(place);
        _currentStandingPlace.Reset();
    }
    // Bookings made for a move that will not happen now.
    if (EnemyCoverPlace* next = _nextBookedCover.Get()) FreeIfMine(next);
    _nextBookedCover.Reset();
    if (EnemyStandingPlace* pending = _pendingStandingPlace.Get()) FreeIfMine(pending);
    _pendingStandingPlace.Reset();
    // A lean cut short here would otherwise leave the flag set and block CoverToAim after
    // switching on again.
    _hasStartedAiming = false;
    SetBool(AnimHashes::InStandingPlace, false);
}

// The change object has to outlive this call, so forcedChanges owns it. Finished ones are swept
// out at the next request, and OnDestroy drops the rest.
void CoverBehaviour::ForceChangeCurrentCover() {
    std::erase_if(forcedChanges, [](const std::unique_ptr<ForceChangeCover>& change) { return change->Finished(); });
    forcedChanges.push_back(std::make_unique<ForceChangeCover>(*this, _rangeAttackBehaviour.Get()));
    forcedChanges.back()->ForceChangeCurrentCoverPlace();
}

void CoverBehaviour::ForceChangeCurrentStandingPlace() {
    std::erase_if(forcedChanges, [](const std::unique_ptr<ForceChangeCover>& change) { return change->Finished(); });
    forcedChanges.push_back(std::make_unique<ForceChangeCover>(*this, _rangeAttackBehaviour.Get()));
    forcedChanges.back()->ForceChangeCurrentStandingPlace();
}

}  // namespace Dorvane::Characters::Behaviours::NPC
