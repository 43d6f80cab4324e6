/*
 * Loads the model of the equipped character in a coroutine and reports the outcome through one of
 * two events. Start launches LoadRoutine, which picks a skin with ChooseSkin and awaits Create,
 * then tries the default skin if the first attempt gave no model. Create stores the model and sets
 * the caller's flag only on full success, so the flag alone decides which event follows.
 */
#include "game/player/PlayerModelLoader.h"

#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/player/PlayerModel.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/services/DownloadJobs.h"

namespace Dorvane::Characters::Behaviours::Player::Skin {

void PlayerModelLoader::Reflect(engine::TypeBuilder<PlayerModelLoader>& t) {
    t.Field("m_SkinJobKey", &PlayerModelLoader::m_SkinJobKey).Field("m_MeshHolder", &PlayerModelLoader::m_MeshHolder);
}

bool PlayerModelLoader::IsDownLoaded() const {
    if (!m_SkinJobKey.IsSet()) return true;
    IDownloadJob* job = DownloadJobs::ForLabel(m_SkinJobKey.key);
    return job && job->Status() == DownloadJobStatus::Downloaded;
}

PlayerSkin* PlayerModelLoader::ChooseSkin(PlayerData& character) const {
    // Tested first, so without the downloaded content the equipped skin is not even looked up.
    if (!IsDownLoaded()) return character.DefaultSkin.Get();
    // The equipped skin comes from saved text: one that matches nothing, or names no model, is not used.
    PlayerSkin* equipped = character.CurrenlyEquippedSkin();
    if (equipped && equipped->RefObj.IsSet()) return equipped;
    return character.DefaultSkin.Get();
}

void PlayerModelLoader::Start() { StartRoutine(LoadRoutine()); }

// The result comes back through the pointer, which must stay valid across the suspension;
// LoadRoutine's local does, since it lives in that coroutine's frame while it awaits.
engine::Routine PlayerModelLoader::Create(PlayerSkin* skin, bool* created) {
    *created = false;
    if (!skin || !skin->RefObj.IsSet()) {
        engine::log::Error("PlayerModelLoader: the skin \"{}\" names no model", skin ? skin->Name() : std::string("(none)"));
        co_return;
    }
    engine::SceneObject* holder = m_MeshHolder ? m_MeshHolder.Get() : &GetObject();
    const engine::AsyncOperationHandle<engine::SceneObject> handle = engine::Assets(GetWorld()).InstantiateAsync(skin->RefObj.key, holder);
    co_await handle;
    // The result is read only after success; a failed load and a root without PlayerModel then
    // share the error path below.
    engine::SceneObject* object = handle.Succeeded() ? handle.Result() : nullptr;
    PlayerModel* model = object ? object->GetComponent<PlayerModel>() : nullptr;
    if (!model) {
        engine::log::Error("PlayerModelLoader: the model \"{}\" of skin \"{}\" could not be created: {}", skin->RefObj.key,
                           skin->Name(), object ? "its root has no PlayerModel" : handle.Error());
        // The instance exists but cannot be used, so it is released rather than left under the
        // holder beside the fallback model.
        if (object) engine::Assets(GetWorld()).ReleaseInstance(object);
        co_return;
    }
    currentPlayerModel = model;
    *created = true;
}

engine::Routine PlayerModelLoader::LoadRoutine() {
    // Without a manager or an equipped character the load is skipped, yet the routine still runs
    // on to the failure event.
    PlayerData* character = PlayerManager::Instance ? PlayerManager::Instance->CurrenlyEquippedCharacter() : nullptr;
    bool created = false;
    if (character) {
        PlayerSkin* skin = ChooseSkin(*character);
        co_await Create(skin, &created);
        // When the default skin was already the choice, a retry would only repeat the same
        // attempt. This also covers a missing default, where both pointers are null.
        if (!created && skin != character->DefaultSkin.Get()) {
            engine::log::Warning("PlayerModelLoader: falling back to the default skin of \"{}\"", character->Name());
            co_await Create(character->DefaultSkin.Get(), &created);
        }
    } else {
        engine::log::Error("PlayerModelLoader: no character is equipped");
    }
    // Set before either event, so a listener that asks IsFinished gets true; on success the model
    // was stored earlier still, in Create.
    finished = true;
    if (created)
        OnPlayerModelLoaded.Raise();
    else
        OnPlayerModelFailed.Raise();
}

}  // namespace Dorvane::Characters::Behaviours::Player::Skin
