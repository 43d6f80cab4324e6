#pragma once
// The upgrade price button with its tier stars, shared by the weapon and character upgrades: the next
// tier's price in the paying wallet's colour (red while it cannot pay) or "MAX LEVEL", and the effects of
// a done upgrade, which take the price the button showed when the upgrade was paid in cash.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Dorvane::Currencies {
class Currency;
}
namespace Dorvane {
class TierBasedStar;
}

namespace Dorvane::UI {

class UpgradeButtonUI : public engine::Component {
    DORVANE_OBJECT(UpgradeButtonUI, engine::Component)

public:
    static constexpr const char* kMaxLevel = "MAX LEVEL";

    engine::Ref<engine::Button> Button;
    engine::Ref<Currencies::Currency> Currency;
    engine::Ref<engine::Text> m_PriceText;
    engine::Color m_PriceTextColorNoMoney{1.0f, 0.3f, 0.3f, 1.0f};
    engine::Ref<engine::SceneObject> m_MaxLevelTitle;
    engine::Ref<engine::SceneObject> m_UpgradeIcon;
    engine::Ref<engine::SceneObject> m_UpgradeSmallTitle;
    std::string m_UpgradeSfx;
    engine::Ref<TierBasedStar> m_StarTier;
    std::string m_PlaceId;

    void Initialize(int upgradePrice, int totalStar, int tier);
    void UpdatePriceText(int upgradePrice);
    // `upgradePrice` is the price of the tier after the one just reached.
    void OnUpgradeClick(int upgradePrice, int level, bool hasUsedCurrency);
    int ShownPrice() const { return _shownPrice; }

    static void Reflect(engine::TypeBuilder<UpgradeButtonUI>& t);

private:
    engine::Color _priceTextColorNormal{1.0f, 1.0f, 1.0f, 1.0f};
    int _shownPrice = -1;
};

}  // namespace Dorvane::UI
