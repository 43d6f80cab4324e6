#pragma once
// A value eased towards a target like a critically damped spring: the smoothing behind drag-to-turn
// previews and followers that must not overshoot.
#include <limits>

namespace engine::math {

// Eases `current` towards `target` so that it takes about `smoothTime` seconds, carrying `velocity`
// between calls; `maxSpeed` caps the speed (infinity: no cap). A smooth time at or below zero lands on the
// target at once; a step of zero changes nothing. Never passes the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine::math
