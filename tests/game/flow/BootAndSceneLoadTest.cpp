// Start-up on the real boot scene, and mission loads behind the transition: the weapon wait, the hold
// count and what happens when a mission cannot be shown.
#include "FlowTestSupport.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Material.h"
#include "framework/SceneTransition.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SlowTimeController.h"
#include "game/flow/WeaponLoadHelper.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/AlertWindow.h"
#include "game/ui/BlockInputUI.h"
#include "game/ui/ConfirmWindow.h"

#include <gtest/gtest.h>

namespace {

using Dorvane::LevelManager;
using Dorvane::SceneLoader;
using Dorvane::WeaponLoadHelper;
using KorvaKit::SceneLoading::SceneTransition;
using flow_test::GameRun;

// The check below walks this list in order and keeps the ids that are loaded, so equality with the
// whole list means that none of them was still pending.
const std::vector<std::string> kSingletons = {"LevelManager", "CurrencyManager", "WeaponInventory", "PlayerManager",
                                              "RemoteConfigValues"};

// Saved progress is the probe: if the menu were requested before LevelManager had been enabled,
// the stored count of 3 could not be read back at that moment.
TEST(StartUp, EveryDataAssetIsEnabledBeforeTheMainMenuIsRequested) {
    GameRun run({{LevelManager::kTotalLevelCompletedKey, 3}});
    // Set before the boot so that the assets need several frames; with instant loads a wrong order
    // could go unnoticed.
    run.Assets().SetLatency(3);
    run.Boot();
    std::vector<std::string> loadedAtRequest;
    int countAtRequest = -1;
    ASSERT_TRUE(run.H().RunUntil([] { return SceneLoader::Instance != nullptr; }, 60));
    SceneLoader* loader = SceneLoader::Instance;
    // The loader exists but must still be idle here, otherwise the loop below would miss the
    // moment its first load begins.
    EXPECT_FALSE(loader->IsLoading());
    // The main menu is the first load the loader runs; look at the assets as it begins.
    while (!loader->IsLoading() && run.H().GetTime().FrameCount() < 120) run.H().Step();
    // The loop also gives up at frame 120, so this tells a load that began from one that never
    // did.
    ASSERT_TRUE(loader->IsLoading());
    for (const std::string& id : kSingletons)
        if (run.Assets().IsAssetLoaded(id)) loadedAtRequest.push_back(id);
    // -1 stands for a missing manager, which keeps it apart from a real count of 0.
    countAtRequest = LevelManager::Instance ? LevelManager::Instance->TotalLevelCompleted() : -1;
    EXPECT_EQ(loadedAtRequest, kSingletons);
    EXPECT_EQ(countAtRequest, 3);
    // The level to play is the one after the completed ones: 3 stored gives level 4.
    EXPECT_EQ(LevelManager::Instance->CurrentLevelNumber(), 4);

    ASSERT_TRUE(run.RunUntilSettled());
    EXPECT_EQ(run.Scenes(), std::vector<std::string>{"MainMenu"});
    // The persistent objects came along.
    EXPECT_NE(Dorvane::GameController::Instance, nullptr);
    EXPECT_NE(SceneTransition::Instance, nullptr);
    EXPECT_NE(WeaponLoadHelper::Instance, nullptr);
    EXPECT_NE(Dorvane::Analytics::AnalyticsController::Instance, nullptr);
    EXPECT_NE(Dorvane::UI::AlertWindow::Instance, nullptr);
    EXPECT_NE(Dorvane::ConfirmWindow::Instance(), nullptr);
    EXPECT_NE(Dorvane::BlockInputUI::Instance(), nullptr);
    EXPECT_EQ(run.H().GetTime().TargetFrameRate(), 60);
    EXPECT_FALSE(SceneTransition::Instance->m_Canvas->GetObject().ActiveSelf());
}

// Persistent objects survive scene loads, so a scene that brings its own copy must not end up with
// two of them or replace the first.
TEST(StartUp, ASecondCopyOfAPersistentObjectIsGoneAtOnce) {
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    const auto* controller = Dorvane::GameController::Instance;
    const auto* alert = Dorvane::UI::AlertWindow::Instance;
    const auto* confirm = Dorvane::ConfirmWindow::Instance();
    const auto* blocker = Dorvane::BlockInputUI::Instance();
    for (const char* key : {"GameController", "AlertWindow", "ConfirmWindow", "BlockInputUI"}) {
        SCOPED_TRACE(key);
        engine::SceneObject* copy = run.Assets().Instantiate(key);
        ASSERT_NE(copy, nullptr);
        // No frame is stepped after Instantiate, so the copy has to give itself up while it is
        // being created.
        EXPECT_TRUE(copy->DestroyRequested());
    }
    // A copy that had registered itself would leave these pointers on an object about to be
    // destroyed, so they must equal the ones taken before the copies.
    EXPECT_EQ(Dorvane::GameController::Instance, controller);
    EXPECT_EQ(Dorvane::UI::AlertWindow::Instance, alert);
    EXPECT_EQ(Dorvane::ConfirmWindow::Instance(), confirm);
    EXPECT_EQ(Dorvane::BlockInputUI::Instance(), blocker);
}

// Every equipped weapon gets a model template that takes a few frames to load.
void GiveWeaponsModels(const std::string& key) {
    // Needs a booted game, since it goes through the inventory's Instance, and must run before the
    // mission load that is to wait for the models.
    for (Dorvane::Data::WeaponData* weapon : Dorvane::Data::WeaponInventory::Instance->GetAllWeaponData()) weapon->WeaponRef.key = key;
}

// Follows one mission load from cover to reveal, using listeners to note the order of events and
// hold counts to keep the screen covered. A second load then checks which weapons are kept.
TEST(MissionLoad, CoversPreloadsWeaponsLoadsWorldThenMissionAndWaitsForTheHoldCount) {
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    GiveWeaponsModels("WeaponModel_Placeholder");
    // Set only after the menu is up, so the boot is not slowed and the weapons take long enough
    // for the wait to matter.
    run.Assets().SetLatency(4);
    SceneLoader* loader = SceneLoader::Instance;
    WeaponLoadHelper* weapons = WeaponLoadHelper::Instance;

    std::vector<std::string> trace;
    bool weaponsInMemoryAtWorld = false;
    SceneTransition::Instance->Listen(SceneTransition::Instance->OnSceneTransitionOutCompleted, [&] {
        trace.push_back("covered");
        // If this hold survived the load, the two taken for Mission_02 would bring the count to 3,
        // and the wait for exactly 2 would run out.
        loader->IncrementProcessCount();  // a hold of the old scene: discarded by the load
    });
    loader->Listen(loader->OnSceneLoaded, [&](const std::string& name) {
        trace.push_back(name);
        // Sampled inside the callback because the flag is also true later; only its value as the
        // world scene arrives proves that the weapons came first.
        if (name == "World_Harbor") weaponsInMemoryAtWorld = weapons->AllWeaponsLoadedToMemory;
        if (name == "Mission_02") {
            loader->IncrementProcessCount();  // the player model loader, twice
            loader->IncrementProcessCount();
        }
    });

    // Mission 2 (level 3, after the tutorial) allows pistols and rifles.
    ASSERT_TRUE(LevelManager::Instance->PlayLevel(3));
    ASSERT_TRUE(run.H().RunUntil([&] { return loader->ProcessCount() == 2; }, 600));
    // Half a second at 1/60 s a frame, time enough for a reveal that ignored the holds to show
    // itself.
    run.H().Step(30);
    EXPECT_TRUE(SceneTransition::IsSceneTransiting);
    EXPECT_TRUE(SceneTransition::Instance->m_Canvas->GetObject().ActiveSelf()) << "still covered while held";
    // Radius 0 is fully covered and 1 fully open, so any value above 0 would mean the reveal has
    // begun.
    EXPECT_EQ(SceneTransition::Instance->TransitionMaterial()->GetFloat(SceneTransition::Radius), 0.0f);
    // One of the two holds is released, 2 to 1; the reveal has to wait for the last one.
    loader->DecreaseProcessCount();
    run.H().Step(5);
    EXPECT_EQ(SceneTransition::Instance->TransitionMaterial()->GetFloat(SceneTransition::Radius), 0.0f);
    loader->DecreaseProcessCount();
    // The count goes 2, 1, 0 and stays at 0. At -1, the next hold would only bring it back to 0
    // and would hold nothing.
    loader->DecreaseProcessCount();  // never below 0
    EXPECT_EQ(loader->ProcessCount(), 0);
    ASSERT_TRUE(run.RunUntilSettled());

    EXPECT_EQ(trace, (std::vector<std::string>{"covered", "World_Harbor", "Mission_02"}));
    EXPECT_TRUE(weaponsInMemoryAtWorld);
    EXPECT_EQ(weapons->LoadedWeapons.size(), 2u);
    EXPECT_EQ(run.Assets().LoadedSceneNames(), (std::vector<std::string>{"World_Harbor", "Mission_02"}));

    // Mission 3 allows rifles only: the pistol goes, the rifle stays and the wait passes at once.
    Dorvane::Data::WeaponData* rifle = weapons->LoadedWeapons.back();
    ASSERT_TRUE(LevelManager::Instance->PlayLevel(4));
    ASSERT_TRUE(run.H().RunUntil([&] { return !weapons->LoadedWeapons.empty() && weapons->LoadedWeapons.size() == 1; }, 600));
    EXPECT_TRUE(weapons->AllWeaponsLoadedToMemory);
    // Comparing the pointer with the one taken before the load shows that the entry was kept, not
    // that some single weapon is present.
    EXPECT_EQ(weapons->LoadedWeapons.front(), rifle);
    ASSERT_TRUE(run.RunUntilSettled());
}

// One way for a mission load to go wrong, with the scene the player must end up on.
struct BrokenMission {
    const char* name;
    const char* missionScene;  // replaces mission 1's scene (level 2); "" leaves none
    const char* weaponModel;   // every weapon's model key
    const char* expectedLast;  // the scene shown at the end
};

class MissionLoadFaults : public ::testing::TestWithParam<BrokenMission> {};

// Whatever fails, the transition has to open again and the loader has to be idle, or the player
// would be stuck behind the cover.
TEST_P(MissionLoadFaults, NeverLeavesTheScreenCovered) {
    const BrokenMission& c = GetParam();
    engine::LogCapture log;
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    GiveWeaponsModels(c.weaponModel);
    auto& levels = LevelManager::Instance->LevelCollection->Levels;
    // The list is indexed from 0, so level 2 is entry 1. The key must be replaced before PlayLevel
    // reads it.
    levels[1].PrimarySceneRef.key = c.missionScene;
    ASSERT_TRUE(LevelManager::Instance->PlayLevel(2));
    ASSERT_TRUE(run.RunUntilSettled());
    EXPECT_EQ(run.Scenes().back(), c.expectedLast);
    EXPECT_FALSE(SceneTransition::Instance->m_Canvas->GetObject().ActiveSelf());
    EXPECT_EQ(SceneTransition::Instance->TransitionMaterial()->GetFloat(SceneTransition::Radius), 1.0f);
    EXPECT_FALSE(SceneLoader::Instance->IsLoading());
}

// Without a mission scene the game returns to the menu, while a weapon that never loads only ends
// the wait and the mission is still shown. The names become test names, where GoogleTest allows no
// spaces.
INSTANTIATE_TEST_SUITE_P(, MissionLoadFaults,
                         ::testing::Values(BrokenMission{"NoMissionScene", "", "WeaponModel_Placeholder", "MainMenu"},
                                           BrokenMission{"MissionSceneFails", "Mission_Missing", "WeaponModel_Placeholder", "MainMenu"},
                                           BrokenMission{"WeaponNeverLoads", "Mission_01", "WeaponModel_Missing", "Mission_01"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Two loads at once would fight over the scenes and the cover, so the loader takes one and turns
// the other away with a warning.
TEST(MissionLoad, ASecondRequestDuringALoadIsRefusedAndTheFirstCompletes) {
    engine::LogCapture log;
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    ASSERT_TRUE(LevelManager::Instance->PlayLevel(2));  // mission 1
    // A few frames in, the first load is under way but far from finished.
    run.H().Step(3);
    LevelManager::Instance->LoadMainMenu();
    EXPECT_TRUE(log.Contains("refused", engine::LogLevel::Warning));
    ASSERT_TRUE(run.RunUntilSettled());
    // MainMenu appears once, from the boot; a second entry would mean the refused request had run
    // after all.
    EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"MainMenu", "World_Harbor", "Mission_01"}));
    EXPECT_FALSE(SceneTransition::Instance->m_Canvas->GetObject().ActiveSelf());
}

// The level number decides which level a win is credited to, so a refused request must leave it
// alone.
TEST(MissionLoad, ASecondMissionRequestDuringALoadIsRefusedAndTheWinCreditsTheLoadedLevel) {
    engine::LogCapture log;
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    LevelManager& levels = *LevelManager::Instance;
    ASSERT_TRUE(levels.PlayLevel(4));  // mission 3
    run.H().Step();
    EXPECT_FALSE(levels.PlayLevel(6));
    EXPECT_FALSE(levels.ReplayCurrentLevel());
    // Level 4 goes with index 3 and 3 completed levels. Had the refused request for level 6 been
    // written, these would read 6, 5 and 5.
    EXPECT_EQ(levels.CurrentLevelNumber(), 4);
    EXPECT_EQ(levels.CurrentLevelIndex(), 3);
    EXPECT_EQ(levels.TotalLevelCompleted(), 3);
    ASSERT_TRUE(run.RunUntilSettled());
    EXPECT_EQ(run.Scenes().back(), "Mission_03");
    levels.LevelCompleted(Dorvane::Data::WeaponClass::Rifle);
    // Winning level 4 stores 4 completed and moves on to 5; with a leaked level 6 the player would
    // skip two missions.
    EXPECT_EQ(run.H().GetEngine().Prefs().GetInt(LevelManager::kTotalLevelCompletedKey, -1), 4);
    EXPECT_EQ(levels.CurrentLevelNumber(), 5);
}

TEST(MissionLoad, AHoldThatIsNeverReleasedTimesOut) {
    engine::LogCapture log;
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    SceneLoader* loader = SceneLoader::Instance;
    // Shortened before the load starts, so the wait ends well within the frame limit of
    // RunUntilSettled.
    loader->m_HoldTimeout = 1.0f;
    // Takes a hold as the mission arrives and keeps it, as a loader that failed halfway would.
    loader->Listen(loader->OnSceneLoaded, [loader](const std::string& name) {
        if (name == "Mission_01") loader->IncrementProcessCount();
    });
    ASSERT_TRUE(LevelManager::Instance->PlayLevel(2));
    ASSERT_TRUE(run.RunUntilSettled());
    EXPECT_TRUE(log.Contains("hold(s) still open", engine::LogLevel::Warning));
    // The timeout also clears the count, so the stale hold cannot delay the next load.
    EXPECT_EQ(loader->ProcessCount(), 0);
}

TEST(SceneLoad, EverySceneLoadEndsSlowMotionAndLeavesTimeScaleOne) {
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    using Dorvane::Utilities::SlowTimeController;
    SlowTimeController::SlowTime(0.1f, 1.0f, 5.0f, 1.0f);
    // Guards the checks below: if slow motion had never begun, they would pass without proving
    // anything.
    ASSERT_TRUE(SlowTimeController::IsActive);
    LevelManager::Instance->LoadMainMenu();
    ASSERT_TRUE(run.RunUntilSettled());
    EXPECT_FALSE(SlowTimeController::IsActive);
    EXPECT_FLOAT_EQ(run.H().GetTime().TimeScale(), 1.0f);

    // The same again for a mission, whose load goes through a world scene and a weapon wait that
    // the menu's does not have.
    SlowTimeController::SlowTime(0.1f, 1.0f, 5.0f, 1.0f);
    ASSERT_TRUE(LevelManager::Instance->PlayLevel(2));
    ASSERT_TRUE(run.RunUntilSettled());
    EXPECT_FALSE(SlowTimeController::IsActive);
    EXPECT_FLOAT_EQ(run.H().GetTime().TimeScale(), 1.0f);
    // The physics step has to return to its normal length along with the time scale.
    EXPECT_FLOAT_EQ(run.H().GetTime().FixedDeltaTime(), SlowTimeController::PHYSICS_TIME);
}

TEST(SceneLoad, ProgressTextRoundsHalvesToEvenAndBuildIndicesMustNotBothBeNegative) {
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves: they go to the even
    // neighbours 12 and 38, where rounding up would give 13 for the first.
    EXPECT_EQ(SceneLoader::FormatProgressText(0.125f), "Loading... <size=-10>12%</size>");
    EXPECT_EQ(SceneLoader::FormatProgressText(0.375f), "Loading... <size=-10>38%</size>");
    GameRun run;
    ASSERT_TRUE(run.BootToMenu());
    try {
        SceneLoader::Instance->LoadLevel(-1, -1, false);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Both Scenes build index is invalid");
    }
    // The error must come before the loader marks itself busy, or every later request would be
    // refused.
    EXPECT_FALSE(SceneLoader::Instance->IsLoading());
}

}  // namespace
