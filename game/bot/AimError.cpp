#include "game/bot/AimError.h"

#include <cmath>

namespace Dorvane::Bot {

AimError::AimError(std::uint32_t seed, AimErrorTuning tuningValues) : stream(seed), tuning(tuningValues) {}

float AimError::Uniform(float low, float high) {
    // The raw 32-bit draws, not a library distribution: those differ between standard libraries.
    const double unit = static_cast<double>(stream()) / 4294967296.0;
    return low + static_cast<float>(unit) * (high - low);
}

float AimError::Gaussian() {
    // Box-Muller; the first uniform kept away from zero so the logarithm stays finite.
    const float u = Uniform(1e-7f, 1.0f);
    const float v = Uniform(0.0f, 1.0f);
    return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

void AimError::NewTarget() {
    onTarget = 0.0f;
    reaction = Uniform(tuning.reactionMin, tuning.reactionMax);
    acquire = engine::Vec2(Gaussian(), Gaussian()) * tuning.acquireDegrees;
    NextWobble();
}

void AimError::NextWobble() { wobble = engine::Vec2(Gaussian(), Gaussian()) * tuning.wobbleDegrees; }

engine::Vec2 AimError::Offset() const {
    const float settling = tuning.settleSeconds > 0.0f ? std::exp(-onTarget * 1.0986f / tuning.settleSeconds) : 0.0f;
    return acquire * settling + wobble;
}

}  // namespace Dorvane::Bot
