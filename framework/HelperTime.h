#pragma once
// Helper: a global pause that eases the time scale down to 0 on unscaled time.
#include "engine/tween/Tween.h"

#include <functional>

namespace KorvaKit::Utilities::Helper {

// Tweens the time scale from its current value to 0 over `duration` unscaled seconds; `func` (may be
// empty) runs when the pause is complete. Leaves the physics step alone.
engine::Tween PauseTime(float duration, std::function<void()> func = {});
// Stops a running pause without completing it (its `func` never runs) and sets the time scale to 1.
void UnPauseTime();

}  // namespace KorvaKit::Utilities::Helper
