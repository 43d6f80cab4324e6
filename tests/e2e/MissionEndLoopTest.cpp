// The whole game loop, played headless on the shipped content: boot, the main menu's Play, the mission
// played out by the bot, then the mission-end screens with their buttons tapped through the interface's pointer
// events (a touch at the button's place on a phone-shaped screen), back to the main menu. The won
// loops go through the report, the roulette and the chest; the lost ones through Retry, Skip and Revive.
// Last, an app killed (SIGKILL) while the roulette's advertisement runs keeps the mission's payout.
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/RecordingAdsNetwork.h"
#include "engine/device/Services.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "framework/SceneTransition.h"
#include "game/GameModule.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveMigration.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/scripted/KillAllScript.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/RewardPanel.h"
#include "game/ui/missionend/LevelFailedUI.h"
#include "game/ui/missionend/MissionCompleteUI.h"
#include "game/ui/missionend/RewardUI.h"
#include "game/ui/missionend/RouletteUI.h"

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Dorvane::LevelManager;
using Dorvane::UI::LevelFailedUI;
using Dorvane::UI::MissionCompleteUI;
using Dorvane::UI::RewardUI;
using engine::SceneObject;

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;

class GameLoop {
public:
    explicit GameLoop(int completed = 0, engine::EngineConfig* disk = nullptr) {
        game = Dorvane::MakeGameModule();
        game->RegisterTypes();
        if (disk) {
            ownEngine = std::make_unique<engine::Engine>(*disk);
        } else {
            harness = std::make_unique<engine::testing::Harness>();
        }
        // A save of this game's numbering (the tutorial is level 1), so it is not renumbered at start.
        if (completed > 0) {
            engine::PlayerPrefs::SetInt(LevelManager::kTotalLevelCompletedKey, completed);
            engine::PlayerPrefs::SetInt(Dorvane::SaveMigration::kVersionKey, Dorvane::SaveMigration::kCurrentVersion);
        }
        engine::RunOptions options;
        options.headless = true;
        game->Install(Engine(), options);
        Engine().Assets().LoadScene(game->BootScene());
        touches = std::make_shared<engine::ScriptedInputSource>();
        engine::InputSystem::Of(World())->AddSource(touches);
        engine::InputSystem::Of(World())->SetScreen(kScreenWidth, kScreenHeight);
    }

    engine::Engine& Engine() { return harness ? harness->GetEngine() : *ownEngine; }
    engine::World& World() { return Engine().GetWorld(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine().Frame(1.0 / 60.0);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool SceneLoaded(const std::string& name) {
        for (const std::string& scene : Engine().Assets().LoadedSceneNames())
            if (scene == name) return true;
        return false;
    }
    bool Settled() { return !KorvaKit::SceneLoading::SceneTransition::IsSceneTransiting; }

    // A finger on the button's middle, as a player taps it.
    void Tap(engine::Button& button) {
        const engine::Vec3 place = button.GetTransform().Position();
        touches->Tap(World().GetTime().FrameCount() + 1, {place.x, place.y});
        Step(3);
    }
    void Tap(Dorvane::Ads::ButtonPlus& button) { Tap(*button.m_LocalButton); }
    void TapScreen(engine::Vec2 at) {
        touches->Tap(World().GetTime().FrameCount() + 1, at);
        Step(3);
    }
    static bool Pressable(const engine::Component* component) {
        return component && component->GetObject().ActiveInHierarchy() && component->GetTransform().LocalScale().x > 0.99f;
    }

    template <typename T>
    T* Find() {
        return World().FindObjectOfType<T>();
    }
    engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* button : World().FindObjectsOfType<engine::Button>())
            if (button->GetObject().Name() == name) return button;
        return nullptr;
    }

    // The main menu up, its Play pressed, the mission shown.
    void PlayFromTheMenu() {
        ASSERT_TRUE(RunUntil([&] { return SceneLoaded("MainMenu") && Settled() && ButtonNamed("Start Button") &&
                                          Pressable(ButtonNamed("Start Button")); }, 30.0))
            << "the main menu with its Play";
        Step(30);
        Tap(*ButtonNamed("Start Button"));
        ASSERT_TRUE(RunUntil([&] { return Dorvane::LevelController::Instance() && Settled() && Find<MissionCompleteUI>(); }, 60.0))
            << "the mission scene";
        mission = LevelManager::Instance->CurrentLevelNumber();
    }
    // The bot plays the mission's own player through its controls, as the headless runs do.
    void WinTheMission() {
        SceneObject& holder = World().CreateObject("KillAllScript", nullptr, &World().PersistentScene());
        auto* script = holder.AddComponent<Dorvane::Scripted::KillAllScript>();
        script->m_Seed = 3;
        ASSERT_TRUE(RunUntil([&] { return script->Finished(); }, 240.0));
        ASSERT_EQ(script->GetResult(), Dorvane::Scripted::KillAllScript::Result::Completed);
        World().Destroy(holder);
    }
    void BackInTheMenu() {
        ASSERT_TRUE(RunUntil([&] { return SceneLoaded("MainMenu") && Settled() && !Dorvane::LevelController::Instance(); }, 60.0))
            << "the chain ends in the main menu";
    }
    int Cash() { return Dorvane::Currencies::CurrencyManager::Instance->CashCurrency()->CurrencyInAccount; }
    engine::device::RecordingAdsNetwork& Ads() { return *Engine().Recording()->ads; }

    std::unique_ptr<engine::GameModule> game;
    std::unique_ptr<engine::testing::Harness> harness;
    std::unique_ptr<engine::Engine> ownEngine;
    std::shared_ptr<engine::ScriptedInputSource> touches;
    int mission = 0;
};

// The tutorial (level 1) ends with Next, not the roulette: these loops start past it.
TEST(MissionEndLoop, AWinThroughTheReportAndRouletteDeclinedBackToTheMenu) {
    GameLoop loop(1);
    loop.PlayFromTheMenu();
    const int cashBefore = loop.Cash();
    loop.WinTheMission();
    // The screens go with the mission scene: they are held by references that read empty then.
    engine::Ref<MissionCompleteUI> complete(loop.Find<MissionCompleteUI>());
    ASSERT_TRUE(complete);
    engine::Ref<Dorvane::UI::RouletteUI> roulette = complete->m_RouletteUI;
    ASSERT_TRUE(loop.RunUntil([&] { return GameLoop::Pressable(roulette->m_NoThanksButton.Get()); }, 20.0)) << "the roulette's No thanks";
    const int payout = complete->m_RewardPanelCash->TotalReward();
    EXPECT_GT(payout, 0);
    EXPECT_EQ(loop.Cash(), cashBefore + payout) << "the payout is in the wallet at the win";
    loop.Tap(*roulette->m_NoThanksButton);
    EXPECT_TRUE(complete->InputBlocked()) << "the tap reached the button";
    // The first mission's chest holds nothing yet (every catalogue entry starts later): the chest screen
    // hands straight on to the main menu.
    loop.BackInTheMenu();
    EXPECT_EQ(loop.Cash(), cashBefore + payout) << "declined: nothing more, nothing twice";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelManager::kTotalLevelCompletedKey), loop.mission);
}

TEST(MissionEndLoop, AWinThroughTheRouletteAndAnOpenedChest) {
    GameLoop loop(2);
    loop.PlayFromTheMenu();
    ASSERT_EQ(loop.mission, 3) << "the third mission completes the first chest";
    const int cashBefore = loop.Cash();
    loop.WinTheMission();
    engine::Ref<MissionCompleteUI> complete(loop.Find<MissionCompleteUI>());
    ASSERT_TRUE(complete);
    engine::Ref<Dorvane::UI::RouletteUI> roulette = complete->m_RouletteUI;
    ASSERT_TRUE(loop.RunUntil([&] { return roulette->Needle().IsActive(); }, 20.0));
    const int payout = complete->m_RewardPanelCash->TotalReward();
    loop.Tap(*roulette->m_ShowButtonPlus);  // the rewarded advertisement is watched to its end
    ASSERT_TRUE(complete->m_RewardPanelCash->IsMultiplied());
    const int multiplied = complete->m_RewardPanelCash->TotalReward();
    EXPECT_GT(multiplied, payout);
    engine::Ref<RewardUI> chest = complete->m_NormalReward;
    ASSERT_TRUE(loop.RunUntil([&] { return chest && GameLoop::Pressable(chest->m_ClaimButton.Get()); }, 15.0)) << "the full bar offers the chest";
    EXPECT_EQ(loop.Cash(), cashBefore + multiplied) << "base at the win, the roulette's extra at the collection";
    // The rewarded advertisement may still be loading after the roulette's: a failed one leaves the offer,
    // and the player taps again.
    for (int attempt = 0; attempt < 12 && chest && !chest->WaitsForTap(); ++attempt) {
        if (!chest->InputBlocked()) loop.Tap(*chest->m_ClaimButton);
        loop.RunUntil([&] { return chest && chest->WaitsForTap(); }, 2.0);
    }
    ASSERT_TRUE(chest && chest->WaitsForTap()) << "the first card";
    const int afterChest = loop.Cash();
    EXPECT_GT(afterChest, cashBefore + multiplied) << "the chest's cash is granted at the claim";
    if (chest->Items().size() > 1) {
        loop.TapScreen({kScreenWidth * 0.5f, kScreenHeight * 0.45f});  // the next card
        EXPECT_EQ(chest->CurrentRewardIndex(), 2);
    }
    // Skip, once it has popped up, lays the rest out on the grid; a chest whose cards ran out shows the grid
    // itself. Whichever comes first depends on the chest's draw, so the player taps Skip while it is there.
    auto continueShown = [&] { return chest && GameLoop::Pressable(chest->m_ContinueButton.Get()); };
    for (int wait = 0; wait < 100 && chest && !continueShown(); ++wait) {
        if (GameLoop::Pressable(chest->m_SkipButton.Get())) loop.Tap(*chest->m_SkipButton);
        loop.RunUntil(continueShown, 0.1);
    }
    ASSERT_TRUE(continueShown()) << "Continue on the grid";
    loop.Tap(*chest->m_ContinueButton);
    loop.BackInTheMenu();
    EXPECT_EQ(loop.Cash(), afterChest) << "the grant effects only show what was granted";
}

class LostMission : public ::testing::Test {
protected:
    void Lose(GameLoop& loop) {
        loop.PlayFromTheMenu();
        loop.Step(60);
        Dorvane::LevelController::Instance()->MissionFailed(Dorvane::LevelController::FailedType::PlayerDied);
        failed.Reset(loop.Find<LevelFailedUI>());
        ASSERT_TRUE(failed);
        ASSERT_TRUE(loop.RunUntil([&] { return GameLoop::Pressable(failed->m_SkipButton.Get()); }, 10.0)) << "the failed screen";
    }
    engine::Ref<LevelFailedUI> failed;
};

TEST_F(LostMission, RetryGoesBackToTheMenu) {
    GameLoop loop;
    Lose(loop);
    loop.Tap(*failed->m_RetryButton);
    loop.BackInTheMenu();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelManager::kTotalLevelCompletedKey), 0) << "a lost mission saves no progress";
}

TEST_F(LostMission, SkipCountsTheMissionAndGoesBackToTheMenu) {
    GameLoop loop;
    Lose(loop);
    const int mission = loop.mission;
    loop.Tap(*failed->m_SkipButton);
    loop.BackInTheMenu();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelManager::kTotalLevelCompletedKey), mission);
    EXPECT_EQ(LevelManager::Instance->CurrentLevelNumber(), mission + 1);
}

TEST_F(LostMission, ReviveResumesTheMissionWhichIsThenWon) {
    GameLoop loop(1);
    Lose(loop);
    loop.Tap(*failed->m_ReviveButton);
    ASSERT_FALSE(Dorvane::LevelController::Instance()->IsMissionFailed()) << "revived";
    loop.Step(30);
    EXPECT_FALSE(failed->IsVisible());
    loop.WinTheMission();
    engine::Ref<MissionCompleteUI> complete(loop.Find<MissionCompleteUI>());
    ASSERT_TRUE(complete);
    ASSERT_TRUE(loop.RunUntil([&] { return GameLoop::Pressable(complete->m_RouletteUI->m_NoThanksButton.Get()); }, 20.0));
    loop.Tap(*complete->m_RouletteUI->m_NoThanksButton);
    loop.BackInTheMenu();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelManager::kTotalLevelCompletedKey), loop.mission);
}

// The child plays a mission to the roulette, taps Claim with an advertisement that never ends, says
// so, and waits to be killed.
[[noreturn]] void PlayToTheRouletteAdAndWait(const std::filesystem::path& dataDir, const std::filesystem::path& marker) {
    engine::EngineConfig config;
    config.contentDir = engine::testing::Harness::ProjectContent();
    config.dataDir = dataDir;
    config.recordingServices = true;
    config.seed = 5;
    GameLoop loop(1, &config);
    loop.Ads().SetShowSeconds(1e9);
    loop.PlayFromTheMenu();
    const int cashBefore = loop.Cash();
    loop.WinTheMission();
    engine::Ref<MissionCompleteUI> complete(loop.Find<MissionCompleteUI>());
    Dorvane::UI::RouletteUI* roulette = complete ? complete->m_RouletteUI.Get() : nullptr;
    if (!roulette || !loop.RunUntil([&] { return roulette->Needle().IsActive(); }, 20.0)) std::_Exit(3);
    loop.Tap(*roulette->m_ShowButtonPlus);
    if (!roulette->InputBlocked()) std::_Exit(4);
    loop.Step(10);
    std::ofstream(marker) << cashBefore << " " << complete->m_RewardPanelCash->TotalReward() << " " << loop.mission << "\n";
    for (;;) {
        loop.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(MissionEndLoop, AnAppKilledDuringTheRoulettesAdvertisementKeepsThePayout) {
    const auto dir = std::filesystem::temp_directory_path() / ("dorvane-kill9-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    const auto marker = dir / "at-the-ad";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) PlayToTheRouletteAdAndWait(dir / "data", marker);

    bool reached = false;
    for (int i = 0; i < 2400 && !reached; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) FAIL() << "the game ended before the advertisement (status " << status << ")";
        reached = std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0;
        if (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(reached) << "the game never reached the roulette's advertisement";
    int cashBefore = 0, payout = 0, mission = 0;
    std::ifstream(marker) >> cashBefore >> payout >> mission;
    ASSERT_GT(payout, 0);

    engine::EngineConfig config;
    config.contentDir = engine::testing::Harness::ProjectContent();
    config.dataDir = dir / "data";
    config.recordingServices = true;
    GameLoop again(0, &config);
    ASSERT_TRUE(again.RunUntil([] { return Dorvane::Currencies::CurrencyManager::Instance && LevelManager::Instance; }, 20.0));
    EXPECT_EQ(again.Cash(), cashBefore + payout) << "the mission's payout survived the kill";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LevelManager::kTotalLevelCompletedKey), mission) << "with the mission it paid for";
    again.ownEngine.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
