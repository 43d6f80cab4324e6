#pragma once
// The movement pieces the non-player characters share on the navigation mesh: sending the agent to a
// point with an event on arrival, feeding the agent's velocity into the animator, and switching an agent
// on when a given character dies.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
namespace Dorvane::Characters {
class AICharacter;
class Character;
}  // namespace Dorvane::Characters

namespace Dorvane::NavigationHelpers {

class MoveToTargetOnNavmesh : public engine::Component {
    DORVANE_OBJECT(MoveToTargetOnNavmesh, engine::Component)

public:
    engine::Event<MoveToTargetOnNavmesh> OnDestinationReached;

    static void Reflect(engine::TypeBuilder<MoveToTargetOnNavmesh>&) {}

    void Awake() override;
    void Update() override;

    // Only an agent on the mesh is sent; returns whether it was.
    bool SetDestination(const engine::Vec3& position);
    bool IsMoving() const { return _pollForDestinationReached; }

private:
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    bool _pollForDestinationReached = false;
};

class NavmeshBasedMovementAnimationController : public engine::Component {
    DORVANE_OBJECT(NavmeshBasedMovementAnimationController, engine::Component)

public:
    float m_MaxSpeed = 2.0f;

    static void Reflect(engine::TypeBuilder<NavmeshBasedMovementAnimationController>& t);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Animator> _animator;
    float _lastMoveSpeed = 0.0f;
    engine::Vec2 _lastMovementSpeed{0.0f};
    bool _hasStrafingBehavior = false;
};

}  // namespace Dorvane::NavigationHelpers

namespace Dorvane {

class ActivateNavmesh : public engine::Component {
    DORVANE_OBJECT(ActivateNavmesh, engine::Component)

public:
    engine::Ref<engine::NavMeshAgent> m_NavMeshAgent;
    engine::Ref<Characters::Character> m_BanditCharacter;

    static void Reflect(engine::TypeBuilder<ActivateNavmesh>& t);
    void Start() override;
    void TurnOnNavmesh();
};

}  // namespace Dorvane
