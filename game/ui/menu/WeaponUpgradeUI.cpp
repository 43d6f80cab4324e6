#include "game/ui/menu/WeaponUpgradeUI.h"

#include "engine/base/StaticReset.h"
#include "engine/core/RefCodec.h"
#include "engine/ui/Text.h"
#include "game/progression/WeaponData.h"
#include "game/ui/menu/TierBasedStar.h"
#include "game/ui/menu/WeaponStatsUI.h"

#include <string>

namespace Dorvane {

WeaponUpgradeAlertUI* WeaponUpgradeAlertUI::Instance = nullptr;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane.WeaponUpgradeAlertUI", [] { WeaponUpgradeAlertUI::Instance = nullptr; }};
}  // namespace

void WeaponUpgradeUI::Reflect(engine::TypeBuilder<WeaponUpgradeUI>& t) {
    t.Field("m_TierStars", &WeaponUpgradeUI::m_TierStars);
    t.Field("m_PriceText", &WeaponUpgradeUI::m_PriceText);
    t.Field("m_WeaponStatsUI", &WeaponUpgradeUI::m_WeaponStatsUI);
}

void WeaponUpgradeUI::UpdateWeaponStats() {
    if (m_WeaponStatsUI && _weaponData) m_WeaponStatsUI->ShowUpgradeComparison(*_weaponData);
}

void WeaponUpgradeUI::Initialize(Data::WeaponData* weaponData) {
    _weaponData.Reset(weaponData);
    UpdateUpgradeButtonStatus();
}

int WeaponUpgradeUI::NextPrice() const {
    Data::WeaponData* weapon = _weaponData.Get();
    if (!weapon) return -1;
    const std::size_t next = static_cast<std::size_t>(weapon->Tier()) + 1;
    return next < weapon->Stats.size() ? weapon->Stats[next].GetPrice() : -1;
}

void WeaponUpgradeUI::UpdateUpgradeButtonStatus() {
    Data::WeaponData* weapon = _weaponData.Get();
    if (!weapon) return;
    const int maxTier = weapon->Stats.empty() ? 0 : static_cast<int>(weapon->Stats.size()) - 1;
    if (m_TierStars) m_TierStars->Initialize(maxTier, weapon->Tier());
    if (m_PriceText) {
        const int price = NextPrice();
        m_PriceText->SetText(price < 0 ? "MAX LEVEL" : std::to_string(price) + "<sprite=0>");
    }
}

void WeaponUpgradeAlertUI::Awake() { Instance = this; }

void WeaponUpgradeAlertUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void WeaponUpgradeAlertUI::DetermineIfAlertShouldBeShown() { ++_checks; }

}  // namespace Dorvane
