#pragma once
// The one way the game makes the device vibrate, over engine::device::Current()'s haptics. Nothing plays
// while haptics are switched off in the settings, and the impact and notification presets play at most
// once every VIBRATION_DELAY seconds of unscaled time unless the caller forces them. The selection preset
// (every shot of the player's weapon) is exempt from that limit.
#include <string_view>

namespace KorvaKit::Utilities {

class VibrationController {
public:
    VibrationController() = delete;

    static constexpr float VIBRATION_DELAY = 0.1f;
    // The stored settings switch: 1 on (the default), anything else off.
    static constexpr std::string_view kHapticSettingsKey = "haptic_settings_key";

    static void PlaySelection();
    static void PlayLightTrigger(bool forced = false);
    static void PlayMediumTrigger(bool forced = false);
    static void PlayHeavyTrigger(bool forced = false);
    static void PlaySuccess(bool forced = false);
    static void PlayWarning(bool forced = false);
    static void PlayFailure(bool forced = false);
    // Starts a constant vibration unless one is still running; `amplitude` and `frequency` as the device
    // takes them (0..1).
    static void PlayContinuous(float duration, float amplitude, float frequency);
    // Stops the device's haptics if a constant vibration runs, whether or not haptics are on.
    static void StopContinuous();

    // ---- state ----
    static bool IsEnabled();
    static void SetEnabled(bool enabled);
    // Reads kHapticSettingsKey from the preference store into IsEnabled.
    static void ApplyStoredSetting();
    static bool ShowLog();
    static void SetShowLog(bool show);
    // Kept for callers that set it; no operation reads it.
    static bool ShouldForceVibrations();
    static void SetShouldForceVibrations(bool force);
    // Unscaled time at which the last rate-limited preset was let through.
    static double LastVibrationPlayedAt();
    // A constant vibration was started and has neither ended nor been stopped.
    static bool IsPlayingContinuous();

    // Back to the start-up state (haptics on, nothing played yet).
    static void Reset();
};

}  // namespace KorvaKit::Utilities
