#include "game/flow/LevelCollection.h"

#include "engine/base/Log.h"

#include <cmath>

namespace Dorvane::Controllers {

void WorldMap::Reflect(engine::TypeBuilder<WorldMap>& t) {
    t.Field("WorldStartsAt", &WorldMap::WorldStartsAt);
    t.Field("EnemyHealthMultiplier", &WorldMap::EnemyHealthMultiplier);
    t.Field("EnemyDamageMultiplier", &WorldMap::EnemyDamageMultiplier);
    t.Field("WorldName", &WorldMap::WorldName);
    t.Field("JobKey", &WorldMap::JobKey);
    t.Field("WorldBrief", &WorldMap::WorldBrief);
    t.Field("LevelCount", &WorldMap::LevelCount);
    t.Field("MapIcon", &WorldMap::MapIcon);
    t.Field("BossIcon", &WorldMap::BossIcon);
}

void LevelCollection::Reflect(engine::TypeBuilder<LevelCollection>& t) {
    t.Field("Levels", &LevelCollection::Levels);
    t.Field("WorldMaps", &LevelCollection::WorldMaps);
    t.Field("LoopIndexes", &LevelCollection::LoopIndexes);
}

engine::Color LevelCollection::GetColor(int index) const {
    engine::Color color = index >= 0 && index < static_cast<int>(Levels.size()) ? Levels[static_cast<std::size_t>(index)].ElementColor
                                                                               : LevelData{}.ElementColor;
    color.a = index % 2 == 0 ? 0.1f : 0.2f;
    return color;
}

std::vector<std::string> LevelCollection::Validate() const {
    std::vector<std::string> problems;
    const std::string file = SourceFile().empty() ? Name() : SourceFile();
    if (Levels.empty()) problems.push_back(file + ": Levels: the collection has no level");
    if (WorldMaps.empty()) problems.push_back(file + ": WorldMaps: the collection has no world");
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        const LevelData& level = Levels[i];
        const std::string at = file + ": Levels[" + std::to_string(i) + "]";
        if (level.Number != static_cast<int>(i) + 1)
            problems.push_back(at + ".Number: " + std::to_string(level.Number) + ", expected " + std::to_string(i + 1));
        if (!level.PrimarySceneRef.IsSet()) problems.push_back(at + ".PrimarySceneRef: no mission scene");
    }
    long long total = 0;
    for (std::size_t k = 0; k < WorldMaps.size(); ++k) {
        const WorldMap& world = WorldMaps[k];
        const std::string at = file + ": WorldMaps[" + std::to_string(k) + "]";
        if (world.WorldStartsAt != total)
            problems.push_back(at + ".WorldStartsAt: " + std::to_string(world.WorldStartsAt) + ", expected " + std::to_string(total));
        if (!(world.EnemyHealthMultiplier > 0.0f) || !std::isfinite(world.EnemyHealthMultiplier))
            problems.push_back(at + ".EnemyHealthMultiplier: must be above 0 (read as 1)");
        if (!(world.EnemyDamageMultiplier > 0.0f) || !std::isfinite(world.EnemyDamageMultiplier))
            problems.push_back(at + ".EnemyDamageMultiplier: must be above 0");
        if (world.LevelCount < 0) problems.push_back(at + ".LevelCount: negative");
        total += world.LevelCount;
    }
    if (total < static_cast<long long>(Levels.size()))
        problems.push_back(file + ": WorldMaps: the worlds hold " + std::to_string(total) + " levels, fewer than the " +
                           std::to_string(Levels.size()) + " of Levels");
    return problems;
}

void LevelCollection::OnEnable() {
    for (const std::string& problem : Validate()) engine::log::Error("{}", problem);
}

}  // namespace Dorvane::Controllers
