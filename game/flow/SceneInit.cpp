/*
 * Runs the boot sequence as one routine: it loads and instantiates the persistent objects, then
 * loads the data assets, then opens the main menu. Each step waits for the one before, and a
 * failed load is logged without ending the sequence. The level manager is looked up only at the
 * end, through its static Instance.
 */
#include "game/flow/SceneInit.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/ReportedContentErrors.h"
#include "game/flow/LevelManager.h"

namespace Dorvane {

namespace {

// Unset references are dropped here, so an empty slot in a list does not become a failed load.
std::vector<std::string> Keys(const std::vector<engine::AssetReference>& references) {
    std::vector<std::string> keys;
    for (const engine::AssetReference& reference : references)
        if (reference.IsSet()) keys.push_back(reference.key);
    return keys;
}

// Used only for error messages, so it falls back from the catalog's file to the scene's name, and
// to a fixed text for an object without a scene.
std::string SceneFile(const engine::AssetSystem& assets, const engine::SceneObject& object) {
    const engine::Scene* scene = object.GetScene();
    if (!scene) return "<no scene>";
    const engine::CatalogEntry* entry = assets.Catalog().Find(scene->Name());
    return entry ? entry->file : scene->Name();
}

}  // namespace

void SceneInit::Reflect(engine::TypeBuilder<SceneInit>& t) {
    t.Field("m_ThingsToInstantiate", &SceneInit::m_ThingsToInstantiate);
    t.Field("m_ThingsToLoad", &SceneInit::m_ThingsToLoad);
}

void SceneInit::Start() { StartRoutine(StartUp()); }

engine::Routine SceneInit::StartUp() {
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    engine::World& world = GetWorld();

    const engine::AsyncOperationHandle<engine::AssetGroup> things =
        assets.LoadAsync(Keys(m_ThingsToInstantiate), [assetSystem = &assets, gameWorld = &world](engine::Object& loaded) {
            auto* source = dynamic_cast<engine::ObjectTemplate*>(&loaded);
            // An asset of the wrong type is skipped with an error, and the others in the list are
            // still created.
            if (!source) {
                engine::log::Error("SceneInit: m_ThingsToInstantiate: \"{}\" is not an object template", loaded.GetType().Name());
                return;
            }
            if (engine::SceneObject* instance = assetSystem->Instantiate(*source)) gameWorld->DontDestroyOnLoad(*instance);
        });
    // The data assets are requested only after this whole group has ended, whether it succeeded or
    // not.
    co_await things;
    if (!things.Succeeded()) engine::log::Error("SceneInit: m_ThingsToInstantiate did not load completely: {}", things.Error());

    const engine::AsyncOperationHandle<engine::AssetGroup> data = assets.LoadAsync(Keys(m_ThingsToLoad));
    co_await data;
    if (!data.Succeeded()) engine::log::Error("SceneInit: m_ThingsToLoad did not load completely: {}", data.Error());

    if (LevelManager* levels = LevelManager::Instance) levels->LoadMainMenu();
    else
        engine::ReportContentError(engine::ContentError(SceneFile(assets, GetObject()), GetObject().Path() + "/SceneInit", "m_ThingsToLoad",
                                                        "no LevelManager was loaded; the main menu cannot open"));
    // Also set when the menu could not be requested, so code polling IsDone() does not wait
    // forever.
    done = true;
}

}  // namespace Dorvane
