/*
 * Sends haptic presets and constant vibrations to the current device, subject to one shared set of
 * static state. Impact and result presets pass through a common rate limiter, so a light one can
 * hold back a heavy one that follows closely; selection ticks bypass it. Constant vibrations are
 * tracked by an expected end time instead of by asking the device. Without a device the calls
 * still update this state, and without a world the clock reads 0.
 */
#include "framework/VibrationController.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Haptics.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"

namespace KorvaKit::Utilities {
namespace {

using engine::device::HapticPreset;

struct State {
    double lastVibrationPlayedAt = 0.0;
    bool shouldForceVibrations = false;
    bool isEnabled = true;
    bool isPlayingContinuous = false;
    double continuousEndsAt = 0.0;
    bool showLog = false;
};

// Built on first use, so it is valid even when called during static initialisation.
State& S() {
    static State state;
    return state;
}

const engine::StaticResetRegistration g_reset{"KorvaKit.Utilities.VibrationController", [] { S() = State(); }};

double UnscaledNow() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->GetTime().UnscaledTime() : 0.0;
}

engine::device::Haptics* Device() {
    engine::device::Services* services = engine::device::Current();
    return services ? services->haptics.get() : nullptr;
}

// The log line is written even when there is no device to play on, so it records requests and not
// actual vibrations.
void Play(HapticPreset preset, std::string_view logLine) {
    if (auto* haptics = Device()) haptics->Play(preset);
    if (S().showLog) engine::log::Info("{}", logLine);
}

// Stamps the time when the gap has passed; asked before `forced` is looked at, so a forced call inside
// the gap plays without moving the stamp.
bool LimiterAllows() {
    const double now = UnscaledNow();
    // The comparison is strict, so a call exactly VIBRATION_DELAY after the stamp is still
    // refused. The stamp starts at 0, which also holds back unforced calls in the first moments of
    // the clock.
    if (now > S().lastVibrationPlayedAt + static_cast<double>(VibrationController::VIBRATION_DELAY)) {
        S().lastVibrationPlayedAt = now;
        return true;
    }
    return false;
}

void PlayLimited(HapticPreset preset, bool forced, std::string_view logLine) {
    // Being disabled outranks `forced`, and such a call does not touch the stamp.
    if (!S().isEnabled) return;
    const bool allowed = LimiterAllows();
    if (allowed || forced) Play(preset, logLine);
}

// A constant vibration counts as playing until its duration has run out on the unscaled clock.
bool ContinuousRunning() {
    // The flag is corrected only when someone asks, so it can stay true for a while after the end
    // time.
    if (S().isPlayingContinuous && UnscaledNow() >= S().continuousEndsAt) S().isPlayingContinuous = false;
    return S().isPlayingContinuous;
}

}  // namespace

// Neither checks nor moves the limiter's stamp, so quick selection changes all play and do not
// hold back other presets.
void VibrationController::PlaySelection() {
    if (S().isEnabled) Play(HapticPreset::Selection, "Vibration Selection");
}

void VibrationController::PlayLightTrigger(bool forced) { PlayLimited(HapticPreset::LightImpact, forced, "Vibration Light"); }
void VibrationController::PlayMediumTrigger(bool forced) { PlayLimited(HapticPreset::MediumImpact, forced, "Vibration Medium"); }
void VibrationController::PlayHeavyTrigger(bool forced) { PlayLimited(HapticPreset::HeavyImpact, forced, "Vibration Heavy"); }
void VibrationController::PlaySuccess(bool forced) { PlayLimited(HapticPreset::Success, forced, "Vibration Success"); }
void VibrationController::PlayWarning(bool forced) { PlayLimited(HapticPreset::Warning, forced, "Vibration Warning"); }
void VibrationController::PlayFailure(bool forced) { PlayLimited(HapticPreset::Failure, forced, "Vibration Failure"); }

void VibrationController::PlayContinuous(float duration, float amplitude, float frequency) {
    if (!S().isEnabled) return;
    // A call during a running vibration is ignored and does not extend it: with 2 seconds started
    // at 10, a call at 11 does nothing and one at 12 starts anew.
    if (!ContinuousRunning()) {
        if (auto* haptics = Device()) haptics->PlayConstant(duration, amplitude, frequency);
        // A negative duration counts as 0, so the vibration is treated as over at the next check.
        S().continuousEndsAt = UnscaledNow() + (duration > 0.0f ? static_cast<double>(duration) : 0.0);
    }
    S().isPlayingContinuous = true;
}

// Works while vibrations are disabled too, so one started earlier can still be stopped; SetEnabled
// itself stops nothing.
void VibrationController::StopContinuous() {
    if (!S().isPlayingContinuous) return;
    if (auto* haptics = Device()) haptics->Stop();
    S().isPlayingContinuous = false;
}

bool VibrationController::IsEnabled() { return S().isEnabled; }
void VibrationController::SetEnabled(bool enabled) { S().isEnabled = enabled; }

void VibrationController::ApplyStoredSetting() {
    // A missing key reads as 1, so vibrations are on by default; any stored value other than 1
    // turns them off.
    S().isEnabled = engine::PlayerPrefs::GetInt(kHapticSettingsKey, 1) == 1;
}

bool VibrationController::ShowLog() { return S().showLog; }
void VibrationController::SetShowLog(bool show) { S().showLog = show; }
bool VibrationController::ShouldForceVibrations() { return S().shouldForceVibrations; }
void VibrationController::SetShouldForceVibrations(bool force) { S().shouldForceVibrations = force; }
double VibrationController::LastVibrationPlayedAt() { return S().lastVibrationPlayedAt; }
bool VibrationController::IsPlayingContinuous() { return ContinuousRunning(); }

// Also turns vibrations back on, so ApplyStoredSetting has to follow if the stored choice is to
// hold.
void VibrationController::Reset() { S() = State(); }

}  // namespace KorvaKit::Utilities
