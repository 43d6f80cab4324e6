/*
 * Adds the level manager's UI scene to the running world with an additive load, so the scenes
 * already loaded stay. Start checks the manager and the key before launching Load, which reads
 * both without testing them again.
 */
#include "game/player/UILoader.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "game/flow/LevelManager.h"

namespace Dorvane {

void UILoader::Start() {
    const LevelManager* levels = LevelManager::Instance;
    if (!levels || !levels->LevelUIScene.IsSet()) {
        engine::log::Warning("UILoader on \"{}\": the level manager names no LevelUIScene; the mission runs without it",
                             GetObject().Path());
        return;
    }
    StartRoutine(Load());
}

engine::Routine UILoader::Load() {
    // The key is copied into the coroutine, so the error message can still name the scene after
    // the wait.
    const std::string key = LevelManager::Instance->LevelUIScene.key;
    engine::SceneLoadOperation op = engine::Assets(GetWorld()).LoadSceneAsync(key, engine::LoadSceneMode::Additive);
    co_await op;
    if (op.Status() != engine::AsyncStatus::Succeeded) engine::log::Error("UILoader: scene \"{}\" did not load: {}", key, op.Error());
}

}  // namespace Dorvane
