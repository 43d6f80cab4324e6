#pragma once
// One upgrade tier of a playable character. The screens show and compare these values; no gameplay
// component applies them.
#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace Dorvane::Characters {

struct PlayerUpgradableStats {
    // Price of upgrading to this tier; the character upgrade screen charges it without a multiplier.
    std::int32_t Price = 0;
    std::int32_t Health = 0;
    float Speed = 0.0f;
    float Accuracy = 0.0f;

    friend bool operator==(const PlayerUpgradableStats&, const PlayerUpgradableStats&) = default;
    static void Reflect(engine::TypeBuilder<PlayerUpgradableStats>& t) {
        t.Field("Price", &PlayerUpgradableStats::Price)
            .Field("Health", &PlayerUpgradableStats::Health)
            .Field("Speed", &PlayerUpgradableStats::Speed)
            .Field("Accuracy", &PlayerUpgradableStats::Accuracy);
    }
};

}  // namespace Dorvane::Characters
