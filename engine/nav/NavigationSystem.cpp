/*
 * Runs the navigation components from three lists of non-owning pointers, filled and emptied
 * through Register and Unregister. The physics step and the pass after Update both start by
 * following the objects and end by writing the agents back, but only the physics step advances the
 * crowd in between. Surfaces go before agents, so that riders are carried along before their own
 * objects are looked at.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>

namespace engine {

namespace {

template <typename T>
void AddOnce(std::vector<T*>& list, T& item) {
    // Compares addresses, so registering the same component twice still gives it one turn per
    // pass.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <typename T>
void Drop(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

NavigationSystem::NavigationSystem(World& owner) : world(owner) {}
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Install(World& world) {
    // Hands back the system already present, so repeated calls do not add a second one.
    if (auto* existing = world.GetSystem<NavigationSystem>()) return *existing;
    return world.AddSystem<NavigationSystem>(world);
}

void NavigationSystem::Follow() {
    // By index over the live lists: a component leaving during the pass only shortens them.
    for (std::size_t i = 0; i < surfaces.size(); ++i) surfaces[i]->FollowTransform();
    for (std::size_t i = 0; i < obstacles.size(); ++i) obstacles[i]->FollowTransform();
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->FollowTransform();
}

void NavigationSystem::FixedStep(float step) {
    Follow();
    crowd.Update(step);
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->WriteTransform();
}

void NavigationSystem::AfterUpdate() {
    Follow();
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->WriteTransform();
}

void NavigationSystem::Register(NavMeshSurface& surface) { AddOnce(surfaces, surface); }
void NavigationSystem::Unregister(NavMeshSurface& surface) { Drop(surfaces, surface); }
void NavigationSystem::Register(NavMeshAgent& agent) { AddOnce(agents, agent); }
void NavigationSystem::Unregister(NavMeshAgent& agent) { Drop(agents, agent); }
void NavigationSystem::Register(NavMeshObstacle& obstacle) { AddOnce(obstacles, obstacle); }
void NavigationSystem::Unregister(NavMeshObstacle& obstacle) { Drop(obstacles, obstacle); }

}  // namespace engine
