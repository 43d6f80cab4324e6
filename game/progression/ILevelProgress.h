#pragma once
// What progression asks of the level flow: the completed-level count, the current level's first weapon
// class and its enemy-health ratio. The level manager implements it and registers it through
// ProgressionLinks.
#include "game/progression/WeaponTypes.h"

#include <optional>

namespace Dorvane {

class ILevelProgress {
public:
    virtual ~ILevelProgress() = default;

    virtual int TotalLevelCompleted() const = 0;
    // The first of the current level's allowed weapon classes; none when the level allows none.
    virtual std::optional<Data::WeaponClass> CurrentLevelFirstWeaponClass() const = 0;
    // The current world's enemy-health multiplier relative to the first world's.
    virtual float EnemyHealthMultiplierRelativeToFirstWorld() const = 0;
};

}  // namespace Dorvane
