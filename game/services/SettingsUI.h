#pragma once
// The settings panel of the main menu and, in its pause variant, of a mission: sound, haptics and aim
// sensitivity, applied to the services and kept in the preference store. A stored flag is on only when
// it is 1. Only the pause variant pauses the game, through the pause stack, so closing it gives back the
// time scale it found (slow motion included) and the main menu's delays never freeze.
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/UIPanel.h"

#include <functional>
#include <string_view>

namespace Dorvane::UI {

class SettingsUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(SettingsUI, KorvaKit::UI::UIPanel)

public:
    static constexpr std::string_view kSfxKey = "sfx_settings_key";
    static constexpr std::string_view kHapticKey = "haptic_settings_key";
    static constexpr std::string_view kSensitivityKey = "sensitivity_settings_key";
    static constexpr int kDefaultSensitivity = 5;

    engine::Ref<engine::Button> m_CloseButton;
    engine::Ref<engine::Button> m_HomeButton;
    engine::Ref<engine::Button> m_RestartButton;
    engine::Ref<engine::Text> m_MissionNameText;
    engine::Ref<engine::Button> m_MainCloseButton;
    bool m_IsPauseMenu = false;
    engine::Ref<engine::Toggle> m_SfxToggle;
    engine::Ref<engine::Toggle> m_HapticToggle;
    engine::Ref<engine::Slider> m_SensitivitySlider;
    engine::Ref<engine::Text> m_SensitivityValueText;
    engine::Event<SettingsUI> OnValueUpdated;

    // The aim sensitivity last applied; the player's input reads it (and hears each change).
    static int AimSensitivity;
    static engine::Event<SettingsUI, int> OnAimSensitivityChanged;
    // What the pause variant's buttons do in the level flow, filled by the level manager's layer.
    static std::function<void()> ReplayCurrentLevel;
    static std::function<void()> LoadMainMenu;
    static std::function<int()> CurrentLevelNumber;

    void ApplyCurrentSetting();
    void ApplyPanelContext();
    void OnHapticToggle(bool on);
    void OnSfxToggle(bool on);
    void OnSensitivityValueChanged(float value);
    void OnRestartButtonClick();
    void OnHomeButtonClick();
    bool PausesTheGame() const { return paused; }

    void Show() override;
    void Hide() override;

    static void Reflect(engine::TypeBuilder<SettingsUI>& t);

    void Awake() override;
    void Start() override;

private:
    static void SetAimSensitivity(int value);
    bool paused = false;
};

}  // namespace Dorvane::UI
