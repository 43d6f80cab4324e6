#pragma once
// What the screens below the armory need of it: the pending-reward switch opens a class tab, the upgrade
// block (shared with the menu's weapon buttons) refreshes the attachment tab buttons and stays out of the
// armory tutorial's way, and the menu's hints keep quiet at the tutorial's mission.
#include "game/progression/WeaponTypes.h"

namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane::Reward {

class IArmoryTabs {
public:
    virtual ~IArmoryTabs() = default;
    virtual void OpenTab(Data::WeaponClass weaponClass) = 0;
};

class IArmoryTutorial {
public:
    virtual ~IArmoryTutorial() = default;
    // The mission number from which the tutorial runs.
    virtual int ShowTutorialAt() const = 0;
    virtual bool IsRunning() const = 0;

    // The scene's tutorial while one lives; none otherwise.
    static IArmoryTutorial* Current();
    static void SetCurrent(IArmoryTutorial* tutorial);
};

class IAttachmentTabButtons {
public:
    virtual ~IAttachmentTabButtons() = default;
    virtual void RefreshAttachmentTabButtons(Data::WeaponData* weaponData, bool animateButton) = 0;
};

}  // namespace Dorvane::Reward
