#pragma once
// How far a human's aim strays, and how long he takes to react, drawn from one seeded stream so a run
// with the same seed plays the same. A new target starts with a large error that settles over a few
// tenths of a second towards a small steady wobble; each shot draws a fresh wobble.
#include "engine/base/Math.h"

#include <cstdint>
#include <random>

namespace Dorvane::Bot {

struct AimErrorTuning {
    float reactionMin = 0.18f;     // seconds from a target showing to the first turn towards it
    float reactionMax = 0.42f;
    float acquireDegrees = 3.0f;   // spread of the first error on a new target, per axis
    float settleSeconds = 0.35f;   // the first error shrinks to a third in this time
    float wobbleDegrees = 0.45f;   // spread of the steady error, per axis
};

class AimError {
public:
    explicit AimError(std::uint32_t seed, AimErrorTuning tuning = {});

    const AimErrorTuning& Tuning() const { return tuning; }

    // A new target: draws its reaction time and first error, and starts its clock.
    void NewTarget();
    // Draws the next wobble (after every shot).
    void NextWobble();
    void Advance(float seconds) { onTarget += seconds; }

    // Seconds left before the first turn towards the target.
    float ReactionLeft() const { return reaction > onTarget ? reaction - onTarget : 0.0f; }
    // The current error, degrees of (yaw, pitch).
    engine::Vec2 Offset() const;

    // One draw of the stream's normal distribution (mean 0, spread 1), the same on every platform.
    float Gaussian();
    // Uniform in [low, high).
    float Uniform(float low, float high);

private:
    std::mt19937 stream;
    AimErrorTuning tuning;
    float reaction = 0.0f;
    float onTarget = 0.0f;
    engine::Vec2 acquire{0.0f};
    engine::Vec2 wobble{0.0f};
};

}  // namespace Dorvane::Bot
