/*
 * Runs a whole game inside a test harness, from saved values to a settled scene. A new run resets
 * the statics, creates the engine and fills its preferences; booting comes after that, and
 * stepping records each scene the loader reports. The statics are shared by the whole process, so
 * a second run created while one is alive would wipe the first one's state.
 */
#include "FlowTestSupport.h"

#include "engine/base/StaticReset.h"
#include "framework/SceneTransition.h"
#include "game/GameModule.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveMigration.h"
#include "game/flow/SceneLoader.h"

namespace flow_test {

using KorvaKit::SceneLoading::SceneTransition;

void RegisterTypes() {
    static const bool once = [] {
        Dorvane::RegisterGameTypes();
        return true;
    }();
    (void)once;
}

// Absent keys are left out, so a restart does not turn them into stored zeros.
std::map<std::string, int> SavedProgress(engine::PreferenceStore& store) {
    std::map<std::string, int> saved;
    for (const char* key : {Dorvane::LevelManager::kTotalLevelCompletedKey, "analytics_last_level", "analytics_last_room",
                            Dorvane::SaveMigration::kVersionKey})
        if (store.HasKey(key)) saved[key] = store.GetInt(key);
    return saved;
}

GameRun::GameRun(const std::map<std::string, int>& saved, SaveOf writer) {
    RegisterTypes();
    engine::ResetAllStatics();
    harness = std::make_unique<engine::testing::Harness>();
    for (const auto& [key, value] : saved) harness->GetEngine().Prefs().SetInt(key, value);
    // An empty save gets no version and so stays a true first start.
    if (writer == SaveOf::ThisGame && !saved.empty() && !saved.count(Dorvane::SaveMigration::kVersionKey))
        harness->GetEngine().Prefs().SetInt(Dorvane::SaveMigration::kVersionKey, Dorvane::SaveMigration::kCurrentVersion);
}

GameRun::~GameRun() {
    // The engine goes first, while the statics its objects may use are still intact.
    harness.reset();
    engine::ResetAllStatics();
}

void GameRun::Boot() { harness->LoadScene("Boot"); }

void GameRun::Watch() {
    // The loader appears some frames into the boot, so this is retried until it can subscribe,
    // once.
    if (watching || !Dorvane::SceneLoader::Instance) return;
    watching = true;
    Dorvane::SceneLoader* loader = Dorvane::SceneLoader::Instance;
    loader->Listen(loader->OnSceneLoaded, [this](const std::string& name) { scenes.push_back(name); });
}

bool GameRun::RunUntilSettled(int maxFrames) {
    return harness->RunUntil(
        [this] {
            // An idle loader before its first load would look settled; the recorded scene rules
            // that out.
            Watch();
            const Dorvane::SceneLoader* loader = Dorvane::SceneLoader::Instance;
            return loader && !loader->IsLoading() && !SceneTransition::IsSceneTransiting && !scenes.empty();
        },
        maxFrames);
}

bool GameRun::BootToMenu() {
    Boot();
    return RunUntilSettled() && scenes.back() == "MainMenu";
}

}  // namespace flow_test
