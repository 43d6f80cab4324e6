#pragma once
// How an armed enemy fights from cover. When its gun fight starts it books a cover place of its area,
// runs there and hides; after a while it leans, steps or walks out, lets the gun fire one or two bursts,
// goes back in, and now and then moves on to another free cover. The shooting coordinator decides when it
// may come out. Without a free cover it fights from an open standing place (switching between upright
// and crouched firing, moving on to other places or into a freed cover), and without either where it
// stands. A destroyed place moves it on; death or switching the behaviour off gives up every booking,
// the pending ones included.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "game/characters/EnemyPlace.h"
#include "game/characters/ForceChangeCover.h"
#include "game/characters/ICoverOccupant.h"
#include "game/characters/ICoverQueries.h"
#include "game/flow/CoverSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
}
namespace Dorvane::NavigationHelpers {
class MoveToTargetOnNavmesh;
}
namespace Dorvane::Characters {
class AICharacter;
class Bandit;
}  // namespace Dorvane::Characters

namespace Dorvane::Characters::Behaviours::NPC {

class AimIkUpdater;
class EnemyHiveMind;
class GunAttackBehaviour;
class RangeAttackBehaviour;

class CoverBehaviour : public engine::Component, public ICoverQueries, public ICoverOccupant {
    DORVANE_OBJECT(CoverBehaviour, engine::Component)

public:
    engine::Ref<EnemyCoverPlace> m_DefaultCoverPlace;
    std::vector<engine::Ref<EnemyCoverPlace>> m_AllowedCoverPlaces;
    bool m_FireFirstBeforeTakingCover = true;
    float m_FireFirstProbability = 0.5f;
    engine::Vec2 m_CoverDurationRange{1.5f, 2.5f};      // seconds, both ends included
    engine::Vec2 m_CoverAfterFireCountRange{1.0f, 2.0f};  // bursts, both ends included
    bool m_CanChangeCover = false;
    engine::Vec2 m_CoverChangeIntervalRange{1.0f, 3.0f};  // returns, both ends included
    bool m_PrefersStandingPosition = false;
    engine::Ref<EnemyStandingPlace> m_DefaultStandingPosition;
    std::vector<engine::Ref<EnemyStandingPlace>> m_AllowedStandingPlaces;
    bool m_CanChangeStandingPosition = false;
    engine::Vec2 m_StandingPositionChangeIntervalRange{2.0f, 4.0f};  // bursts, upper end excluded

    bool IsActive = true;
    bool CanBeDisableNow = false;

    engine::Event<CoverBehaviour> OnReadyToDisableCover;
    engine::Event<CoverBehaviour, EnemyStandingPlace&> OnRunningToStandingPosition;
    engine::Event<CoverBehaviour, EnemyCoverPlace&> OnRunningToCover;

    static void Reflect(engine::TypeBuilder<CoverBehaviour>& t);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // the ranged attack's calls
    void EnsureCoverToAttack();
    bool CanShootNow() const;
    void TrackShotFiredWhileInCover();
    bool HasCoverPlace() const { return _currentCover.Get() != nullptr; }
    bool HasStandingPlace() const { return _currentStandingPlace.Get() != nullptr; }

    bool FindAndRunToCover();
    void RunToCover(EnemyCoverPlace* cover);
    void RunToStandingPlace(EnemyStandingPlace* place);
    void UpdateCoverSystem();
    void UpdateCoverDuration();
    void SetCoverAsActive(bool value);
    void ChangeStandingMode(bool crouching);
    void StandingModeChanged();

    // ICoverOccupant: a booked place was destroyed.
    void ForceChangeCurrentCover() override;
    void ForceChangeCurrentStandingPlace() override;
    // ICoverQueries
    bool IsCrouchingRightNow() const override;
    bool IsInStandingCoverRightNow() const override;

    // What tests and the editor check read.
    EnemyCoverPlace* CurrentCover() const { return _currentCover.Get(); }
    EnemyCoverPlace* NextBookedCover() const { return _nextBookedCover.Get(); }
    EnemyStandingPlace* CurrentStandingPlace() const { return _currentStandingPlace.Get(); }
    EnemyStandingPlace* PendingStandingPlace() const { return _pendingStandingPlace.Get(); }
    Environment::CoverSystem* CoverSystem() const { return _coverSystem.Get(); }
    bool ReachedTarget() const { return _reachedTarget; }
    bool IsAimingOutOfCover() const { return _aimingOutOfCover; }
    bool HasStartedAiming() const { return _hasStartedAiming; }
    bool IsWaitingForGettingOutOfCover() const { return _waitingForGettingOutOfCover; }
    bool IsPlayingStandingModeChange() const { return _playingStandingModeChangeAnimation; }
    bool IsCrouchingInStandingPosition() const { return _isCrouchingInStandingPos; }
    bool FiresFirstBeforeTakingCover() const { return _fireFirstBeforeTakingFirstCover; }
    // Replaces the first frame's draw (a scene script or a test decides the first move).
    void SetFireFirstBeforeTakingFirstCover(bool value) { _fireFirstBeforeTakingFirstCover = value; }
    float CoverDuration() const { return _coverDuration; }
    int GotInsideCoverCount() const { return _gotInsideCoverCount; }
    int FireCountOutOfCover() const { return _fireCountOutOfCover; }
    // The editor's check of the standing-only setting: empty when it holds.
    std::vector<std::string> ValidationErrors() const;

private:
    friend class ForceChangeCover;

    bool IsDead() const;
    Characters::Bandit* Enemy() const { return _enemy.Get(); }
    GunAttackBehaviour* Gun() const;
    engine::Vec3 PlayerPosition() const;
    void SetAim(float weight, float speed);
    void SetBool(std::int32_t id, bool value);
    void SetTrigger(std::int32_t id);
    void ResetTrigger(std::int32_t id);
    void ReadyToDisable();
    void EnableAgent();
    void DisableAgent();
    void Later(float seconds, std::function<void()> call);
    // Arrives at once within 0.5 units; otherwise sends the mover and arrives on its arrival.
    void GoTo(const engine::Vec3& destination, void (CoverBehaviour::*arrived)());
    void SendMover(const engine::Vec3& destination, void (CoverBehaviour::*arrived)());
    void Schedule(const char* step, float seconds, void (CoverBehaviour::*method)());

    std::vector<Environment::CoverSystem::Place*> AllowedCovers() const;
    std::vector<Environment::CoverSystem::Place*> AllowedStandingPlaces() const;
    EnemyCoverPlace* EmptyCover() const;
    EnemyStandingPlace* EmptyStandingPlace() const;
    static void Free(EnemyPlace* place);
    void FreeIfMine(EnemyPlace* place);

    void ReachedToCover();
    void TakeCover();
    void TurnTowardsCover();
    void TurnTowardsPlayerFrom(const engine::Vec3& from);
    void CoverToAim();
    void AimFirstWithoutGettingIntoCover();
    void WalkToAim();
    void WalkedToAim();
    void BackToCoverFromAim();
    void BackToCoverCompleted();
    void LeaveCover();
    void ReachedToStandingCover();
    void TrackShotAtStandingPlace();
    bool ChangePosition();
    void FindAndRunToCoverStep() { FindAndRunToCover(); }
    void OnDead();
    void ReleaseBookings();
    void CancelSteps();

    bool _reachedTarget = false;
    bool _aimingOutOfCover = false;
    bool _isLeavingCover = false;
    engine::Ref<EnemyCoverPlace> _currentCover;
    engine::Ref<EnemyCoverPlace> _nextBookedCover;
    engine::Ref<EnemyStandingPlace> _currentStandingPlace;
    // A standing place booked for a move that starts a moment later.
    engine::Ref<EnemyStandingPlace> _pendingStandingPlace;
    bool _fireFirstBeforeTakingFirstCover = false;
    engine::Ref<NavigationHelpers::MoveToTargetOnNavmesh> _moveToTargetOnNavmesh;
    engine::Ref<Characters::AICharacter> _aiCharacter;
    engine::Ref<Characters::Bandit> _enemy;
    engine::Ref<engine::Animator> _animator;
    int _gotInsideCoverCount = 0;
    int _fireCountOutOfCover = 0;
    engine::Ref<AimIkUpdater> _aimIkUpdater;
    float _coverDuration = 2.0f;
    engine::Ref<RangeAttackBehaviour> _rangeAttackBehaviour;
    engine::Ref<Environment::CoverSystem> _coverSystem;
    int _coverAfterFireCount = 1;
    int _coverChangeInterval = 1;
    int _standingPosChangeInterval = 1;
    int _standingCrouchInterval = 0;
    int _fireCountInCurrentStandingMode = 0;
    bool _isCrouchingInStandingPos = false;
    bool _playingStandingModeChangeAnimation = false;
    bool _hasStartedAiming = false;
    bool _waitingForGettingOutOfCover = false;
    bool _started = false;
    engine::Ref<EnemyHiveMind> _enemyHiveMind;
    engine::Subscription arrival;
    std::vector<std::unique_ptr<ForceChangeCover>> forcedChanges;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
