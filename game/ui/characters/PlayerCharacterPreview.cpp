/*
 * Puts one character's 3D model, name and level on show and moves the preview between its
 * downloading, loading, shown and failed states. Preview stores the character, and ShowSkin is the
 * single way in for any model: it tears down the previous skin's work, then either waits for a
 * download job or goes straight to BeginLoad. LoadRoutine creates the model and finishes the
 * state, and the locked look goes on last because it needs the model's renderers. The creation
 * handle and the model reference are what ReleaseModel uses to undo a load at whatever point it
 * has reached.
 */
#include "game/ui/characters/PlayerCharacterPreview.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/AnimHashes.h"
#include "game/player/PlayerModel.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerSkin.h"
#include "game/services/DownloadJobs.h"
#include "game/ui/characters/RotateWithMouse.h"

namespace Dorvane::UI {

namespace {

// An unset reference is skipped, so a preview can be set up without some of its indicators.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void PlayerCharacterPreview::Reflect(engine::TypeBuilder<PlayerCharacterPreview>& t) {
    t.Field("m_LockedMat", &PlayerCharacterPreview::m_LockedMat)
        .Field("m_MeshHolder", &PlayerCharacterPreview::m_MeshHolder)
        .Field("m_SpawnPos", &PlayerCharacterPreview::m_SpawnPos)
        .Field("m_QuestionIcon", &PlayerCharacterPreview::m_QuestionIcon)
        .Field("m_CharacterNameText", &PlayerCharacterPreview::m_CharacterNameText)
        .Field("m_LevelText", &PlayerCharacterPreview::m_LevelText)
        .Field("m_ParticleSystem", &PlayerCharacterPreview::m_ParticleSystem)
        .Field("m_RotateWithMouse", &PlayerCharacterPreview::m_RotateWithMouse)
        .Field("m_LoadingAnimation", &PlayerCharacterPreview::m_LoadingAnimation)
        .Field("m_FailedWarning", &PlayerCharacterPreview::m_FailedWarning)
        .Field("m_DownloadingAnimation", &PlayerCharacterPreview::m_DownloadingAnimation)
        .Field("m_DownloadJobKey", &PlayerCharacterPreview::m_DownloadJobKey);
}

// The character is stored first because the skin, the level and the locked look are all read from
// it later. The question mark and turning start off, and LoadRoutine decides on them once a model
// exists. A null character gives an empty name and no skin, which ends in the failed state.
void PlayerCharacterPreview::Preview(Characters::PlayerData* playerData) {
    _playerData = playerData;
    if (m_CharacterNameText) m_CharacterNameText->SetText(playerData ? playerData->DisplayName : std::string());
    if (m_QuestionIcon) m_QuestionIcon->GetObject().SetActive(false);
    SetRotationEnabled(false);
    ShowProperSkin();
    ResetRotation();
    Refresh();
}

void PlayerCharacterPreview::ShowProperSkin() {
    Characters::PlayerData* character = _playerData.Get();
    ShowSkin(character ? character->CurrenlyEquippedSkin() : nullptr);
}

void PlayerCharacterPreview::ForceShowSkin(Characters::PlayerSkin* playerSkin) { ShowSkin(playerSkin); }

void PlayerCharacterPreview::ResetRotation() {
    if (m_RotateWithMouse) m_RotateWithMouse->TrySnapToDefault(true);
}

// The level shown is the current level plus the lower bound of the range: level 2 with a lower
// bound of 1 reads "Level 3".
void PlayerCharacterPreview::Refresh() {
    Characters::PlayerData* character = _playerData.Get();
    if (!character || !m_LevelText) return;
    m_LevelText->SetText(kLevelPrefix + std::to_string(character->CurrentLevel() + character->LevelMinMax.x));
}

void PlayerCharacterPreview::ShowUpdateEffect() {
    if (m_ParticleSystem) m_ParticleSystem->Play();
}

void PlayerCharacterPreview::SetRotationEnabled(bool enabled) {
    if (m_RotateWithMouse) m_RotateWithMouse->SetEnabled(enabled);
}

void PlayerCharacterPreview::ReleaseModel() {
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    // A creation still under way is cancelled, so a superseded model never appears later.
    if (_creation.IsValid() && !_creation.IsDone()) assets.Release(_creation);
    // A finished creation needs no cancelling, so its handle is simply dropped; the finished model
    // is released through _model below.
    _creation = {};
    if (engine::SceneObject* model = _model.Get()) assets.ReleaseInstance(model);
    _model = nullptr;
}

// The subscription goes along with the job pointer, so a job awaited for an earlier skin cannot
// start a load for the current one.
void PlayerCharacterPreview::StopListeningToJob() {
    _jobCompletion.Reset();
    _job = nullptr;
}

// Everything belonging to the previous skin is stopped before the new one starts: the model or its
// creation, the job subscription, then the waiting routine. Calling it again with the same skin
// therefore works as a full retry.
void PlayerCharacterPreview::ShowSkin(Characters::PlayerSkin* playerSkin) {
    _skin = playerSkin;
    ReleaseModel();
    StopListeningToJob();
    StopRoutine(_loadRoutine);
    if (engine::SceneObject* holder = m_MeshHolder.Get()) {
        // Works on a snapshot because destroying children can change the live list. Children
        // already marked for destruction, as the model released above may be, are skipped.
        const auto children = holder->Children().Snapshot();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (*it && !(*it)->DestroyRequested()) GetWorld().Destroy(**it);
    }
    SetShown(m_FailedWarning, false);
    SetShown(m_DownloadingAnimation, true);
    _state = State::Downloading;
    Characters::PlayerData* character = _playerData.Get();
    // Only a character whose skin label equals this preview's download label waits for a job. With
    // another label, no job for the label, or content already downloaded, control falls through to
    // BeginLoad.
    if (character && character->SkinRefLabel.IsSet() && character->SkinRefLabel.key == m_DownloadJobKey.key) {
        if (IDownloadJob* job = DownloadJobs::ForLabel(m_DownloadJobKey.key)) {
            const DownloadJobStatus status = job->Status();
            if (status != DownloadJobStatus::Downloaded) {
                _job = job;
                // Subscribed before StartDownload is called, so a completion raised during that
                // call is still heard.
                _jobCompletion = job->CompletionEvent().Subscribe([this](bool success) { OnSkinDownloadComplete(success); });
                // Content never fetched, or whose fetch failed, is fetched now: nothing else would.
                if (status == DownloadJobStatus::None || status == DownloadJobStatus::Failed) job->StartDownload();
                return;
            }
        }
    }
    BeginLoad();
}

// Stops listening first, so one completion leads to one load or one warning and a later completion
// of the same job changes nothing here.
void PlayerCharacterPreview::OnSkinDownloadComplete(bool success) {
    StopListeningToJob();
    if (!success) {
        ShowFailed();
        return;
    }
    BeginLoad();
}

void PlayerCharacterPreview::ShowFailed() {
    SetShown(m_DownloadingAnimation, false);
    SetShown(m_LoadingAnimation, false);
    SetShown(m_FailedWarning, true);
    _state = State::Failed;
}

// Any earlier routine is stopped first, so two loads never run side by side for one preview.
void PlayerCharacterPreview::BeginLoad() {
    StopRoutine(_loadRoutine);
    _loadRoutine = StartRoutine(LoadRoutine(_skin));
}

// Shows the loading indicator, creates the model named by the skin's key and waits for it. A
// missing skin, an empty key or a failed creation ends in ShowFailed. The skin is passed by value,
// so the coroutine holds its own reference.
engine::Routine PlayerCharacterPreview::LoadRoutine(engine::Ref<Characters::PlayerSkin> skin) {
    SetShown(m_LoadingAnimation, true);
    SetShown(m_FailedWarning, false);
    SetShown(m_DownloadingAnimation, false);
    _state = State::Loading;
    const std::string key = skin ? skin->RefObj.key : std::string();
    if (key.empty()) {
        engine::log::Error("{}: PlayerCharacterPreview: the skin \"{}\" names no model (RefObj)", GetObject().Path(),
                           skin ? skin->Name() : std::string("(none)"));
        ShowFailed();
        co_return;
    }
    engine::Placement placement;
    placement.parent = m_MeshHolder ? m_MeshHolder.Get() : &GetObject();
    const engine::AsyncOperationHandle<engine::SceneObject> handle = engine::Assets(GetWorld()).InstantiateAsync(key, placement);
    // Kept in the member while the routine waits, so ReleaseModel can cancel this creation;
    // cleared on resuming, when _model takes over.
    _creation = handle;
    co_await handle;
    _creation = {};
    engine::SceneObject* model = handle.Succeeded() ? handle.Result() : nullptr;
    if (!model) {
        engine::log::Error("{}: PlayerCharacterPreview: the model \"{}\" could not be created: {}", GetObject().Path(), key, handle.Error());
        ShowFailed();
        co_return;
    }
    _model = model;
    model->SetLayerRecursively(kPreviewLayer);
    model->GetTransform().SetLocalPosition(m_SpawnPos);
    // Mission models keep their body hidden until the third-person view shows it.
    if (auto* playerModel = model->GetComponent<Characters::Behaviours::Player::Skin::PlayerModel>(); playerModel && playerModel->Mesh)
        playerModel->Mesh->SetActive(true);
    if (auto* animator = model->GetComponent<engine::Animator>()) animator->SetTrigger(Characters::AnimHashes::PreviewIdle);
    // Turning is enabled before the locked look is applied, because that step turns it off again
    // for a locked character. The other order would leave a locked character turnable.
    SetRotationEnabled(true);
    ApplyLockedStateIfNeeded();
    SetShown(m_LoadingAnimation, false);
    _state = State::Shown;
}

// Renderers are looked up at the moment of the call, so this must run after the model is under the
// holder. Without a holder the search starts at this object, the same fallback LoadRoutine uses as
// the model's parent.
void PlayerCharacterPreview::ApplyLockedStateIfNeeded() {
    Characters::PlayerData* character = _playerData.Get();
    if (!character || character->Unlocked()) return;
    if (m_QuestionIcon) m_QuestionIcon->GetObject().SetActive(true);
    SetRotationEnabled(false);
    engine::SceneObject* root = m_MeshHolder ? m_MeshHolder.Get() : &GetObject();
    for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->SetSharedMaterial(m_LockedMat.Get());
}

// The job's callback captures this object, so the subscription has to end before the object goes.
void PlayerCharacterPreview::OnDestroy() {
    StopListeningToJob();
    ReleaseModel();
}

}  // namespace Dorvane::UI
