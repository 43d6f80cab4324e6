#pragma once
// An idle bandit walks between waypoints on the navigation mesh, waits a random time at each, turns to
// the waypoint's facing and plays its idle pose, until it is alerted (the alert controller switches this
// off). The waypoints come from the room's collection, shared by its patrollers, or from the bandit's own
// list.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "framework/Timer.h"
#include "game/characters/EnemyPlace.h"

#include <optional>
#include <vector>

namespace engine {
class NavMeshAgent;
}
namespace Dorvane::Characters {
class Bandit;
}

namespace Dorvane::Characters::Behaviours::NPC {

// A patrol point: a place a bandit books while it walks there and waits.
class Waypoint : public EnemyPlace {
    DORVANE_OBJECT(Waypoint, EnemyPlace)

public:
    static void Reflect(engine::TypeBuilder<Waypoint>&) {}
};

// A room's patrol points.
class WaypointsCollection : public engine::Component {
    DORVANE_OBJECT(WaypointsCollection, engine::Component)

public:
    std::vector<engine::Ref<Waypoint>> Waypoints;

    static void Reflect(engine::TypeBuilder<WaypointsCollection>& t);
    // A random waypoint not in use and not `last`; none when every one is taken.
    Waypoint* GetRandomUnoccupied(const Waypoint* last) const;
};

class PatrollingBehaviour : public engine::Component {
    DORVANE_OBJECT(PatrollingBehaviour, engine::Component)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_WayPoints;
    bool m_RandomWaypoints = false;
    engine::Vec2 m_DelayAtWaypoints{0.0f, 1.0f};
    float m_WaypointStoppingDistance = 0.5f;
    float m_WalkSpeed = 1.2f;
    bool m_UseWayPointsCollection = true;

    static void Reflect(engine::TypeBuilder<PatrollingBehaviour>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Waypoint* CurrentWaypoint() const { return _currentWayPoint.Get(); }
    Waypoint* LastWaypoint() const { return _lastWayPoint.Get(); }

private:
    void InitWaypointCollection();
    Waypoint* GetNextWayPoint();
    void TargetNextWaypoint();
    void RequestIdlePose();

    engine::Ref<Characters::Bandit> _bandit;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<Waypoint> _currentWayPoint;
    engine::Ref<Waypoint> _lastWayPoint;
    std::vector<engine::Ref<engine::SceneObject>> _waypointCollection;
    std::optional<KorvaKit::Utilities::Timer> _waitAtWaypointTimer;
    bool _idleAnimationPlaying = false;
    engine::Ref<WaypointsCollection> _waypointsCollection;
    bool awake = false;
    engine::Tween idleRequest;
    engine::Tween turn;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
