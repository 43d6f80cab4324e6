/*
 * Runs the settings panel, which also serves as the pause menu when m_IsPauseMenu is set. Stored
 * preferences are the source: Awake and Show read them into the sound, vibration and aim settings
 * and into the controls, and a change by the player is applied and stored at once. Show and Hide
 * pause and resume the game through PauseStack. Replay, main menu and level number come from
 * static callbacks that others set, and each may be empty.
 */
#include "game/services/SettingsUI.h"

#include "engine/base/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/VibrationController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/PauseStack.h"

#include <cmath>
#include <string>

namespace Dorvane::UI {

int SettingsUI::AimSensitivity = SettingsUI::kDefaultSensitivity;
engine::Event<SettingsUI, int> SettingsUI::OnAimSensitivityChanged;
std::function<void()> SettingsUI::ReplayCurrentLevel;
std::function<void()> SettingsUI::LoadMainMenu;
std::function<int()> SettingsUI::CurrentLevelNumber;

namespace {
// Clears the callbacks so that none set in an earlier run is called in the next.
const engine::StaticResetRegistration kReset{"Dorvane::UI::SettingsUI", [] {
    SettingsUI::AimSensitivity = SettingsUI::kDefaultSensitivity;
    SettingsUI::ReplayCurrentLevel = nullptr;
    SettingsUI::LoadMainMenu = nullptr;
    SettingsUI::CurrentLevelNumber = nullptr;
}};

Analytics::AnalyticsController* Catalogue() { return Analytics::AnalyticsController::Instance; }

// Gives at least two digits: 7 becomes "07" and 12 stays "12".
std::string ProperLevelNo(int level) { return (level < 10 ? "0" : "") + std::to_string(level); }
}  // namespace

void SettingsUI::Reflect(engine::TypeBuilder<SettingsUI>& t) {
    t.Field("m_CloseButton", &SettingsUI::m_CloseButton)
        .Field("m_HomeButton", &SettingsUI::m_HomeButton)
        .Field("m_RestartButton", &SettingsUI::m_RestartButton)
        .Field("m_MissionNameText", &SettingsUI::m_MissionNameText)
        .Field("m_MainCloseButton", &SettingsUI::m_MainCloseButton)
        .Field("m_IsPauseMenu", &SettingsUI::m_IsPauseMenu)
        .Field("m_SfxToggle", &SettingsUI::m_SfxToggle)
        .Field("m_HapticToggle", &SettingsUI::m_HapticToggle)
        .Field("m_SensitivitySlider", &SettingsUI::m_SensitivitySlider)
        .Field("m_SensitivityValueText", &SettingsUI::m_SensitivityValueText);
}

void SettingsUI::Awake() {
    UIPanel::Awake();
    ApplyCurrentSetting();
    ApplyPanelContext();
}

void SettingsUI::Start() {
    // Each control is optional, so one class can serve layouts that lack some of them.
    if (m_CloseButton) m_CloseButton->OnClick.AddListener(Life(), [this] { Hide(); });
    if (m_MainCloseButton) m_MainCloseButton->OnClick.AddListener(Life(), [this] { Hide(); });
    if (m_HomeButton) m_HomeButton->OnClick.AddListener(Life(), [this] { OnHomeButtonClick(); });
    if (m_RestartButton) m_RestartButton->OnClick.AddListener(Life(), [this] { OnRestartButtonClick(); });
    if (m_SfxToggle) m_SfxToggle->OnValueChanged.AddListener(Life(), [this](bool on) { OnSfxToggle(on); });
    if (m_HapticToggle) m_HapticToggle->OnValueChanged.AddListener(Life(), [this](bool on) { OnHapticToggle(on); });
    if (m_SensitivitySlider)
        m_SensitivitySlider->OnValueChanged.AddListener(Life(), [this](float value) { OnSensitivityValueChanged(value); });
}

void SettingsUI::SetAimSensitivity(int value) {
    // Stored before the event, so a listener that reads AimSensitivity sees the new value.
    AimSensitivity = value;
    OnAimSensitivityChanged.Raise(value);
}

void SettingsUI::ApplyCurrentSetting() {
    // A missing key counts as on; a stored value other than 1 counts as off.
    const bool haptics = engine::PlayerPrefs::GetInt(kHapticKey, 1) == 1;
    KorvaKit::Utilities::VibrationController::SetEnabled(haptics);
    // Setting the toggle with a notification would run OnHapticToggle, which clicks, stores the
    // value again and raises OnValueUpdated.
    if (m_HapticToggle) m_HapticToggle->SetIsOnWithoutNotify(haptics);

    const bool sound = engine::PlayerPrefs::GetInt(kSfxKey, 1) == 1;
    AudioManager::SetAsEnabled(sound);
    if (m_SfxToggle) m_SfxToggle->SetIsOnWithoutNotify(sound);

    const int stored = engine::PlayerPrefs::GetInt(kSensitivityKey, kDefaultSensitivity);
    int sensitivity = stored;
    if (m_SensitivitySlider) {
        m_SensitivitySlider->SetValueWithoutNotify(static_cast<float>(stored));
        // Reading the value back lets the slider's own limits decide. If it holds 100 after being
        // given 150, then 100 is applied and shown, while the stored 150 stays until the player
        // moves the slider.
        sensitivity = static_cast<int>(std::trunc(m_SensitivitySlider->Value()));
    }
    SetAimSensitivity(sensitivity);
    if (m_SensitivityValueText) m_SensitivityValueText->SetText(std::to_string(sensitivity));
}

void SettingsUI::ApplyPanelContext() {
    if (m_MainCloseButton) m_MainCloseButton->GetObject().SetActive(!m_IsPauseMenu);
    if (m_HomeButton) m_HomeButton->GetObject().SetActive(m_IsPauseMenu);
    if (m_MissionNameText) {
        m_MissionNameText->GetObject().SetActive(m_IsPauseMenu);
        // Without a level number source the text keeps what it had.
        if (m_IsPauseMenu && CurrentLevelNumber) m_MissionNameText->SetText("Mission " + ProperLevelNo(CurrentLevelNumber()));
    }
}

void SettingsUI::Show() {
    // Read again at each opening, because the preferences may have changed since Awake.
    ApplyCurrentSetting();
    ApplyPanelContext();
    // The flag allows one push per opening. A second Show without a Hide would otherwise push
    // twice, and the single pop in Hide would leave time stopped.
    if (m_IsPauseMenu && !paused) {
        PauseStack::Push();
        paused = true;
    }
    UIPanel::Show();
    if (auto* analytics = Catalogue()) analytics->MenuOpened("Settings");
}

void SettingsUI::Hide() {
    // Asks whether this panel pushed, not whether it is a pause menu, so hiding a panel that was
    // never shown cannot take another panel's entry off the stack.
    if (paused) {
        PauseStack::Pop();
        paused = false;
    }
    AudioManager::ButtonClick();
    UIPanel::Hide();
    if (auto* analytics = Catalogue()) analytics->MenuClosed("Settings");
}

void SettingsUI::OnHapticToggle(bool on) {
    AudioManager::ButtonClick();
    KorvaKit::Utilities::VibrationController::SetEnabled(on);
    engine::PlayerPrefs::SetInt(kHapticKey, on ? 1 : 0);
    OnValueUpdated.Raise();
}

void SettingsUI::OnSfxToggle(bool on) {
    AudioManager::ButtonClick();  // under the old setting: heard when switching off, not when switching on
    AudioManager::SetAsEnabled(on);
    engine::PlayerPrefs::SetInt(kSfxKey, on ? 1 : 0);
    if (auto* analytics = Catalogue()) analytics->TrackAudioState(on);
    OnValueUpdated.Raise();
}

void SettingsUI::OnSensitivityValueChanged(float value) {
    // The fraction is cut off, not rounded: 54.9 is stored, applied and shown as 54.
    const int n = static_cast<int>(std::trunc(value));
    engine::PlayerPrefs::SetInt(kSensitivityKey, n);
    SetAimSensitivity(n);
    if (m_SensitivityValueText) m_SensitivityValueText->SetText(std::to_string(n));
    OnValueUpdated.Raise();
}

void SettingsUI::OnRestartButtonClick() {
    AudioManager::ButtonClick();
    // Hiding first takes this panel's pause off the stack, so the replayed level does not begin
    // with time stopped by it.
    Hide();
    if (auto* analytics = Catalogue()) analytics->ReplayingUnfinishedLevel();
    if (ReplayCurrentLevel) ReplayCurrentLevel();
}

void SettingsUI::OnHomeButtonClick() {
    AudioManager::ButtonClick();
    // As with a restart, the pause has to end before the menu is loaded.
    Hide();
    if (LoadMainMenu) LoadMainMenu();
}

}  // namespace Dorvane::UI
