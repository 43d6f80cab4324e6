/*
 * Moves an enemy between standing places in a cover system while it keeps turning towards the
 * player. Start picks a first place, and the alert sends him there through MoveToCurrentPlace.
 * Arrival schedules MoveOn after a random pause, which books another place and walks again. The
 * _isStrafing flag links this walking loop to the gun: Update uses it to hold fire on the move and
 * to break off a walk for a reload. Death stops the loop and gives the place back.
 */
#include "game/characters/StrafingBehaviour.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/characters/AICharacter.h"
#include "game/characters/AlertController.h"
#include "game/characters/EnemyPlace.h"
#include "game/characters/GunAttackBehaviour.h"
#include "game/characters/MoveToTargetOnNavmesh.h"
#include "game/flow/CoverSystem.h"
#include "game/flow/PlayerLink.h"

namespace Dorvane {

using Characters::Behaviours::NPC::AlertController;
using Characters::Behaviours::NPC::GunAttackBehaviour;

void StrafingBehaviour::Reflect(engine::TypeBuilder<StrafingBehaviour>& t) {
    t.Field("m_CanShootWhileMoving", &StrafingBehaviour::m_CanShootWhileMoving);
    t.Field("m_CanChangeStandingPlaces", &StrafingBehaviour::m_CanChangeStandingPlaces);
    t.Field("m_StrafingSpeed", &StrafingBehaviour::m_StrafingSpeed);
    t.Field("m_RotationSpeed", &StrafingBehaviour::m_RotationSpeed);
    t.Field("m_ChangeingIntervalRange", &StrafingBehaviour::m_ChangeingIntervalRange);
    t.Field("m_DefaultStadningPlaces", &StrafingBehaviour::m_DefaultStadningPlaces);
    t.Field("m_AllowedStandingPlaces", &StrafingBehaviour::m_AllowedStandingPlaces);
}

void StrafingBehaviour::Awake() {
    _agent.Reset(GetComponent<engine::NavMeshAgent>());
    _aiCharacter.Reset(GetComponent<Characters::AICharacter>());
    _alertController.Reset(GetComponent<AlertController>());
    _moveToTargetOnNavmesh.Reset(GetComponent<NavigationHelpers::MoveToTargetOnNavmesh>());
    _gunAttackBehaviour.Reset(GetComponent<GunAttackBehaviour>());
    _coverSystem.Reset(GetComponentInParent<Environment::CoverSystem>());
}

namespace {
// Drops empty references, so the cover system receives only places that exist.
std::vector<Environment::CoverSystem::Place*> Allowed(const std::vector<engine::Ref<StrafingBehaviour::EnemyStandingPlace>>& list) {
    std::vector<Environment::CoverSystem::Place*> out;
    for (const auto& place : list)
        if (auto* p = place.Get()) out.push_back(p);
    return out;
}
}  // namespace

void StrafingBehaviour::Start() {
    // A default place takes precedence over the cover system. Choosing does not book it yet; that
    // happens in MoveToCurrentPlace.
    if (m_DefaultStadningPlaces) _currentStadningPlace = m_DefaultStadningPlaces;
    else if (Environment::CoverSystem* system = _coverSystem.Get())
        _currentStadningPlace.Reset(dynamic_cast<EnemyStandingPlace*>(system->GetEmptyStandingPlace(Allowed(m_AllowedStandingPlaces))));
    if (AlertController* alert = _alertController.Get()) Listen(alert->OnAlerted, [this] { OnAlerted(); });
    // Resumes the walk that Update broke off for the reload.
    if (GunAttackBehaviour* gun = _gunAttackBehaviour.Get()) Listen(gun->OnReloadCompleted, [this] { MoveToCurrentPlace(); });
    if (Characters::AICharacter* body = _aiCharacter.Get()) Listen(body->OnDead, [this](Characters::Character&) { OnDead(); });
}

bool StrafingBehaviour::IsDead() const {
    const Characters::AICharacter* body = _aiCharacter.Get();
    // Without an AICharacter he counts as dead, so moving and turning are both off.
    return !body || body->IsDead;
}

void StrafingBehaviour::OnAlerted() {
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        // Update turns the body towards the player, so the agent must not also turn it along its
        // path.
        agent->SetUpdateRotation(false);
        agent->SetSpeed(m_StrafingSpeed);
    }
    _canRotateTowardsPlayer = true;
    MoveToCurrentPlace();
}

void StrafingBehaviour::MoveToCurrentPlace() {
    EnemyStandingPlace* place = _currentStadningPlace.Get();
    if (!place || IsDead()) return;
    _isStrafing = true;
    place->SetAsUsed(true, _aiCharacter.Get());
    NavigationHelpers::MoveToTargetOnNavmesh* mover = _moveToTargetOnNavmesh.Get();
    // Drops the subscription of an earlier walk, so its arrival cannot be counted for this one or
    // be handled twice.
    arrival.Reset();
    if (!mover || !mover->SetDestination(place->GetPosition())) return;
    arrival = mover->OnDestinationReached.Subscribe([this] { OnArrived(); });
}

void StrafingBehaviour::OnArrived() {
    // One subscription serves one walk; MoveToCurrentPlace makes a new one for the next.
    arrival.Reset();
    _isStrafing = false;
    ++arrivals;
    if (!m_CanChangeStandingPlaces) return;
    const float pause = KorvaKit::Utilities::RandomNumber::GetNextRandomNumber(m_ChangeingIntervalRange);
    // A reload can lead to another arrival at the same place while a pause is still running;
    // killing the old call leaves one pending move.
    moveOn.Kill();
    moveOn = engine::Tweens::DelayedCall(pause, [this] { MoveOn(); }).SetLink(Life());
}

void StrafingBehaviour::MoveOn() {
    // A dead strafer books nothing more.
    if (IsDead()) return;
    Environment::CoverSystem* system = _coverSystem.Get();
    // The search runs while his current place is still booked, and that place is released only
    // after another is found. The cast gives null for a place of another type, which is treated as
    // none free.
    auto* next = system ? dynamic_cast<EnemyStandingPlace*>(system->GetEmptyStandingPlace(Allowed(m_AllowedStandingPlaces))) : nullptr;
    if (!next) return;  // no free place: it stays where it is
    if (EnemyStandingPlace* current = _currentStadningPlace.Get()) current->SetAsUsed(false, nullptr);
    _currentStadningPlace.Reset(next);
    MoveToCurrentPlace();
}

void StrafingBehaviour::OnDead() {
    // A pause that is still running would otherwise end in a move after death.
    moveOn.Kill();
    arrival.Reset();
    _isStrafing = false;
    _canRotateTowardsPlayer = false;
    // The place is released only if he is the one registered on it, so a booking made by someone
    // else is left alone.
    if (EnemyStandingPlace* place = _currentStadningPlace.Get(); place && place->Character() == _aiCharacter.Get()) place->SetAsUsed(false, nullptr);
}

void StrafingBehaviour::Update() {
    if (IsDead()) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    if (_canRotateTowardsPlayer) {
        if (engine::SceneObject* player = PlayerLink::FindPlayerObject(GetWorld())) {
            const engine::Vec3 to = player->GetTransform().Position() - GetTransform().Position();
            // Normalising a vector of almost no length would give an unusable direction, so the
            // rotation is left as it is.
            if (glm::length(to) > 1e-5f) {
                const engine::Quat wanted = engine::math::LookRotation(glm::normalize(to));
                // Each frame covers a share of the remaining turn: a speed of 5 with a 0.02-second
                // frame gives 0.1, so the turn slows as it closes in. The cap at 1 keeps a long
                // frame from overshooting.
                GetTransform().SetRotation(glm::normalize(glm::slerp(GetTransform().Rotation(), wanted, std::min(1.0f, m_RotationSpeed * dt))));
            }
        }
    }
    GunAttackBehaviour* gun = _gunAttackBehaviour.Get();
    if (!gun) return;
    // This is written on every living frame, so it replaces whatever other code put in CanShoot.
    // With m_CanShootWhileMoving set, the flag is left to others.
    if (!m_CanShootWhileMoving) gun->CanShoot = !_isStrafing;
    if (gun->IsReloading() && _isStrafing) {
        // Clearing the flag makes this run once per interrupted walk.
        _isStrafing = false;
        // The arrival subscription goes first, because the mover is then sent to his own position
        // to halt him, and reaching that must not count as arriving at the place.
        // OnReloadCompleted sends him on again.
        arrival.Reset();
        if (NavigationHelpers::MoveToTargetOnNavmesh* mover = _moveToTargetOnNavmesh.Get()) mover->SetDestination(GetTransform().Position());
    }
}

}  // namespace Dorvane
