#pragma once
// A button that announces every change of its visual state, after the engine button has applied its own
// transition (tint or sprite swap).
#include "engine/events/Event.h"
#include "engine/ui/Button.h"

namespace KorvaKit::UI {

class KorvaButton : public engine::Button {
    DORVANE_OBJECT(KorvaButton, engine::Button)

public:
    // The engine's states, in its order.
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    SelectionState CurrentSelectionState() const;

    engine::Event<KorvaButton, SelectionState> OnStateTransition;

protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;
};

}  // namespace KorvaKit::UI
