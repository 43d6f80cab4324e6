// The testers' tools as a release build compiles them (this program links dorvane_debug_release): no page,
// no unlock, whatever is stored or entered, and the debug currency button hidden and inert.
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DebugConsole.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "framework/VibrationController.h"
#include "game/services/AudioManager.h"
#include "game/services/SettingsUI.h"
#include "game/services/debug/AddDummyCurrency.h"
#include "game/services/debug/DebugConsoleUnlocker.h"
#include "game/services/debug/DebugOptions.h"
#include "tests/support/EventTestAccess.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::Debugging::DebugConsoleUnlocker;

class ReleaseBuild : public ::testing::Test {
protected:
    // Destroys the harness first and then resets the statics, so no object from this test is left
    // when the next one starts from fresh static state.
    ~ReleaseBuild() override {
        h.reset();
        engine::ResetAllStatics();
    }
    engine::device::DebugConsole& Console() { return *h->GetEngine().Services().debugConsole; }
    Dorvane::UI::SettingsUI& SettingsWithUnlocker() {
        h->GetWorld().CreateObject("Audio").AddComponent<Dorvane::AudioManager>();
        engine::SceneObject& panel = h->GetWorld().CreateObject("Pause Menu");
        auto* settings = panel.AddComponent<Dorvane::UI::SettingsUI>();
        panel.AddComponent<DebugConsoleUnlocker>();
        return *settings;
    }

    // Held by pointer so that the destructor body can destroy it before the reset; a plain member
    // would outlive that body.
    std::unique_ptr<engine::testing::Harness> h = std::make_unique<engine::testing::Harness>();
};

TEST_F(ReleaseBuild, HasNoDebugPage) {
    // A refused installation reports false and must also leave no option or information line
    // behind.
    EXPECT_FALSE(Dorvane::Debugging::DebugOptions::Install(Console()));
    EXPECT_TRUE(Console().Options().empty());
    EXPECT_TRUE(Console().SystemInfo().empty());
}

TEST_F(ReleaseBuild, NeitherTheStoredFlagNorTheCombinationOpensTheConsole) {
    // Stored before the unlocker is added, the point at which a development build would act on it.
    engine::PlayerPrefs::SetInt(DebugConsoleUnlocker::kUnlockedKey, 1);
    Dorvane::UI::SettingsUI& settings = SettingsWithUnlocker();
    auto enter = [&](const Dorvane::Debugging::UnlockStep& step) {
        Dorvane::UI::SettingsUI::AimSensitivity = step.Sensitivity;
        Dorvane::AudioManager::SetAudioEnabledFlag(step.Sound);
        KorvaKit::Utilities::VibrationController::SetEnabled(step.Haptics);
        engine::EventTestAccess::Raise(settings.OnValueUpdated);
    };
    // The steps are read from the component's own fields, so the test enters the configured
    // combination even if its values change.
    const auto* unlocker = settings.GetObject().GetComponent<DebugConsoleUnlocker>();
    enter(unlocker->m_FirstStep);
    enter(unlocker->m_SecondStep);
    // Lets anything put off to the next frame run before the checks.
    h->Step();
    EXPECT_FALSE(DebugConsoleUnlocker::IsUnlocked);
    EXPECT_FALSE(Console().Initialized());
    EXPECT_TRUE(Console().Options().empty());
}

TEST_F(ReleaseBuild, TheDebugCurrencyButtonIsHiddenAndAddsNothing) {
    engine::SceneObject& object = h->GetWorld().CreateObject("Dummy");
    // The button has its own object, so hiding it can be told apart from deactivating the
    // component's object.
    engine::SceneObject& buttonObject = h->GetWorld().CreateObject("Button");
    auto* button = buttonObject.AddComponent<engine::Button>();
    object.AddComponent<Dorvane::Debugging::AddDummyCurrency>()->m_CurrencyButton = button;
    h->Step();
    EXPECT_FALSE(buttonObject.ActiveSelf());
    // With no listener attached, a click would add nothing even if the button were shown.
    EXPECT_EQ(button->OnClick.ListenerCount(), 0u);
}

}  // namespace
