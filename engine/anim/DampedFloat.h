#pragma once
// The damping law of Animator::SetFloat(id, value, dampTime, deltaTime): a critically damped spring
// toward the target with angular frequency w = 2 / dampTime, stepped with its exact solution, so the
// result does not depend on how a span of time is cut into frames.
//
// From rest, the gap left after time t is (1 + w t) e^(-w t) of the initial gap. The value therefore
// reaches 90% of a step change after 1.945 dampTime, 99% after kDampTimeTo99Percent = 3.319 dampTime.
#include <cmath>

namespace engine {

inline constexpr float kDampTimeTo99Percent = 3.3192f;

struct DampedFloatState {
    float value = 0.0f;
    float velocity = 0.0f;
};

// Moves `state` toward `target` over `deltaTime`; dampTime <= 0 jumps there.
inline void StepDampedFloat(DampedFloatState& state, float target, float dampTime, float deltaTime) {
    if (!(dampTime > 0.0f)) {
        state.value = target;
        state.velocity = 0.0f;
        return;
    }
    if (!(deltaTime > 0.0f)) return;
    const float omega = 2.0f / dampTime;
    const float x0 = state.value - target;
    const float v0 = state.velocity;
    const float k = v0 + omega * x0;
    const float decay = std::exp(-omega * deltaTime);
    state.value = target + (x0 + k * deltaTime) * decay;
    state.velocity = (v0 - omega * k * deltaTime) * decay;
}

}  // namespace engine
