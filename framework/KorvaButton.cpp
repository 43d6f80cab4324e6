/*
 * Mirrors the engine button's selection state into this class's enum by casting the number, so
 * both enums must keep matching values.
 */
#include "framework/KorvaButton.h"

namespace KorvaKit::UI {

KorvaButton::SelectionState KorvaButton::CurrentSelectionState() const {
    return static_cast<SelectionState>(engine::Button::CurrentSelectionState());
}

void KorvaButton::DoStateTransition(engine::SelectionState state, bool instant) {
    engine::Button::DoStateTransition(state, instant);
    if (!OnStateTransition.Empty()) OnStateTransition.Raise(static_cast<SelectionState>(state));
}

}  // namespace KorvaKit::UI
