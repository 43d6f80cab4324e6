/*
 * Replaces the open scenes while a screen transition hides the change. The public load calls turn
 * an index or a name into a started load operation and pass it to LoadScene, which starts the
 * Transit routine and returns a task sharing its done flag. Transit holds activation back, waits
 * for the cover, releases activation and leaves the reveal to the load's completion callback.
 */
#include "framework/SceneLoader.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "framework/SceneTransition.h"

#include <vector>

namespace KorvaKit::SceneLoading {

SceneLoader* SceneLoader::Instance = nullptr;

namespace {
const engine::StaticResetRegistration resetInstance{"KorvaKit.SceneLoader", [] { SceneLoader::Instance = nullptr; }};

// A free routine: the load finishes even when the loader itself goes away with the old scene.
engine::Routine Transit(engine::SceneLoadOperation operation, std::shared_ptr<bool> done) {
    operation.SetAllowSceneActivation(false);
    if (SceneTransition* transition = SceneTransition::Instance) co_await transition->TransitOut();
    operation.SetAllowSceneActivation(true);
    // Looked up again because the instance may have gone away or changed during the wait above.
    if (SceneTransition* transition = SceneTransition::Instance) {
        operation.OnCompletedWhile(transition->Life(), [](const engine::SceneLoadOperation&) {
            // Nobody waits for the reveal.
            if (SceneTransition::Instance) SceneTransition::Instance->TransitIn();
        });
    }
    *done = true;
}
}  // namespace

void SceneLoader::Awake() { Instance = this; }

void SceneLoader::OnDestroy() {
    // A newer loader may already have taken over in Awake; the older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void SceneLoader::CleanUp() { engine::Tweens::KillAll(false); }

SceneLoadTask SceneLoader::LoadScene(engine::SceneLoadOperation asyncOperation) {
    auto done = std::make_shared<bool>(false);
    GetWorld().Routines().Start(nullptr, Transit(std::move(asyncOperation), done));
    return SceneLoadTask(done);
}

SceneLoadTask SceneLoader::LoadSceneAsync(int buildIndex) {
    std::vector<const engine::CatalogEntry*> scenes;
    // Only scene entries are counted: with a texture, scene A and scene B in the catalogue, index
    // 1 means scene B.
    for (const engine::CatalogEntry& entry : engine::Assets(GetWorld()).Catalog().Entries())
        if (entry.kind == engine::ContentKind::Scene) scenes.push_back(&entry);
    // The sign is tested first, since a negative index would turn into a huge unsigned number in
    // the cast.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes.size()) {
        engine::log::Error("SceneLoader: no scene has build index {} (the catalogue lists {})", buildIndex, scenes.size());
        // The flag starts out true, so a routine awaiting the failed load does not wait for ever.
        return SceneLoadTask(std::make_shared<bool>(true));
    }
    return LoadScene(engine::Assets(GetWorld()).LoadSceneAsync(scenes[static_cast<std::size_t>(buildIndex)]->key));
}

SceneLoadTask SceneLoader::LoadSceneAsync(const std::string& sceneName) {
    CleanUp();
    return LoadScene(engine::Assets(GetWorld()).LoadSceneAsync(sceneName));
}

SceneLoadTask SceneLoader::ReloadCurrentScene() {
    engine::Scene* active = GetWorld().ActiveScene();
    return LoadSceneAsync(active ? active->Name() : std::string());
}

}  // namespace KorvaKit::SceneLoading
