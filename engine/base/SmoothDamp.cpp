#include "engine/base/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (smoothTime <= 0.0f || deltaTime <= 0.0f) {
        if (deltaTime > 0.0f) velocity = 0.0f;
        return deltaTime > 0.0f || smoothTime <= 0.0f ? target : current;
    }
    // The critically damped spring, integrated exactly for one step (a cubic fit of exp(-x)).
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    if (std::isfinite(maxChange)) change = std::clamp(change, -maxChange, maxChange);
    const float goal = current - change;
    const float impulse = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * impulse) * decay;
    float result = goal + (change + impulse) * decay;
    // Never past the target in one step.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

}  // namespace engine::math
