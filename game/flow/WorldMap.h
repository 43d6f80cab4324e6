#pragma once
// One world of the mission map: how many consecutive levels it holds, its enemy strength and its texts.
#include <cstdint>
#include <string>

#include "engine/reflect/Reflect.h"

namespace Dorvane::Controllers {

struct WorldMap {
    // 0-based index of the world's first level.
    std::int32_t WorldStartsAt = 0;
    // 0 until authored; the level manager reads a value that is not above 0 as 1.
    float EnemyHealthMultiplier = 0.0f;
    float EnemyDamageMultiplier = 1.0f;
    std::string WorldName;
    // The downloadable content label the world's scenes need (empty: none).
    std::string JobKey;
    std::string WorldBrief;
    std::int32_t LevelCount = 0;
    std::string MapIcon;
    std::string BossIcon;

    void SetEnemyData(float healthMultiplier, float damageMultiplier) {
        EnemyHealthMultiplier = healthMultiplier;
        EnemyDamageMultiplier = damageMultiplier;
    }

    static void Reflect(engine::TypeBuilder<WorldMap>& t);
};

}  // namespace Dorvane::Controllers
