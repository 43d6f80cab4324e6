#pragma once
// A wallet's balance on the menu's top bar in the short form ("15.3K"), counting to each new balance
// over half a second from the balance shown before it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/progression/Currency.h"

namespace Dorvane::UI {

class CurrencyUI : public engine::Component {
    DORVANE_OBJECT(CurrencyUI, engine::Component)

public:
    engine::Ref<Currencies::Currency> m_Currency;
    engine::Ref<engine::Text> m_Text;

    static constexpr float kCountDuration = 0.5f;

    void OnCurrencyUpdate();
    int PreviousAmount() const { return _previousCurrencyAmount; }

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<CurrencyUI>& t);

private:
    int _previousCurrencyAmount = 0;
    engine::Tween _counting;
};

}  // namespace Dorvane::UI
