/*
 * Measures walking distance in two stages: the point-to-point overload asks the current world's
 * navigation system for a path, and the path overload turns that path into a length.
 */
#include "framework/HelperNav.h"

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

namespace KorvaKit::Utilities::Helper {

float GetNavPathLength(engine::Vec3 fromPos, engine::Vec3 toPos) {
    // One path object, cleared and reused by every query.
    static engine::NavPath navMeshPath;
    navMeshPath.Clear();
    engine::World* world = engine::World::CurrentOrNull();
    auto* navigation = world ? world->GetSystem<engine::NavigationSystem>() : nullptr;
    if (!navigation) return 0.0f;
    if (!navigation->Navigation().CalculatePath(fromPos, toPos, navMeshPath, engine::kNavAllAreas)) return 0.0f;
    return GetNavPathLength(navMeshPath);
}

float GetNavPathLength(const engine::NavPath& navMeshPath) {
    // A partial path counts as none, so callers cannot tell an unreachable end from a zero
    // distance.
    if (navMeshPath.status != engine::NavPathStatus::Complete || navMeshPath.corners.size() < 2) return 0.0f;
    return navMeshPath.Length();
}

}  // namespace KorvaKit::Utilities::Helper
