#pragma once
// A testers' button that adds 1000 to a wallet. Development builds only: in a release build the button is
// hidden and a click adds nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}
namespace Dorvane::Currencies {
class Currency;
}

namespace Dorvane::Debugging {

class AddDummyCurrency : public engine::Component {
    DORVANE_OBJECT(AddDummyCurrency, engine::Component)

public:
    static constexpr int kAmount = 1000;

    engine::Ref<Currencies::Currency> m_Currency;
    engine::Ref<engine::Button> m_CurrencyButton;

    static void Reflect(engine::TypeBuilder<AddDummyCurrency>& t);
    void Start() override;
};

}  // namespace Dorvane::Debugging
