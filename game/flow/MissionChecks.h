#pragma once
// What makes a mission impossible to finish in content that loads without an error: a level whose
// mission scene is a world or the main menu, a mission scene without a level controller or without a
// room, a room with no bandit or with one bandit listed twice. `dorvane-tools validate` runs these for
// every level of the pack.
#include "engine/reflect/ContentError.h"

#include <string>
#include <vector>

namespace engine {
class AssetSystem;
class Scene;
}  // namespace engine

namespace Dorvane {

void CheckMissionScene(const engine::Scene& scene, const std::string& file, std::vector<engine::ContentError>& problems);
// Every level of every loaded LevelCollection, its mission scene read from the pack.
void CheckMissions(engine::AssetSystem& assets, std::vector<engine::ContentError>& problems);

}  // namespace Dorvane
