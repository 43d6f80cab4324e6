#pragma once
// The current-level indexes at which the character-upgrade popup opens by itself.
#include "engine/assets/DataAsset.h"

#include <cstdint>
#include <vector>

namespace Dorvane::Characters {

class PlayerUpgradePopupData : public engine::DataAsset {
    DORVANE_OBJECT(PlayerUpgradePopupData, engine::DataAsset)

public:
    std::vector<std::int32_t> LevelNumbersToShowAt;

    static void Reflect(engine::TypeBuilder<PlayerUpgradePopupData>& t) {
        t.Field("LevelNumbersToShowAt", &PlayerUpgradePopupData::LevelNumbersToShowAt);
    }
};

}  // namespace Dorvane::Characters
