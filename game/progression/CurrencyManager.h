#pragma once
// Lists every wallet (cash, stars and the characters' card stacks), loads their balances when it is
// enabled and names the two spendable wallets.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "framework/ScriptableSingletonBase.h"
#include "game/progression/Currency.h"

#include <vector>

namespace Dorvane::Currencies {

class CurrencyManager : public KorvaKit::Utilities::ScriptableSingletonBase<CurrencyManager> {
    DORVANE_OBJECT(CurrencyManager, KorvaKit::Utilities::ScriptableSingletonBase<CurrencyManager>)

public:
    std::vector<engine::Ref<Currency>> m_Currencies;
    engine::Ref<Currency> m_CashCurrency;
    engine::Ref<Currency> m_StarCurrency;

    const std::vector<engine::Ref<Currency>>& Currencies() const { return m_Currencies; }
    Currency* CashCurrency() const { return m_CashCurrency.Get(); }
    Currency* StarCurrency() const { return m_StarCurrency.Get(); }

    // Initialises every wallet in list order.
    void Initialize();

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<CurrencyManager>& t);
};

}  // namespace Dorvane::Currencies
