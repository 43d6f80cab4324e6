// The testers' tools as a development build has them: the page's options, level jumps kept within the
// levels there are, money, the console unlock and its stored flag, the log switch, shadows that come back as
// each light was authored, and the frame-rate readout.
#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/device/DebugConsole.h"
#include "engine/device/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/VibrationController.h"
#include "game/GameModule.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/services/AudioManager.h"
#include "game/services/ContentDownloadManager.h"
#include "game/services/FPSCounterDisplay.h"
#include "game/services/LogUnlocker.h"
#include "game/services/SettingsUI.h"
#include "game/services/debug/AddDummyCurrency.h"
#include "game/services/debug/DebugConsoleUnlocker.h"
#include "game/services/debug/DebugOptions.h"
#include "game/services/debug/DevelopmentBuild.h"
#include "tests/support/EventTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Dorvane::Debugging::DebugConsoleUnlocker;
using Dorvane::Debugging::DebugOptions;

class DevelopmentBuild : public ::testing::Test {
protected:
    // The game's types are registered before the harness is built, which is why the harness is
    // created in the body and not by a member initialiser.
    DevelopmentBuild() {
        Dorvane::RegisterGameTypes();
        h = std::make_unique<engine::testing::Harness>();
    }
    // The skip sits in SetUp because GTEST_SKIP returns from the function it is used in, which a
    // constructor does not allow.
    void SetUp() override {
        if (!Dorvane::Debugging::kDevelopmentBuild) GTEST_SKIP() << "configured as a release build";
    }
    // The harness goes before the statics are reset, so its objects are torn down while the static
    // state they may use is still in place. The log filter is put back because the tests change it
    // for the whole process.
    ~DevelopmentBuild() override {
        engine::log::SetFilter(filter);
        h.reset();
        engine::ResetAllStatics();
    }
    engine::device::DebugConsole& Console() { return *h->GetEngine().Services().debugConsole; }
    Dorvane::LevelManager& Levels() { return *h->Assets().Get<Dorvane::LevelManager>("LevelManager"); }
    Dorvane::Currencies::CurrencyManager& Wallets() {
        return *h->Assets().Get<Dorvane::Currencies::CurrencyManager>("CurrencyManager");
    }

    // A settings panel with its unlocker, as the pause menu has them.
    Dorvane::UI::SettingsUI& SettingsWithUnlocker() {
        h->GetWorld().CreateObject("Audio").AddComponent<Dorvane::AudioManager>();
        engine::SceneObject& panel = h->GetWorld().CreateObject("Pause Menu");
        auto* settings = panel.AddComponent<Dorvane::UI::SettingsUI>();
        panel.AddComponent<DebugConsoleUnlocker>();
        return *settings;
    }
    // Writes the three settings directly and then raises a single update, so the unlocker sees the
    // whole combination at once. Moving the real controls would raise an update for each one and
    // pass through combinations in between.
    void Enter(Dorvane::UI::SettingsUI& settings, int sensitivity, bool sound, bool haptics) {
        Dorvane::UI::SettingsUI::AimSensitivity = sensitivity;
        Dorvane::AudioManager::SetAudioEnabledFlag(sound);
        KorvaKit::Utilities::VibrationController::SetEnabled(haptics);
        engine::EventTestAccess::Raise(settings.OnValueUpdated);
    }

    // Member initialisers run before the constructor body, so this keeps the filter as it was
    // before the harness was built.
    engine::LogLevel filter = engine::log::Filter();
    std::unique_ptr<engine::testing::Harness> h;
};

TEST_F(DevelopmentBuild, ThePageHasEveryOptionAndALinePerDownload) {
    h->LoadScene("Boot");
    // The download manager has to exist before the page is installed, since the page's information
    // line describes one of its downloads.
    ASSERT_TRUE(h->RunUntil([] { return Dorvane::Controllers::ContentDownloadManager::Instance != nullptr; }, 600));
    ASSERT_TRUE(DebugOptions::Install(Console()));
    std::vector<std::string> names;
    // Names are compared as an ordered list, so a moved option fails just as a missing one does.
    for (const auto& option : Console().Options()) names.push_back(option.name);
    const std::vector<std::string> expected = {
        "ClearPreferences", "ClearDownloadedCache", "RestartCurrentLevel", "LoadPrevLevel", "LoadNextLevel", "CompleteLevel",
        "LevelNumber", "LoadLevel", "AddCashCurrency", "AddStarCurrency", "PreviousWeapon", "NextWeapon", "IsRewardedAdsLoaded",
        "ShowRewarded", "ShowINT", "ShowBanner", "MediationDebugger", "ToggleAdConfirmWindow", "ShowFPS", "ToggleEnemy",
        "ToggleHullOutline", "ToggleLowFPS", "HideShadow", "EnableLog"};
    EXPECT_EQ(names, expected);

    ASSERT_EQ(Console().SystemInfo().size(), 1u);
    const auto& line = Console().SystemInfo()[0];
    EXPECT_EQ(line.category, "Addressable");
    EXPECT_EQ(line.title, "HighResMaterialsDownload");
    // The value is a function called on reading, so the line can follow the download's state and
    // is not fixed at installation.
    EXPECT_EQ(line.value(), "None");

    // Typed numbers below the first level are raised to 1: 0 and -3 both read back as 1, and 1
    // stays as it is.
    for (const int typed : {0, -3, 1}) {
        Console().SetInt("LevelNumber", typed);
        EXPECT_EQ(Console().GetInt("LevelNumber"), 1) << typed;
    }
    Console().SetInt("LevelNumber", 4);
    EXPECT_EQ(DebugOptions::CurrentLevelNumber, 4);

    Console().SetBool("ToggleLowFPS", true);
    EXPECT_EQ(h->GetTime().TargetFrameRate(), 15);
    Console().SetBool("ToggleLowFPS", false);
    EXPECT_EQ(h->GetTime().TargetFrameRate(), 60);
}

TEST_F(DevelopmentBuild, LevelJumpsStayWithinTheLevelsThereAre) {
    const int count = Levels().LevelCount();
    // With a single level the case that asks for 2 and expects 2 could not hold, and the first and
    // last levels would be the same.
    ASSERT_GE(count, 2);
    struct Case {
        int asked, played;
    };
    // With five levels, for example, 0 and -3 give 1, 5 stays 5, and both 6 and 99 give 5.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{2, 2}, Case{count, count}, Case{count + 1, count}, Case{99, count}})
        EXPECT_EQ(DebugOptions::PlayableLevel(c.asked), c.played) << c.asked;

    // Each jump starts at the end it would run past, so the level number must stay where it is.
    Levels().SetLevelNumber(count);
    DebugOptions::LoadNextLevel();
    EXPECT_EQ(Levels().CurrentLevelNumber(), count) << "no level after the last";
    Levels().SetLevelNumber(1);
    DebugOptions::LoadPrevLevel();
    EXPECT_EQ(Levels().CurrentLevelNumber(), 1);
}

TEST_F(DevelopmentBuild, MoneyButtonsAddToTheWallets) {
    Dorvane::Currencies::Currency& cash = *Wallets().CashCurrency();
    Dorvane::Currencies::Currency& stars = *Wallets().StarCurrency();
    // Balances are compared with their starting values, so the test does not depend on what a new
    // wallet holds.
    const int cashBefore = cash.CurrencyInAccount, starsBefore = stars.CurrencyInAccount;
    DebugOptions::AddCashCurrency();
    DebugOptions::AddStarCurrency();
    EXPECT_EQ(cash.CurrencyInAccount, cashBefore + 1000);
    EXPECT_EQ(stars.CurrencyInAccount, starsBefore + 100);

    engine::SceneObject& object = h->GetWorld().CreateObject("Dummy");
    auto* button = object.AddComponent<engine::Button>();
    auto* dummy = object.AddComponent<Dorvane::Debugging::AddDummyCurrency>();
    // The currency and button are assigned before the step, so the component has both when it
    // starts and can attach itself to the button.
    dummy->m_Currency = &cash;
    dummy->m_CurrencyButton = button;
    h->Step();
    button->OnClick.Invoke();
    // The total is 2000 above the start: 1000 from the page's button earlier and 1000 from this
    // click, the component's default amount.
    EXPECT_EQ(cash.CurrencyInAccount, cashBefore + 2000);
}

TEST_F(DevelopmentBuild, TheCombinationOpensTheConsoleAndItStaysOpenOnLaterStarts) {
    Dorvane::UI::SettingsUI& settings = SettingsWithUnlocker();
    EXPECT_FALSE(DebugConsoleUnlocker::IsUnlocked);
    Enter(settings, 10, true, false);  // the second step before the first does nothing
    // Sensitivity 3 belongs to neither step. The earlier 10 must not have been remembered, so the
    // console is still closed.
    Enter(settings, 3, true, true);
    EXPECT_FALSE(Console().Initialized());
    Enter(settings, 1, false, false);  // first step
    Enter(settings, 6, true, true);    // other changes in between keep it
    EXPECT_FALSE(Console().Initialized());
    Enter(settings, 10, true, false);  // second step
    EXPECT_TRUE(DebugConsoleUnlocker::IsUnlocked);
    EXPECT_TRUE(Console().Initialized());
    // Unlocking installs the page as well as starting the console, so its options can be found at
    // once.
    EXPECT_NE(Console().Find("LoadLevel"), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DebugConsoleUnlocker::kUnlockedKey, 0), 1);

    // The next start: the stored flag unlocks at once.
    const int flag = engine::PlayerPrefs::GetInt(DebugConsoleUnlocker::kUnlockedKey, 0);
    // Dropping the harness and resetting the statics clears the unlocked state held in memory. The
    // flag was read beforehand and is written back below, so the test does not rely on preferences
    // outliving a harness.
    h.reset();
    engine::ResetAllStatics();
    h = std::make_unique<engine::testing::Harness>();
    engine::PlayerPrefs::SetInt(DebugConsoleUnlocker::kUnlockedKey, flag);
    // Still closed with the flag stored: it is adding the unlocker that opens the console, with no
    // combination entered.
    EXPECT_FALSE(Console().Initialized());
    SettingsWithUnlocker();
    EXPECT_TRUE(Console().Initialized());
}

TEST_F(DevelopmentBuild, TheLogIsLimitedAtStartUpUnlessShowLogIsStored) {
    struct Case {
        const char* name;
        // Empty means the key is not written at all, which is a different case from a stored 0.
        std::optional<int> stored;
        engine::LogLevel after;
    };
    for (const Case& c : {Case{"absent", std::nullopt, engine::LogLevel::Warning}, Case{"zero", 0, engine::LogLevel::Warning},
                          Case{"one", 1, engine::LogLevel::Debug}, Case{"two", 2, engine::LogLevel::Debug}}) {
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetInt(Dorvane::Utilities::LogUnlocker::kShowLogKey, *c.stored);
        // Each case starts from the most talkative level, so a limit left by the case before
        // cannot pass for this one's result.
        engine::log::SetFilter(engine::LogLevel::Debug);
        Dorvane::Utilities::LogUnlocker::HideLogIfApplicable();
        EXPECT_EQ(engine::log::Filter(), c.after) << c.name;
    }
    engine::log::SetFilter(engine::LogLevel::Off);
    Dorvane::Utilities::LogUnlocker::HideLogIfApplicable();
    EXPECT_EQ(engine::log::Filter(), engine::LogLevel::Off) << "a quieter log stays quiet";

    engine::PlayerPrefs::DeleteAll();
    engine::log::SetFilter(engine::LogLevel::Warning);
    // Takes effect now and on later starts: the filter opens at once, and the stored 1 keeps
    // HideLogIfApplicable from limiting it again.
    DebugOptions::EnableLog();
    EXPECT_EQ(engine::log::Filter(), engine::LogLevel::Debug);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Dorvane::Utilities::LogUnlocker::kShowLogKey, 0), 1);
}

TEST_F(DevelopmentBuild, ShadowsComeBackAsEachLightWasAuthored) {
    // The helper writes the authored mode to m_Shadows, while the checks read Shadows(), the mode
    // in effect. Hiding must change only the second, or the authored modes would be lost.
    auto light = [&](const char* name, engine::LightShadows mode) {
        auto* l = h->GetWorld().CreateObject(name).AddComponent<engine::Light>();
        l->m_Shadows = mode;
        return l;
    };
    engine::Light* sun = light("Sun", engine::LightShadows::Soft);
    engine::Light* lamp = light("Lamp", engine::LightShadows::None);
    engine::Light* spot = light("Spot", engine::LightShadows::Hard);
    DebugOptions::SetHideShadow(true);
    for (const engine::Light* l : {sun, lamp, spot}) EXPECT_EQ(l->Shadows(), engine::LightShadows::None);
    // Added after the switch was set, so a single pass over the lights present at that moment
    // would miss it.
    engine::Light* later = light("Later", engine::LightShadows::Soft);
    EXPECT_EQ(later->Shadows(), engine::LightShadows::None) << "a light loaded while hidden is hidden too";
    DebugOptions::SetHideShadow(false);
    EXPECT_EQ(sun->Shadows(), engine::LightShadows::Soft);
    EXPECT_EQ(lamp->Shadows(), engine::LightShadows::None) << "not hard shadows for every light";
    EXPECT_EQ(spot->Shadows(), engine::LightShadows::Hard);
    EXPECT_EQ(later->Shadows(), engine::LightShadows::Soft);
}

TEST_F(DevelopmentBuild, ToggleEnemyHidesTheCurrentRoomsEnemiesAndTheNextPressShowsTheNextRooms) {
    engine::Scene& mission = h->LoadScene("Mission_01");
    h->Step(2);
    std::vector<Dorvane::Environment::Room*> rooms;
    // Only root objects are searched, and rooms keep their order among the roots, so the first two
    // entries serve as the current and the next room.
    for (engine::SceneObject* root : mission.RootObjects())
        if (auto* room = root->GetComponent<Dorvane::Environment::Room>()) rooms.push_back(room);
    ASSERT_GE(rooms.size(), 2u);
    // Counts enemies by their own active flag, whatever the state of their parents.
    auto shown = [](const Dorvane::Environment::Room& room) {
        int active = 0;
        for (const Dorvane::MissionCharacter* enemy : room.GetAllEnemies()) active += enemy->GetObject().ActiveSelf() ? 1 : 0;
        return active;
    };
    // Both counts are taken before any press. The first must be above zero, or finding none shown
    // after the press would prove nothing.
    const int first = shown(*rooms[0]), second = shown(*rooms[1]);
    ASSERT_GT(first, 0);
    // Reaching a room makes it the one the toggle acts on.
    rooms[0]->RoomReached();
    DebugOptions::ToggleEnemy();
    EXPECT_EQ(shown(*rooms[0]), 0) << "the first press hides the room's enemies";
    rooms[1]->RoomReached();
    // The first press turned the shared toggle to hidden and this one turns it back to shown, but
    // it applies to the second room only, whose enemies were never hidden.
    DebugOptions::ToggleEnemy();
    EXPECT_EQ(shown(*rooms[1]), second) << "the toggle is shared: the press in the next room shows its enemies";
    EXPECT_EQ(shown(*rooms[0]), 0) << "the first room's stay hidden";
}

TEST_F(DevelopmentBuild, TheFrameRateWishIsKeptUntilAReadoutExists) {
    // No readout exists yet, so the wish has to be remembered and applied when the prefab is
    // instantiated below.
    Dorvane::Utilities::FPSCounterDisplay::SetIsActive(true);
    auto* readout = h->Assets().Instantiate("FPSCounterDisplay");
    ASSERT_NE(readout, nullptr);
    auto* display = readout->GetComponent<Dorvane::Utilities::FPSCounterDisplay>();
    EXPECT_TRUE(display->Enabled());
    EXPECT_TRUE(display->m_Canvas.Get()->GetObject().ActiveSelf());
    // Gives the readout some frames to measure before its text is read. Only the prefix is
    // checked, as the number depends on the frames.
    h->Step(10);
    EXPECT_TRUE(display->m_FPSText.Get()->GetText().starts_with("FPS: ")) << display->m_FPSText.Get()->GetText();
    // With a readout present the call acts at once, switching off both the component and its
    // canvas.
    Dorvane::Utilities::FPSCounterDisplay::SetIsActive(false);
    EXPECT_FALSE(display->Enabled());
    EXPECT_FALSE(display->m_Canvas.Get()->GetObject().ActiveSelf());
}

}  // namespace
