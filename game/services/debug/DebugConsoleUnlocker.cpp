/*
 * Watches the settings panel for two combinations entered in order and then opens the debug
 * console. Awake reads the stored flag: when it is set the console opens at once, otherwise the
 * component subscribes to the panel and OnSettingsChanged tracks progress. Both routes end in
 * Unlock, which fills the console through DebugOptions before initializing it.
 */
#include "game/services/debug/DebugConsoleUnlocker.h"

#include "engine/base/StaticReset.h"
#include "game/services/SettingsUI.h"
#include "game/services/debug/DevelopmentBuild.h"

#if DORVANE_DEVELOPMENT_BUILD
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/VibrationController.h"
#include "game/services/AudioManager.h"
#include "game/services/debug/DebugOptions.h"
#endif

namespace Dorvane::Debugging {

// Shared by all instances; Awake overwrites it from the stored flag.
bool DebugConsoleUnlocker::IsUnlocked = false;

namespace {
const engine::StaticResetRegistration kReset{"Dorvane::DebugConsoleUnlocker", [] { DebugConsoleUnlocker::IsUnlocked = false; }};
}  // namespace

void UnlockStep::Reflect(engine::TypeBuilder<UnlockStep>& t) {
    t.Field("Sensitivity", &UnlockStep::Sensitivity).Field("Sound", &UnlockStep::Sound).Field("Haptics", &UnlockStep::Haptics);
}

void DebugConsoleUnlocker::Reflect(engine::TypeBuilder<DebugConsoleUnlocker>& t) {
    t.Field("_settingsUI", &DebugConsoleUnlocker::_settingsUI)
        .Field("m_FirstStep", &DebugConsoleUnlocker::m_FirstStep)
        .Field("m_SecondStep", &DebugConsoleUnlocker::m_SecondStep);
}

#if !DORVANE_DEVELOPMENT_BUILD

// The header declares these in both builds, so release needs bodies too. Nothing here sets
// IsUnlocked, which stays false.
void DebugConsoleUnlocker::Awake() {}
UnlockStep DebugConsoleUnlocker::CurrentSettings() { return {}; }
void DebugConsoleUnlocker::OnSettingsChanged() {}
void DebugConsoleUnlocker::Unlock() {}

#else

void DebugConsoleUnlocker::Awake() {
    IsUnlocked = engine::PlayerPrefs::GetInt(kUnlockedKey, 0) == 1;
    if (IsUnlocked) {
        Unlock();
        return;
    }
    // The assigned panel wins; the one on this object is the fallback.
    UI::SettingsUI* settings = _settingsUI.Get() ? _settingsUI.Get() : GetObject().GetComponent<UI::SettingsUI>();
    if (!settings) {
        engine::log::Warning("{}: DebugConsoleUnlocker: no SettingsUI beside it: the console cannot be unlocked here", GetObject().Path());
        return;
    }
    settingsChanged = settings->OnValueUpdated.Subscribe([this] { OnSettingsChanged(); });
}

UnlockStep DebugConsoleUnlocker::CurrentSettings() {
    // Reads the applied values from the services, not the panel's widgets, so matching relies on a
    // setting being applied before OnValueUpdated is raised.
    return {UI::SettingsUI::AimSensitivity, AudioManager::AudioEnabled(), KorvaKit::Utilities::VibrationController::IsEnabled()};
}

void DebugConsoleUnlocker::OnSettingsChanged() {
    if (IsUnlocked) return;
    const UnlockStep now = CurrentSettings();
    // Settings change one at a time, so combinations between the steps must not clear the first
    // match. With the default steps: 1/off/off matches, 10/off/off matches neither and is ignored,
    // then 10/on/off stores the flag and unlocks.
    if (now == m_FirstStep) _matchedFirstPart = true;
    else if (_matchedFirstPart && now == m_SecondStep) {
        engine::PlayerPrefs::SetInt(kUnlockedKey, 1);
        Unlock();
    }
}

void DebugConsoleUnlocker::Unlock() {
    IsUnlocked = true;
    engine::device::Services* services = engine::device::Current();
    engine::device::DebugConsole* console = services ? services->debugConsole.get() : nullptr;
    // Awake calls this whenever the flag is stored, so an initialized console must be left alone
    // or its rows would be added twice.
    if (!console || console->Initialized()) return;
    DebugOptions::Install(*console);
    console->Initialize();
}

#endif

}  // namespace Dorvane::Debugging
