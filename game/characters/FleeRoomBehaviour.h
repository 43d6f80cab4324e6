#pragma once
// A bandit that cannot be finished in one room. Its flight plan names later rooms, a health threshold
// for each and where to run to there (a cover place or a plain position). At a threshold it stops
// fighting, cannot be hurt, moves over to the next room's books and runs there; it fights again once the
// player is in that room. Until its last step is used its health cannot fall below the next threshold.
// A run the navigation mesh refuses is warped onto the mesh, and a run that never arrives ends after a
// while anyway, so the bandit always becomes vulnerable again and its room can be cleared.
//
// A kamikaze carries an explosive: a bullet on one of its blast colliders sets it off, once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/CollisionEventLauncher.h"

#include <string>
#include <vector>

namespace Dorvane::Environment {
class Room;
}
namespace Dorvane::NavigationHelpers {
class MoveToTargetOnNavmesh;
}
namespace Dorvane {
class ShootableExplosive;
}
namespace Dorvane::Characters {
class AICharacter;
class Health;
}  // namespace Dorvane::Characters

namespace Dorvane::Characters::Behaviours::NPC {

class AimIkUpdater;
class AlertController;
class CoverBehaviour;
class EnemyCoverPlace;
class GunAttackBehaviour;

class FleeRoomBehaviour : public engine::Component {
    DORVANE_OBJECT(FleeRoomBehaviour, engine::Component)

public:
    struct FleeData {
        engine::Ref<Environment::Room> FleeRoom;
        float HealthPercentage = 0.0f;  // flee at or below this fraction of the maximum health
        bool FleeToCover = false;
        engine::Ref<EnemyCoverPlace> FleeCover;
        engine::Ref<engine::SceneObject> FleePosition;

        static void Reflect(engine::TypeBuilder<FleeData>& t);
    };

    std::vector<FleeData> m_FleeData;
    // Seconds a run may take before the bandit is put at its destination.
    float m_MaxFleeSeconds = 12.0f;

    engine::Event<FleeRoomBehaviour, Environment::Room&> OnRoomFleeingStarted;
    engine::Event<FleeRoomBehaviour, Environment::Room&> OnRoomFleeingCompleted;

    static void Reflect(engine::TypeBuilder<FleeRoomBehaviour>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsFleeing() const { return _isFleeing; }
    bool IsThinkingOfFleeing() const { return _isThinkingOfFleeing; }
    bool IsAtLastRoom() const { return _nextFleeIndex >= static_cast<int>(m_FleeData.size()); }
    int NextFleeIndex() const { return _nextFleeIndex; }
    // The flight plan's check: true when it holds, else false with the first problem in `errorMessage`.
    bool FleeDataValidation(const std::vector<FleeData>& list, std::string& errorMessage) const;

private:
    void CheckIfFleeingIsApplicable();
    void OnGunFireCompleted();
    void OnReadyToDisableCover();
    void FleeFromCover();
    void StartFleeing();
    void OnFleePositionReached();
    void PlayerReachedFleeRoom();
    void SetFloor(int stepIndex);

    engine::Ref<Health> _health;
    engine::Ref<GunAttackBehaviour> _gunAttackBehaviour;
    engine::Ref<AICharacter> _aiCharacter;
    engine::Ref<NavigationHelpers::MoveToTargetOnNavmesh> _moveToTargetNavmesh;
    engine::Ref<CoverBehaviour> _coverBehaviour;
    engine::Ref<AlertController> _alertController;
    engine::Ref<AimIkUpdater> _aimIkUpdater;
    int _currentFleeIndex = -1;
    int _nextFleeIndex = 0;
    bool _isFleeing = false;
    bool _isThinkingOfFleeing = false;
    float _fleeingFor = 0.0f;
    engine::Subscription waitForGun;
    engine::Subscription waitForCover;
    engine::Subscription arrival;
    std::vector<engine::Subscription> roomWatches;
};

class KamikazeExplosive : public engine::Component {
    DORVANE_OBJECT(KamikazeExplosive, engine::Component)

public:
    std::vector<engine::Ref<KorvaKit::Utilities::CollisionEventLauncher>> m_BlastColliders;

    static void Reflect(engine::TypeBuilder<KamikazeExplosive>& t);
    void Awake() override;
    bool HasExploded() const { return exploded; }

private:
    void OnEnter(engine::SceneObject& source, const engine::Collision& collision);

    engine::Ref<Dorvane::ShootableExplosive> _shootableExplosive;
    std::vector<engine::Subscription> relays;
    bool exploded = false;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
