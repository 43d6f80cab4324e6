/*
 * Keeps the latest frame durations in a ring with a running sum, so GetFPS is one division of the
 * frames taken by their total time.
 */
#include "game/services/FPSCounter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Dorvane::Utilities {

// A range of 0 or less becomes 1, which keeps the modulo in Tick valid.
FPSCounter::FPSCounter(int range) : frameRange(std::max(1, range)), frameTimes(static_cast<std::size_t>(frameRange), 0.0f) {}

void FPSCounter::Tick(float unscaledDelta) {
    const float d = std::max(0.0f, unscaledDelta);
    float& slot = frameTimes[static_cast<std::size_t>(frameIndex)];
    // An unused slot holds 0, so the first lap only adds.
    sum += static_cast<double>(d) - slot;
    slot = d;
    frameIndex = (frameIndex + 1) % frameRange;
    count = std::min(count + 1, frameRange);
    // A fresh sum once per lap keeps rounding from piling up over a long session.
    if (frameIndex == 0) sum = std::accumulate(frameTimes.begin(), frameTimes.end(), 0.0);
}

float FPSCounter::GetFPS() const {
    // Sixty frames of 0.02 s sum to 1.2 and give 50.
    if (count == 0 || sum <= 0.0) return 0.0f;
    return static_cast<float>(count / sum);
}

std::string FPSCounter::ToString() const { return std::to_string(static_cast<int>(std::lround(GetFPS()))); }

}  // namespace Dorvane::Utilities
