/*
 * Describes the level and world data to the type system, picks the editor colour of a level and
 * checks the collection's numbering. CheckContent does the checking and appends every problem it
 * finds rather than stopping at the first; Validate runs it and keeps only the message texts.
 */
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

// An index outside Levels, negative ones included, takes the default colour of a fresh LevelData.
// The alpha is overwritten in either case, so the stored alpha never shows.
engine::Color LevelCollection::GetColor(int index) const {
    engine::Color color = index >= 0 && index < static_cast<int>(Levels.size()) ? Levels[static_cast<std::size_t>(index)].ElementColor
                                                                               : LevelData{}.ElementColor;
    color.a = index % 2 == 0 ? 0.1f : 0.2f;
    return color;
}

std::vector<std::string> LevelCollection::Validate() const {
    std::vector<engine::ContentError> errors;
    CheckContent(errors);
    std::vector<std::string> problems;
    for (const engine::ContentError& error : errors) problems.push_back(error.what());
    return problems;
}

void LevelCollection::CheckContent(std::vector<engine::ContentError>& problems) const {
    // An asset without a source file is reported under its own name instead.
    const std::string file = SourceFile().empty() ? Name() : SourceFile();
    const auto problem = [&](const std::string& field, const std::string& text) { problems.emplace_back(file, "", field, text); };
    if (Levels.empty()) problem("Levels", "the collection has no level");
    if (WorldMaps.empty()) problem("WorldMaps", "the collection has no world");
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        const LevelData& level = Levels[i];
        const std::string at = "Levels[" + std::to_string(i) + "]";
        // Level numbers count from one while the list counts from zero, so Levels[0] must carry 1
        // and Levels[4] must carry 5.
        if (level.Number != static_cast<int>(i) + 1)
            problem(at + ".Number", std::to_string(level.Number) + ", expected " + std::to_string(i + 1));
        if (!level.PrimarySceneRef.IsSet()) problem(at + ".PrimarySceneRef", "no mission scene");
    }
    // Running count of the levels in the worlds checked so far, which is also where the next world
    // must start. Worlds of 5, 7 and 4 levels must start at 0, 5 and 12, and leave 16 here. The
    // wide type keeps large counts from overflowing the sum.
    long long total = 0;
    for (std::size_t k = 0; k < WorldMaps.size(); ++k) {
        const WorldMap& world = WorldMaps[k];
        const std::string at = "WorldMaps[" + std::to_string(k) + "]";
        if (world.WorldStartsAt != total)
            problem(at + ".WorldStartsAt", std::to_string(world.WorldStartsAt) + ", expected " + std::to_string(total));
        // The negated comparison also catches NaN, for which every ordered comparison is false;
        // the second test catches infinity.
        if (!(world.EnemyHealthMultiplier > 0.0f) || !std::isfinite(world.EnemyHealthMultiplier))
            problem(at + ".EnemyHealthMultiplier", "must be above 0 (read as 1)");
        if (!(world.EnemyDamageMultiplier > 0.0f) || !std::isfinite(world.EnemyDamageMultiplier))
            problem(at + ".EnemyDamageMultiplier", "must be above 0");
        if (world.LevelCount < 0) problem(at + ".LevelCount", "negative");
        // A negative count is reported but still added, so it also shifts the start expected of
        // the next world: counts of 5 and -2 make that 3.
        total += world.LevelCount;
    }
    // Only a shortage is a problem. Room for 16 levels fails with 18 in Levels, while room for 20
    // passes.
    if (total < static_cast<long long>(Levels.size()))
        problem("WorldMaps", "the worlds hold " + std::to_string(total) + " levels, fewer than the " + std::to_string(Levels.size()) +
                                 " of Levels");
}

}  // namespace Dorvane::Controllers
