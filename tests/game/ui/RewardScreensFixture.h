#pragma once
// A whole engine on the game's content for the reward screens and offers: the wallets and managers load
// from content, the analytics catalogue reports to the recording services, and ads go through a network
// whose answers the test gives.
#include "engine/assets/AssetSystem.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/UIPanel.h"
#include "game/services/AdManager.h"
#include "game/services/ButtonPlus.h"
#include "game/services/SelvaneAdAdapter.h"
#include "tests/game/services/ManualAdsNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rewards_test {

class RewardScreens : public ::testing::Test {
protected:
    RewardScreens() {
        static const bool registered = [] {
            Dorvane::RegisterGameTypes();
            return true;
        }();
        (void)registered;
        engine::ResetAllStatics();
        h = std::make_unique<engine::testing::Harness>();
        Dorvane::RegisterGameTypes();  // the links it installs were cleared with the statics
    }
    ~RewardScreens() override {
        if (ads) ads->OnDisable();
        h.reset();
        engine::ResetAllStatics();
    }

    template <typename T>
    T& Asset(const std::string& id) {
        T* asset = h->Assets().Get<T>(id);
        if (!asset) throw std::runtime_error("asset " + id + " did not load");
        return *asset;
    }
    engine::PreferenceStore& Store() { return h->GetEngine().Prefs(); }
    // The analytics catalogue, reporting to the recording services.
    void WithAnalytics() { h->Assets().Instantiate("AnalyticsController"); }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> ids;
        for (const auto& event : h->Services().designAnalytics->DesignEvents()) ids.push_back(event.eventId);
        return ids;
    }
    bool Reported(const std::string& id) const {
        for (const std::string& event : DesignEvents())
            if (event == id) return true;
        return false;
    }
    // The ad service over a network the test answers (network.Raise("reward"), "close", "fail").
    Dorvane::Ads::AdManager& WithAds() {
        Dorvane::Ads::AdManager::UnscaledClock = [this] { return h->GetTime().UnscaledTime(); };
        ads = std::make_unique<Dorvane::Ads::AdManager>();
        ads->Initialize(std::make_unique<Dorvane::Ads::SelvaneAdAdapter>(&network, "test-key"));
        Dorvane::Ads::AdManager::Instance = ads.get();
        return *ads;
    }
    void AdSucceeds() {
        network.Raise("reward");
        network.Raise("close");
    }
    void AdFails() { network.Raise("close"); }

    // A panel (inactive until Activate) over a canvas child that holds its content.
    template <typename Panel>
    Panel& MakePanel(const std::string& name) {
        engine::SceneObject& root = h->GetWorld().CreateObject(name);
        root.SetActive(false);
        engine::SceneObject& canvas = h->GetWorld().CreateObject("Canvas", &root);
        auto* panel = root.AddComponent<Panel>();
        panel->m_Canvas = canvas.AddComponent<engine::Canvas>();
        panel->m_Panel = canvas.AddComponent<engine::CanvasGroup>();
        return *panel;
    }
    static engine::SceneObject& Content(KorvaKit::UI::UIPanel& panel) { return panel.m_Canvas->GetObject(); }
    static void Activate(KorvaKit::UI::UIPanel& panel) { panel.GetObject().SetActive(true); }
    Dorvane::Ads::ButtonPlus& MakeButton(engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& holder = h->GetWorld().CreateObject(name + "Holder", &parent);
        engine::SceneObject& object = h->GetWorld().CreateObject(name, &holder);
        auto* button = object.AddComponent<engine::Button>();
        auto* offer = object.AddComponent<Dorvane::Ads::ButtonPlus>();
        offer->m_LocalButton = button;
        return *offer;
    }

    std::unique_ptr<engine::testing::Harness> h;
    DorvaneTests::ManualAdsNetwork network;
    std::unique_ptr<Dorvane::Ads::AdManager> ads;
};

}  // namespace rewards_test
