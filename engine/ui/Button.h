#pragma once
// Button: a selectable that runs its click listeners when clicked (pointer down and up on it) while it
// is interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    DORVANE_OBJECT(Button, Selectable)

public:
    UiEvent<> OnClick;

    // A click from code: does what a pointer click does (nothing while not interactable).
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
