#pragma once
// The kit's damped spring: a value pulled to a rest position, integrated in sub-steps of at most 1/61 s,
// behind the weapon's view motions and the crosshair. Callers evaluate it once per frame.
#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"

namespace Tessaly {

struct SpringSettings {
    float damping = 15.0f;
    float stiffness = 150.0f;
    float mass = 1.0f;
    float speed = 1.0f;

    static SpringSettings Default() { return {}; }

    static void Reflect(engine::TypeBuilder<SpringSettings>& t) {
        t.Field("damping", &SpringSettings::damping)
            .Field("stiffness", &SpringSettings::stiffness)
            .Field("mass", &SpringSettings::mass)
            .Field("speed", &SpringSettings::speed);
    }
};

// An extra offset of the rest position for a number of frames.
struct HeldForce {
    engine::Vec3 force{0.0f};
    int frames = 0;

    const engine::Vec3& Force() const { return force; }
    int Frames() const { return frames; }
};

class Spring {
public:
    // Without settings the spring is a little stiffer than SpringSettings::Default().
    Spring();
    explicit Spring(const SpringSettings& settings);

    // The next evaluation starts again from `start` and `initialVelocity`.
    void Reset();
    void SetSettings(const SpringSettings& newSettings) { settings = newSettings; }
    void UpdateEndValue(const engine::Vec3& endValue) { end = endValue; }
    void UpdateEndValue(const engine::Vec3& endValue, const engine::Vec3& velocity) {
        end = endValue;
        currentVelocity = velocity;
    }
    void SetHeldForce(const HeldForce& force) { heldForce = force; }

    // One evaluation over the frame's scaled time step.
    engine::Vec3 Evaluate();
    engine::Vec3 Evaluate(const SpringSettings& newSettings);
    // One evaluation over `deltaTime` seconds (before the settings' speed).
    engine::Vec3 EvaluateOver(float deltaTime);

    const SpringSettings& Settings() const { return settings; }
    const engine::Vec3& Value() const { return currentValue; }
    const engine::Vec3& Velocity() const { return currentVelocity; }
    const HeldForce& GetHeldForce() const { return heldForce; }
    // Sub-step lengths of the last evaluation (empty when it made none).
    int LastSubStepCount() const { return lastSubSteps; }
    float LastSubStep(int index) const { return index >= 0 && index < kMaxRecorded ? lastSteps[index] : 0.0f; }

    engine::Vec3 initialVelocity{0.0f};
    engine::Vec3 start{0.0f};

private:
    static constexpr int kMaxRecorded = 8;

    SpringSettings settings;
    engine::Vec3 end{0.0f};
    engine::Vec3 currentValue{0.0f};
    engine::Vec3 currentVelocity{0.0f};
    engine::Vec3 currentAcceleration{0.0f};
    float stepSize = 1.0f / 61.0f;
    bool isFirstEvaluate = true;
    int hFrames = 0;
    HeldForce heldForce;
    int lastSubSteps = 0;
    float lastSteps[kMaxRecorded] = {};
};

}  // namespace Tessaly
