#pragma once
// What the analytics catalogue reads of the level flow at the moment of a report: the current level's
// number, the rooms started in the running mission, the completed-level count and the weapon classes the
// current level allows. The level manager implements it and registers itself with AnalyticsController.
#include "game/progression/WeaponTypes.h"

#include <vector>

namespace Dorvane::Analytics {

class IAnalyticsLevelSource {
public:
    virtual ~IAnalyticsLevelSource() = default;

    virtual int CurrentLevelNumber() const = 0;
    virtual int CurrentRoomNumber() const = 0;
    virtual int TotalLevelCompleted() const = 0;
    virtual std::vector<Data::WeaponClass> CurrentLevelWeaponClasses() const = 0;
};

}  // namespace Dorvane::Analytics
