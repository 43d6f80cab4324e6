/*
 * Moves a value toward its target as a damped spring, cutting long frames into sub-steps. Value,
 * velocity and acceleration carry over from one evaluation to the next. The first evaluation calls
 * Reset to load the start values.
 */
#include "game/player/kit/Spring.h"

#include "engine/core/World.h"

#include <cmath>

namespace Tessaly {

// The order is damping, stiffness, mass, speed. Damping 16 is below the critical 2 * sqrt(169 * 1)
// = 26, so the spring overshoots a little.
Spring::Spring() : settings{16.0f, 169.0f, 1.0f, 1.0f} {}

Spring::Spring(const SpringSettings& springSettings) : settings(springSettings) {}

void Spring::Reset() {
    currentValue = start;
    currentVelocity = initialVelocity;
    currentAcceleration = engine::Vec3(0.0f);
}

engine::Vec3 Spring::Evaluate() { return EvaluateOver(engine::World::Current().GetTime().DeltaTime()); }

engine::Vec3 Spring::Evaluate(const SpringSettings& newSettings) {
    settings = newSettings;
    return Evaluate();
}

engine::Vec3 Spring::EvaluateOver(float deltaTime) {
    if (heldForce.frames >= 1) {
        ++hFrames;
        if (hFrames >= heldForce.frames) {
            hFrames = 0;
            heldForce = HeldForce{};
        }
    }
    if (isFirstEvaluate) {
        Reset();
        isFirstEvaluate = false;
    }
    lastSubSteps = 0;

    const float dt = deltaTime * settings.speed;
    // A scaled time of 0.016 gives h = 0.015 and two steps, 0.015 and 0.001. At 0.001 or less h is
    // not positive and the value stays put.
    const float h = dt > stepSize ? stepSize : dt - 0.001f;
    if (h <= 0.0f) return currentValue;
    const int n = static_cast<int>(std::ceil(dt / h));

    engine::Vec3 value = currentValue;
    engine::Vec3 velocity = currentVelocity;
    engine::Vec3 acceleration = currentAcceleration;
    const engine::Vec3 target = end + heldForce.force;
    for (int i = 0; i < n; ++i) {
        const bool last = std::fabs(static_cast<float>(i) - static_cast<float>(n - 1)) < 0.01f;
        const float step = last ? dt - h * static_cast<float>(i) : h;
        if (i < kMaxRecorded) lastSteps[i] = step;
        // The value moves first, because the new acceleration is taken at the new position and the
        // velocity then uses the mean of both.
        value += velocity * step + acceleration * (step * step * 0.5f);
        const engine::Vec3 next = (-settings.stiffness * (value - target) - settings.damping * velocity) / settings.mass;
        velocity += (acceleration + next) * (step * 0.5f);
        acceleration = next;
    }
    lastSubSteps = n;
    currentValue = value;
    currentVelocity = velocity;
    currentAcceleration = acceleration;
    return currentValue;
}

}  // namespace Tessaly
