#pragma once
// Helper: walking distances on the navigation mesh.
#include "engine/base/Math.h"
#include "engine/nav/NavTypes.h"

namespace KorvaKit::Utilities::Helper {

// The length of the current world's navigation path between the points over all areas; 0 when there is no
// complete path (no navigation, a start off the mesh, an unreachable end).
float GetNavPathLength(engine::Vec3 fromPos, engine::Vec3 toPos);
// 0 unless the path is complete with at least two corners; otherwise the sum of its straight legs.
float GetNavPathLength(const engine::NavPath& navMeshPath);

}  // namespace KorvaKit::Utilities::Helper
