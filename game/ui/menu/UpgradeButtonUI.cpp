/*
 * Shows an upgrade's price or its maxed state, and applies the effects of a finished upgrade.
 * Initialize sets up the stars and the first price; after that OnUpgradeClick is called with the
 * following price and the level reached. The price on display is remembered in _shownPrice, which
 * is what a currency purchase deducts, so the display must be up to date before the click is
 * handled.
 */
#include "game/ui/menu/UpgradeButtonUI.h"

#include "engine/core/RefCodec.h"
#include "framework/VibrationController.h"
#include "game/progression/Currency.h"
#include "game/services/AudioManager.h"
#include "game/ui/menu/TierBasedStar.h"

#include <string>

namespace Dorvane::UI {

void UpgradeButtonUI::Reflect(engine::TypeBuilder<UpgradeButtonUI>& t) {
    t.Field("Button", &UpgradeButtonUI::Button);
    t.Field("Currency", &UpgradeButtonUI::Currency);
    t.Field("m_PriceText", &UpgradeButtonUI::m_PriceText);
    t.Field("m_PriceTextColorNoMoney", &UpgradeButtonUI::m_PriceTextColorNoMoney);
    t.Field("m_MaxLevelTitle", &UpgradeButtonUI::m_MaxLevelTitle);
    t.Field("m_UpgradeIcon", &UpgradeButtonUI::m_UpgradeIcon);
    t.Field("m_UpgradeSmallTitle", &UpgradeButtonUI::m_UpgradeSmallTitle);
    t.Field("m_UpgradeSfx", &UpgradeButtonUI::m_UpgradeSfx);
    t.Field("m_StarTier", &UpgradeButtonUI::m_StarTier);
    t.Field("m_PlaceId", &UpgradeButtonUI::m_PlaceId);
}

void UpgradeButtonUI::Initialize(int upgradePrice, int totalStar, int tier) {
    _priceTextColorNormal = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    // The star row gets one tier fewer than totalStar: 7 gives a maximum tier of 6, one full group
    // at the default group size.
    if (m_StarTier) m_StarTier->Initialize(totalStar - 1, tier);
    UpdatePriceText(upgradePrice);
}

void UpgradeButtonUI::UpdatePriceText(int upgradePrice) {
    _shownPrice = upgradePrice;
    if (m_PriceText) m_PriceText->SetColor(_priceTextColorNormal);
    // A negative price is the signal that no further tier exists; 0 is still an ordinary price.
    const bool maxed = upgradePrice < 0;
    if (m_MaxLevelTitle) m_MaxLevelTitle->SetActive(maxed);
    if (m_UpgradeIcon) m_UpgradeIcon->SetActive(!maxed);
    if (m_UpgradeSmallTitle) m_UpgradeSmallTitle->SetActive(!maxed);
    if (!m_PriceText) return;
    m_PriceText->GetObject().SetActive(!maxed);
    if (maxed) {
        m_PriceText->SetText(kMaxLevel);
        return;
    }
    m_PriceText->SetText(std::to_string(upgradePrice) + "<sprite=0></size>");
    // A balance equal to the price can pay. Without a wallet the price keeps its normal colour.
    const bool cannotPay = Currency && Currency->CurrencyInAccount < upgradePrice;
    m_PriceText->SetColor(cannotPay ? m_PriceTextColorNoMoney : _priceTextColorNormal);
}

void UpgradeButtonUI::OnUpgradeClick(int upgradePrice, int level, bool hasUsedCurrency) {
    if (!m_UpgradeSfx.empty()) AudioManager::Play(m_UpgradeSfx, 1.0f);
    KorvaKit::Utilities::VibrationController::PlayMediumTrigger(false);
    // Runs before UpdatePriceText replaces _shownPrice: with 200 on show and 350 passed in, 200 is
    // deducted and 350 is displayed next. A shown price of 0 or below deducts nothing, nor does an
    // upgrade that used no currency.
    if (hasUsedCurrency && Currency && _shownPrice > 0)
        Currency->DeductFromAccount(_shownPrice, Currencies::Currency::FlowType::PurchasedSomething, m_PlaceId);
    if (m_StarTier) m_StarTier->SetCurrentLevel(level);
    UpdatePriceText(upgradePrice);
}

}  // namespace Dorvane::UI
