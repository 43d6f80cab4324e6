#pragma once
// NavigationSystem: the world system behind the navigation components. It owns the scene's NavWorld (every
// NavMeshSurface's mesh) and the NavCrowd (every NavMeshAgent), and each physics step:
//   1. moves surfaces and carving obstacles whose objects moved (agents on a moving surface ride along);
//   2. warps agents whose objects were moved by other code;
//   3. steps the crowd by the physics step;
//   4. writes every agent's position (and heading, unless its rotation update is off) to its object.
// After the Update hooks it repeats 1, 2 and 4, so agents stay on surfaces moved during Update.
#include "engine/core/WorldSystem.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavWorld.h"

#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;
class World;

class NavigationSystem : public WorldSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    // The world's navigation system, added when missing.
    static NavigationSystem& Install(World& world);

    NavWorld& Navigation() { return navWorld; }
    NavCrowd& Crowd() { return crowd; }

    void FixedStep(float step) override;
    void AfterUpdate() override;

    void Register(NavMeshSurface& surface);
    void Unregister(NavMeshSurface& surface);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);

private:
    void Follow();

    World& world;
    NavWorld navWorld;
    NavCrowd crowd{navWorld};
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
};

}  // namespace engine
