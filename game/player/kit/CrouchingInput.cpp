/*
 * Turns crouch input into requests to the movement component. Crouch acts at once on a press,
 * while Hold only records the button's state and Update passes it on each frame.
 */
#include "game/player/kit/CrouchingInput.h"

#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/MovementBehaviour.h"

namespace Tessaly::Brackwell {

void CrouchingInput::Reflect(engine::TypeBuilder<CrouchingInput>& t) {
    t.Field("characterBehaviour", &CrouchingInput::characterBehaviour)
        .Field("movementBehaviour", &CrouchingInput::movementBehaviour)
        .Field("holdToCrouch", &CrouchingInput::holdToCrouch);
}

void CrouchingInput::Update() {
    // Sends releases too, so the movement is asked to stand once holding turns false.
    if (holdToCrouch && hasHoldInput && movementBehaviour) movementBehaviour->TryCrouch(holding);
}

void CrouchingInput::Crouch() {
    if (!characterBehaviour || !movementBehaviour) {
        Log::ReferenceError(this);
        return;
    }
    if (characterBehaviour->IsCursorLocked()) movementBehaviour->TryToggleCrouch();
}

void CrouchingInput::Hold(const engine::InputActionContext& context) {
    // Set by the first event of any phase and not cleared here.
    hasHoldInput = true;
    if (context.Started() || context.Performed()) holding = true;
    else if (context.Canceled()) holding = false;
}

}  // namespace Tessaly::Brackwell
