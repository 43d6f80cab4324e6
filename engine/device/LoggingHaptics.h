#pragma once
// Desktop haptics: there is no motor, so each call is a debug log line.
#include "engine/device/Haptics.h"

namespace engine::device {

class LoggingHaptics final : public Haptics {
public:
    void Play(HapticPreset preset) override;
    void PlayConstant(float durationSeconds, float amplitude, float frequency) override;
    void Stop() override;
};

}  // namespace engine::device
