#pragma once
// The real main menu: the boot scene on a manual clock with saved values, ten missions in two worlds of
// five, until the menu has shown and its slides have settled. The button sound is counted on the mix.
#include "MenuTestSupport.h"

#include "engine/device/RecordingAdsNetwork.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/SceneTransition.h"
#include "game/flow/LevelCollection.h"
#include "game/flow/SaveMigration.h"
#include "game/flow/SceneLoader.h"
#include "game/ui/menu/BottomBarUI.h"
#include "game/ui/menu/LevelProgressionMap.h"
#include "game/ui/menu/LevelSelectionUI.h"
#include "game/ui/menu/MainMenuCameraController.h"
#include "game/ui/menu/MapUI.h"
#include "game/ui/menu/MissionHolder.h"
#include "game/ui/menu/StartContractUI.h"

namespace menu_test {

class MenuScene : public ::testing::Test {
protected:
    MenuScene() {
        RegisterOnce();
        engine::ResetAllStatics();
        h = std::make_unique<engine::testing::Harness>();
    }
    ~MenuScene() override {
        h->GetEngine().Audio().SetRecorder(nullptr);
        h.reset();
        engine::ResetAllStatics();
    }

    // Ten missions in worlds of five (or the sizes given); then the boot scene up to the settled menu.
    bool Boot(const std::map<std::string, int>& saved = {}, const std::map<std::string, std::string>& jobKeys = {},
              std::vector<int> worldSizes = {5, 5}) {
        for (const auto& [key, value] : saved) h->GetEngine().Prefs().SetInt(key, value);
        // Saves of this game carry its save version (without one they would be renumbered as older saves).
        if (!saved.empty() && !saved.count(Dorvane::SaveMigration::kVersionKey))
            h->GetEngine().Prefs().SetInt(Dorvane::SaveMigration::kVersionKey, Dorvane::SaveMigration::kCurrentVersion);
        auto* collection = h->Assets().Get<Dorvane::Controllers::LevelCollection>("LevelCollection");
        std::vector<Dorvane::LevelData> levels = collection->Levels;
        while (levels.size() < 10) {
            Dorvane::LevelData copy = levels[levels.size() % 8];
            copy.Number = static_cast<int>(levels.size()) + 1;
            levels.push_back(copy);
        }
        collection->Levels = levels;
        collection->WorldMaps.resize(worldSizes.size(), collection->WorldMaps.back());
        int start = 0;
        for (std::size_t w = 0; w < worldSizes.size(); ++w) {
            collection->WorldMaps[w].WorldStartsAt = start;
            collection->WorldMaps[w].LevelCount = worldSizes[w];
            start += worldSizes[w];
        }
        collection->Levels.resize(static_cast<std::size_t>(start));
        for (auto& world : collection->WorldMaps)
            if (auto it = jobKeys.find(world.WorldName); it != jobKeys.end()) world.JobKey = it->second;
        h->GetEngine().Audio().SetRecorder(&sounds);
        h->LoadScene("Boot");
        const bool shown = h->RunUntil(
            [] {
                const Dorvane::SceneLoader* loader = Dorvane::SceneLoader::Instance;
                return loader && !loader->IsLoading() && !KorvaKit::SceneLoading::SceneTransition::IsSceneTransiting &&
                       engine::World::Current().FindObjectOfType<Dorvane::LevelSelectionUI>() != nullptr;
            },
            1200);
        h->StepSeconds(0.6);
        return shown;
    }
    template <typename T>
    T& Find() {
        T* found = h->GetWorld().FindObjectOfType<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    Dorvane::LevelSelectionUI& Selection() { return Find<Dorvane::LevelSelectionUI>(); }
    Dorvane::LevelManager& Levels() { return *Dorvane::LevelManager::Instance; }
    int Clicks() const { return sounds.Count("ButtonClick"); }
    std::vector<std::string> DesignEvents(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& event : h->Services().designAnalytics->DesignEvents())
            if (event.eventId.rfind(prefix, 0) == 0) out.push_back(event.eventId);
        return out;
    }
    // The scene a load asked for last, once the loader has started it.
    std::string MissionRequested() {
        const Dorvane::LevelData* level = Levels().GetCurrentLevelData();
        return Dorvane::SceneLoader::Instance && Dorvane::SceneLoader::Instance->IsLoading() && level ? level->PrimarySceneRef.key : "";
    }

    SoundCounter sounds;
    std::unique_ptr<engine::testing::Harness> h;
};

}  // namespace menu_test
