/*
 * Sets up the wallet list's singleton and loads the balances when the asset is enabled.
 */
#include "game/progression/CurrencyManager.h"

namespace Dorvane::Currencies {

void CurrencyManager::Reflect(engine::TypeBuilder<CurrencyManager>& t) {
    t.Field("m_Currencies", &CurrencyManager::m_Currencies)
        .Field("m_CashCurrency", &CurrencyManager::m_CashCurrency)
        .Field("m_StarCurrency", &CurrencyManager::m_StarCurrency);
}

void CurrencyManager::OnEnable() {
    InitializeSingletonRuntime(this);
    Initialize();
}

void CurrencyManager::Initialize() {
    // Empty slots are skipped. Each wallet raises Update as it loads, so handlers may run before
    // later wallets hold their balance.
    for (const auto& currency : m_Currencies)
        if (currency) currency->Initialize();
}

}  // namespace Dorvane::Currencies
