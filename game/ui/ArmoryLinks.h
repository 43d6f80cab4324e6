#pragma once
// What the menu's pending-reward switch needs of the armory, which sits above it: opening a class tab,
// and the mission number at which the armory tutorial runs (the switch keeps out of its way).
#include "game/progression/WeaponTypes.h"

namespace Dorvane::Reward {

class IArmoryTabs {
public:
    virtual ~IArmoryTabs() = default;
    virtual void OpenTab(Data::WeaponClass weaponClass) = 0;
};

class IArmoryTutorialLevel {
public:
    virtual ~IArmoryTutorialLevel() = default;
    virtual int ShowTutorialAt() const = 0;
};

}  // namespace Dorvane::Reward
