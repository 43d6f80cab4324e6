/*
 * Registers the input enums with their names and numbers, then touches each input record and
 * component type once through TypeOf. The numbers are written out by hand, so they have to follow
 * the enum declarations when those change.
 */
#include "engine/input/RegisterInputTypes.h"

#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/Touch.h"

namespace engine {

void RegisterInputTypes() {
    RegisterEnum<InputActionType>({{"Button", 0}, {"Value", 1}, {"PassThrough", 2}});
    RegisterEnum<InputActionPhase>({{"Disabled", 0}, {"Waiting", 1}, {"Started", 2}, {"Performed", 3}, {"Canceled", 4}});
    RegisterEnum<TouchPhase>({{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}});
    RegisterEnum<CursorLockMode>({{"None", 0}, {"Locked", 1}, {"Confined", 2}});
    RegisterEnum<MouseButton>({{"Left", 0}, {"Right", 1}, {"Middle", 2}});
    // The results are discarded; these calls are made only for their effect.
    TypeOf<InputBinding>();
    TypeOf<InputActionDesc>();
    TypeOf<InputActionMapDesc>();
    TypeOf<PlayerInput>();
    TypeOf<OnScreenControl>();
    TypeOf<OnScreenButton>();
    TypeOf<OnScreenStick>();
}

}  // namespace engine
