#pragma once
// Every mission in play order and the worlds that group them. World k holds the LevelCount levels that
// follow those of worlds 0..k-1. Loading checks what the level flow relies on and logs each problem with
// the file and the field: numbers in order, a mission scene per level, enough worlds for every level and
// enemy multipliers above 0.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "game/flow/LevelData.h"
#include "game/flow/WorldMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dorvane::Controllers {

class LevelCollection : public engine::DataAsset {
    DORVANE_OBJECT(LevelCollection, engine::DataAsset)

public:
    std::vector<LevelData> Levels;
    std::vector<WorldMap> WorldMaps;
    std::vector<std::int32_t> LoopIndexes;

    // The level's editor colour with alpha 0.1 for an even index and 0.2 for an odd one.
    engine::Color GetColor(int index) const;
    // The problems the level flow cannot live with; empty when the collection is sound.
    std::vector<std::string> Validate() const;
    void CheckContent(std::vector<engine::ContentError>& problems) const override;

    static void Reflect(engine::TypeBuilder<LevelCollection>& t);
};

}  // namespace Dorvane::Controllers
