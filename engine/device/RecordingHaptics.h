#pragma once
// Test fake of the haptics: keeps every call.
#include "engine/device/Haptics.h"

#include <cstddef>
#include <vector>

namespace engine::device {

struct HapticCall {
    enum class Kind { Preset, Constant, Stop } kind;
    HapticPreset preset = HapticPreset::Selection;  // for Preset
    float durationSeconds = 0.0f;                   // for Constant, after clamping
    float amplitude = 0.0f;
    float frequency = 0.0f;
};

class RecordingHaptics final : public Haptics {
public:
    void Play(HapticPreset preset) override;
    void PlayConstant(float durationSeconds, float amplitude, float frequency) override;
    void Stop() override;

    const std::vector<HapticCall>& Calls() const { return calls; }
    std::size_t Count(HapticPreset preset) const;
    void Clear() { calls.clear(); }

private:
    std::vector<HapticCall> calls;
};

}  // namespace engine::device
