/*
 * Appends each haptics call to one list, with constant vibrations checked and clamped before they
 * are kept.
 */
#include "engine/device/RecordingHaptics.h"

#include <algorithm>
#include <cmath>

namespace engine::device {

void RecordingHaptics::Play(HapticPreset preset) { calls.push_back({HapticCall::Kind::Preset, preset, 0.0f, 0.0f, 0.0f}); }

void RecordingHaptics::PlayConstant(float durationSeconds, float amplitude, float frequency) {
    // The negated comparison also rejects NaN, which fails every ordering test. A rejected call
    // leaves no entry.
    if (!(durationSeconds > 0.0f) || !std::isfinite(durationSeconds)) return;
    // 1.5 becomes 1, -0.2 becomes 0, and NaN or infinity becomes 0.
    const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    calls.push_back({HapticCall::Kind::Constant, HapticPreset::Selection, durationSeconds, unit(amplitude),
                     unit(frequency)});
}

void RecordingHaptics::Stop() { calls.push_back({HapticCall::Kind::Stop, HapticPreset::Selection, 0.0f, 0.0f, 0.0f}); }

std::size_t RecordingHaptics::Count(HapticPreset preset) const {
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [preset](const HapticCall& c) {
        // The kind is tested too, because Constant and Stop entries carry Selection as a filler
        // preset and would otherwise be counted as Selection.
        return c.kind == HapticCall::Kind::Preset && c.preset == preset;
    }));
}

}  // namespace engine::device
