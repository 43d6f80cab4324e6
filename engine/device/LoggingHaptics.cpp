/*
 * Stands in for a vibration motor by logging each request, with constant vibrations checked and
 * clamped first, so the log shows the values in effect.
 */
#include "engine/device/LoggingHaptics.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::device {

void LoggingHaptics::Play(HapticPreset preset) { log::Debug("haptics: {}", ToString(preset)); }

void LoggingHaptics::PlayConstant(float durationSeconds, float amplitude, float frequency) {
    // The negated comparison also catches NaN; infinity passes it and needs the second test.
    if (!(durationSeconds > 0.0f) || !std::isfinite(durationSeconds)) {
        log::Debug("haptics: constant vibration of {} s ignored", durationSeconds);
        return;
    }
    // clamp would let NaN through, so non-finite input becomes 0: 1.5 gives 1, infinity gives 0.
    const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    log::Debug("haptics: constant {} s, amplitude {}, frequency {}", durationSeconds, unit(amplitude), unit(frequency));
}

void LoggingHaptics::Stop() { log::Debug("haptics: stop"); }

}  // namespace engine::device
