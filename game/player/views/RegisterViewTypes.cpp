/*
 * Looks up each view component's type with the engine, the kill camera first and the focus camera
 * second.
 */
#include "game/player/views/RegisterViewTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/player/views/FocusCameraController.h"
#include "game/player/views/KillCamController.h"

namespace Dorvane {

void RegisterViewTypes() {
    engine::TypeOf<Utilities::KillCamController>();
    engine::TypeOf<Utilities::FocusCameraController>();
}

}  // namespace Dorvane
