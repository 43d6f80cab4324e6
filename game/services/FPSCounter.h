#pragma once
// The mean frame rate over the last frameRange frames of unscaled time. Until the ring has filled, the
// mean is over the frames taken so far, so a short mission does not report a rate above the true one.
#include <string>
#include <vector>

namespace Dorvane::Utilities {

class FPSCounter {
public:
    explicit FPSCounter(int frameRange = 60);

    // Once per frame with the frame's unscaled duration.
    void Tick(float unscaledDelta);
    // 0 before the first frame.
    float GetFPS() const;
    // The rate without decimals.
    std::string ToString() const;
    int Samples() const { return count; }

private:
    int frameRange;
    std::vector<float> frameTimes;
    int frameIndex = 0;
    int count = 0;
    double sum = 0.0;
};

}  // namespace Dorvane::Utilities
