// The settings panel: stored defaults, what each control writes and applies, and a pause that gives back
// the time scale it found.
#include "engine/audio/AudioEngine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "framework/VibrationController.h"
#include "game/services/AudioManager.h"
#include "game/services/PauseStack.h"
#include "game/services/SettingsUI.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::UI::SettingsUI;
using KorvaKit::Utilities::VibrationController;

class SettingsPanel : public ::testing::Test {
protected:
    // Builds a panel with its own three controls. The fixture's pointers are overwritten on each
    // call, so they refer to the panel made last.
    SettingsUI* MakePanel(bool pauseMenu) {
        engine::SceneObject& object = h.GetWorld().CreateObject("Settings");
        sfx = h.GetWorld().CreateObject("Sfx", &object).AddComponent<engine::Toggle>();
        haptic = h.GetWorld().CreateObject("Haptic", &object).AddComponent<engine::Toggle>();
        slider = h.GetWorld().CreateObject("Sensitivity", &object).AddComponent<engine::Slider>();
        slider->SetMinValue(1.0f);
        slider->SetMaxValue(10.0f);
        // The object stays inactive while the panel is added and its fields are filled, so the
        // controls are already wired when it is activated.
        object.SetActive(false);
        auto* panel = object.AddComponent<SettingsUI>();
        panel->m_IsPauseMenu = pauseMenu;
        panel->m_SfxToggle = sfx;
        panel->m_HapticToggle = haptic;
        panel->m_SensitivitySlider = slider;
        object.SetActive(true);
        h.Step();
        return panel;
    }

    engine::testing::Harness h;
    engine::Toggle* sfx = nullptr;
    engine::Toggle* haptic = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(SettingsPanel, NothingStoredMeansSoundOnHapticsOnSensitivityFive) {
    MakePanel(false);
    EXPECT_TRUE(sfx->IsOn());
    EXPECT_TRUE(haptic->IsOn());
    EXPECT_TRUE(VibrationController::IsEnabled());
    EXPECT_EQ(SettingsUI::AimSensitivity, 5);
}

TEST_F(SettingsPanel, OnlyAStoredOneReadsAsOn) {
    // 2 is neither of the values the toggle writes; it must read as off, which a simple non-zero
    // test would get wrong.
    engine::PlayerPrefs::SetInt(SettingsUI::kSfxKey, 2);
    engine::PlayerPrefs::SetInt(SettingsUI::kHapticKey, 0);
    MakePanel(false);
    EXPECT_FALSE(sfx->IsOn());
    EXPECT_FALSE(haptic->IsOn());
    EXPECT_FALSE(VibrationController::IsEnabled());
}

TEST_F(SettingsPanel, ControlsStoreAndApplyWhatThePlayerChose) {
    SettingsUI* panel = MakePanel(false);
    int updates = 0;
    // Subscribed after the panel has started, so only the changes made below are counted.
    auto listening = panel->OnValueUpdated.Subscribe([&] { ++updates; });
    haptic->SetIsOn(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingsUI::kHapticKey, -1), 0);
    EXPECT_FALSE(VibrationController::IsEnabled());
    sfx->SetIsOn(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingsUI::kSfxKey, -1), 0);
    EXPECT_FALSE(Dorvane::AudioManager::AudioEnabled());
    EXPECT_FLOAT_EQ(h.GetEngine().Audio().PlaylistMasterVolume(), 0.0f);
    sfx->SetIsOn(true);
    // Turning the sound back on restores the playlist level of 0.6, not full volume.
    EXPECT_FLOAT_EQ(h.GetEngine().Audio().PlaylistMasterVolume(), 0.6f);
    slider->SetValue(7.8f);
    // The fraction is dropped, not rounded: 7.8 is stored as 7, where rounding would give 8.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingsUI::kSensitivityKey, -1), 7);
    EXPECT_EQ(SettingsUI::AimSensitivity, 7);
    // One update per change: haptics off, sound off, sound on, sensitivity.
    EXPECT_EQ(updates, 4);
}

TEST_F(SettingsPanel, ThePauseVariantRestoresTheScaleItFoundAndTheMenuNeverPauses) {
    SettingsUI* pause = MakePanel(true);
    // A scale other than 1 tells restoring the earlier value apart from resetting to normal speed.
    h.GetTime().SetTimeScale(0.3f);  // slow motion when the player pauses
    pause->Show();
    EXPECT_FLOAT_EQ(h.GetTime().TimeScale(), 0.0f);
    pause->Hide();
    EXPECT_FLOAT_EQ(h.GetTime().TimeScale(), 0.3f);
    // Hide must also release the pause that Show took, or the stack would stay occupied after the
    // panel closes.
    EXPECT_EQ(Dorvane::PauseStack::Depth(), 0);

    // Starts the menu half from normal speed, so that a wrongly taken pause would show as 0.
    h.GetTime().SetTimeScale(1.0f);
    SettingsUI* menu = MakePanel(false);
    menu->Show();
    EXPECT_FLOAT_EQ(h.GetTime().TimeScale(), 1.0f);
    menu->Hide();
    EXPECT_FLOAT_EQ(h.GetTime().TimeScale(), 1.0f);
}

}  // namespace
