#pragma once
// The mission-end screens as the missions carry them (the shipped MissionEndScreens template) over a
// mission of the HUD tests' world: the level manager on worlds made in code, the mission's controller
// and objectives, the wallets and the chest schedule from content, counted sounds, and ads through a
// network whose answers the test gives.
#include "../hud/HudTestSupport.h"
#include "tests/game/services/ManualAdsNetwork.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/characters/RuntimeSets.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/RemoteConfigValues.h"
#include "game/progression/SimpleRewardManager.h"
#include "game/services/AdManager.h"
#include "game/services/ButtonPlus.h"
#include "game/services/SelvaneAdAdapter.h"
#include "game/ui/RewardPanel.h"
#include "game/ui/missionend/LevelFailedUI.h"
#include "game/ui/missionend/MissionCompleteUI.h"
#include "game/ui/missionend/MissionReportUI.h"
#include "game/ui/missionend/RewardUI.h"
#include "game/ui/missionend/RouletteUI.h"

#include <memory>
#include <string>

namespace missionend_test {

class MissionEnd : public hud_test::HudWorld {
protected:
    ~MissionEnd() override {
        if (ads) ads->OnDisable();
        Dorvane::Ads::AdManager::Instance = nullptr;
        Dorvane::Ads::AdManager::UnscaledClock = nullptr;
    }

    // Mission `number` of two worlds of five (its level record pays 100 x number), the screens placed.
    void Play(int number, bool tutorial = false) {
        // A second mission of one test replaces the first one's scene.
        for (engine::SceneObject* old : {screens, root, ui})
            if (old) World().DestroyImmediate(*old);
        screens = root = ui = nullptr;
        Mission({5, 5}, number - 1);
        ui = &Make("HUD");
        level->IsTutorialLevel = tutorial;
        wallets = h->Assets().Get<Dorvane::Currencies::CurrencyManager>("CurrencyManager");
        npcs = h->Assets().Get<Dorvane::Characters::NpcRuntimeSet>("NpcRuntimeSet");
        remote = h->Assets().Get<Dorvane::RemoteConfigValues>("RemoteConfigValues");
        schedule = h->Assets().Get<Dorvane::Reward::SimpleRewardManager>("SimpleRewardManager");
        if (remote) remote->EOLMultiplier = 1.0f;
        npcs->TotalEnemyCount = 4;
        npcs->TotalHostageCount = 0;
        Begin();
        screens = h->Assets().Instantiate("MissionEndScreens");
        complete = Find<Dorvane::UI::MissionCompleteUI>();
        roulette = Find<Dorvane::UI::RouletteUI>();
        report = Find<Dorvane::UI::MissionReportUI>();
        failed = Find<Dorvane::UI::LevelFailedUI>();
        chest = Find<Dorvane::UI::RewardUI>();
        h->Step(2);
        // No shot fired, no health lost: the optional rows stay out unless a test gives them progress.
        objectives->AccuracyObjective()->CurrentProgress = 0;
        objectives->AccuracyObjective()->Accuracy = 0;
        objectives->HealthObjective()->CurrentProgress = 0;
    }

    template <typename T>
    T* Find() const {
        return screens ? screens->GetComponentInChildren<T>(true) : nullptr;
    }

    // The ad service over a network the test answers.
    void WithAds() {
        Dorvane::Ads::AdManager::UnscaledClock = [this] { return h->GetTime().UnscaledTime(); };
        ads = std::make_unique<Dorvane::Ads::AdManager>();
        ads->Initialize(std::make_unique<Dorvane::Ads::SelvaneAdAdapter>(&network, "test-key"));
        Dorvane::Ads::AdManager::Instance = ads.get();
    }
    void AdSucceeds() {
        network.Raise("reward");
        network.Raise("close");
        h->Step();
    }
    void AdFails() {
        network.Raise("close");
        h->Step();
    }

    Dorvane::Currencies::Currency& Cash() const { return *wallets->CashCurrency(); }
    Dorvane::Currencies::Currency& Stars() const { return *wallets->StarCurrency(); }
    Dorvane::RewardPanel& CashCounter() const { return *complete->m_RewardPanelCash; }
    Dorvane::RewardPanel& StarCounter() const { return *complete->m_RewardPanelStar; }

    // Wins the mission as the level manager reports it, then lets the sequence run out.
    void Win(double seconds = 8.0) {
        levels->LevelCompleted(Dorvane::Data::WeaponClass::Pistol);
        h->StepSeconds(seconds);
    }
    static void Press(engine::Button& button) { button.Press(); }
    static void Press(Dorvane::Ads::ButtonPlus& button) { button.m_LocalButton->Press(); }

    engine::SceneObject* screens = nullptr;
    Dorvane::UI::MissionCompleteUI* complete = nullptr;
    Dorvane::UI::RouletteUI* roulette = nullptr;
    Dorvane::UI::MissionReportUI* report = nullptr;
    Dorvane::UI::LevelFailedUI* failed = nullptr;
    Dorvane::UI::RewardUI* chest = nullptr;
    Dorvane::Currencies::CurrencyManager* wallets = nullptr;
    Dorvane::Characters::NpcRuntimeSet* npcs = nullptr;
    Dorvane::RemoteConfigValues* remote = nullptr;
    Dorvane::Reward::SimpleRewardManager* schedule = nullptr;
    DorvaneTests::ManualAdsNetwork network;
    std::unique_ptr<Dorvane::Ads::AdManager> ads;
};

}  // namespace missionend_test
