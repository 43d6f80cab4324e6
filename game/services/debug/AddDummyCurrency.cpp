/*
 * Binds one button to a fixed payment into one wallet. The build flag decides at compile time
 * whether Start wires the click or hides the button.
 */
#include "game/services/debug/AddDummyCurrency.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/progression/Currency.h"
#include "game/services/debug/DebugOptions.h"
#include "game/services/debug/DevelopmentBuild.h"

namespace Dorvane::Debugging {

void AddDummyCurrency::Reflect(engine::TypeBuilder<AddDummyCurrency>& t) {
    t.Field("m_Currency", &AddDummyCurrency::m_Currency).Field("m_CurrencyButton", &AddDummyCurrency::m_CurrencyButton);
}

void AddDummyCurrency::Start() {
    engine::Button* button = m_CurrencyButton.Get();
    if (!button) return;
#if DORVANE_DEVELOPMENT_BUILD
    // The wallet is looked up at each click, not here, so a click without one adds nothing.
    button->OnClick.AddListener(Life(), [this] {
        if (Currencies::Currency* wallet = m_Currency.Get())
            wallet->AddToAccount(kAmount, Currencies::Currency::FlowType::Other, DebugOptions::kPlace, true);
    });
#else
    // Hides the whole button object, since no listener exists in this build.
    button->GetObject().SetActive(false);
#endif
}

}  // namespace Dorvane::Debugging
