/*
 * Gives each haptic preset a fixed name as text, for output such as log lines.
 */
#include "engine/device/Haptics.h"

namespace engine::device {

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "Unknown";
}

}  // namespace engine::device
