#pragma once
// A strafing enemy takes no cover: once alerted it keeps facing the player while it side-steps between
// the open standing places of its area, pausing at each for a while. It fires while moving or only while
// standing, and stands still while it reloads. A dead strafer gives its place back and books no other.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class NavMeshAgent;
}
namespace Dorvane::Environment {
class CoverSystem;
}
namespace Dorvane::NavigationHelpers {
class MoveToTargetOnNavmesh;
}
namespace Dorvane::Characters {
class AICharacter;
namespace Behaviours::NPC {
class AlertController;
class EnemyStandingPlace;
class GunAttackBehaviour;
}  // namespace Behaviours::NPC
}  // namespace Dorvane::Characters

namespace Dorvane {

class StrafingBehaviour : public engine::Component {
    DORVANE_OBJECT(StrafingBehaviour, engine::Component)

public:
    using EnemyStandingPlace = Characters::Behaviours::NPC::EnemyStandingPlace;

    bool m_CanShootWhileMoving = false;
    bool m_CanChangeStandingPlaces = true;
    float m_StrafingSpeed = 2.0f;
    float m_RotationSpeed = 30.0f;
    engine::Vec2 m_ChangeingIntervalRange{1.5f, 3.0f};  // seconds, both ends included
    engine::Ref<EnemyStandingPlace> m_DefaultStadningPlaces;
    std::vector<engine::Ref<EnemyStandingPlace>> m_AllowedStandingPlaces;

    static void Reflect(engine::TypeBuilder<StrafingBehaviour>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsStrafing() const { return _isStrafing; }
    EnemyStandingPlace* CurrentPlace() const { return _currentStadningPlace.Get(); }
    int Arrivals() const { return arrivals; }

private:
    void OnAlerted();
    void MoveToCurrentPlace();
    void OnArrived();
    void MoveOn();
    void OnDead();
    bool IsDead() const;

    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<Characters::Behaviours::NPC::AlertController> _alertController;
    engine::Ref<Characters::AICharacter> _aiCharacter;
    engine::Ref<NavigationHelpers::MoveToTargetOnNavmesh> _moveToTargetOnNavmesh;
    engine::Ref<Characters::Behaviours::NPC::GunAttackBehaviour> _gunAttackBehaviour;
    engine::Ref<Environment::CoverSystem> _coverSystem;
    bool _isStrafing = false;
    bool _canRotateTowardsPlayer = false;
    engine::Ref<EnemyStandingPlace> _currentStadningPlace;
    engine::Subscription arrival;
    engine::Tween moveOn;
    int arrivals = 0;
};

}  // namespace Dorvane
