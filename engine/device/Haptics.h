#pragma once
// Device haptics: preset patterns named by their effect, a constant vibration, and stop.
#include <string_view>

namespace engine::device {

enum class HapticPreset { Selection, LightImpact, MediumImpact, HeavyImpact, Success, Warning, Failure };

std::string_view ToString(HapticPreset preset);

class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void Play(HapticPreset preset) = 0;
    // `amplitude` and `frequency` are 0..1 (clamped); a duration that is not a positive number is ignored.
    virtual void PlayConstant(float durationSeconds, float amplitude, float frequency) = 0;
    // Stops whatever is playing, preset or constant.
    virtual void Stop() = 0;
};

}  // namespace engine::device
