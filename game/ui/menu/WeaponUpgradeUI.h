#pragma once
// The upgrade block of one weapon as the menu weapon selector carries it: the tier stars and the next
// tier's price ("MAX LEVEL" at the last tier). Paying for an upgrade belongs to the armory's upgrade
// flow; the selector only shows where the weapon stands.
//
// WeaponUpgradeAlertUI is the menu's upgrade hint; the selector asks it to look again after a change.
#include "engine/ui/Text.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>


namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane {

class TierBasedStar;
class WeaponStatsUI;

class WeaponUpgradeUI : public engine::Component {
    DORVANE_OBJECT(WeaponUpgradeUI, engine::Component)

public:
    engine::Ref<TierBasedStar> m_TierStars;
    engine::Ref<engine::Text> m_PriceText;
    engine::Ref<WeaponStatsUI> m_WeaponStatsUI;

    void Initialize(Data::WeaponData* weaponData);
    // The stats against the next tier, when the block has a stats panel.
    void UpdateWeaponStats();
    void UpdateUpgradeButtonStatus();
    Data::WeaponData* Weapon() const { return _weaponData.Get(); }
    // The next tier's price, or -1 at the last tier.
    int NextPrice() const;

    static void Reflect(engine::TypeBuilder<WeaponUpgradeUI>& t);

private:
    engine::Ref<Data::WeaponData> _weaponData;
};

class WeaponUpgradeAlertUI : public engine::Component {
    DORVANE_OBJECT(WeaponUpgradeAlertUI, engine::Component)

public:
    static WeaponUpgradeAlertUI* Instance;

    void DetermineIfAlertShouldBeShown();
    int Checks() const { return _checks; }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<WeaponUpgradeAlertUI>&) {}

private:
    int _checks = 0;
};

}  // namespace Dorvane
