/*
 * Writes the account's amount outright at Start and then subscribes to the currency, so each
 * update runs OnCurrencyUpdate until OnDestroy stops listening.
 */
#include "game/ui/menu/CurrencyUI.h"

#include "engine/core/RefCodec.h"
#include "framework/HelperText.h"
#include "framework/HelperTextAnimation.h"

namespace Dorvane::UI {

void CurrencyUI::Reflect(engine::TypeBuilder<CurrencyUI>& t) {
    t.Field("m_Currency", &CurrencyUI::m_Currency);
    t.Field("m_Text", &CurrencyUI::m_Text);
}

void CurrencyUI::Start() {
    if (!m_Currency) return;
    _previousCurrencyAmount = m_Currency->CurrencyInAccount;
    if (m_Text) m_Text->SetText(KorvaKit::Utilities::Helper::CovertValueToK(_previousCurrencyAmount));
    Listen(m_Currency->Update, [this] { OnCurrencyUpdate(); });
}

void CurrencyUI::OnDestroy() { StopListening(); }

void CurrencyUI::OnCurrencyUpdate() {
    if (!m_Currency) return;
    const int balance = m_Currency->CurrencyInAccount;
    // Two counts must not write the same text: if 50 to 100 is still running when 150 arrives, it
    // ends here and the new count runs from 100.
    _counting.Kill();
    if (m_Text) _counting = KorvaKit::Utilities::Helper::AnimateNumberForText(*m_Text, _previousCurrencyAmount, balance, kCountDuration, true);
    // The next change counts from here, not from the balance the scene started with.
    _previousCurrencyAmount = balance;
}

}  // namespace Dorvane::UI
