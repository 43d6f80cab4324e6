/*
 * Shows one weapon model at a time under a turntable. Preview clears away the earlier choice, then
 * either waits for the download job or goes straight to BeginPreview, which a successful download
 * also reaches. PreviewRoutine creates the instance, dresses and places it, and raises
 * WeaponReady. The state field records how far this has got and decides whether a repeated choice
 * is ignored. Calls that work on the model, such as Refresh and ShowOutline, leave it out while
 * there is none.
 */
#include "game/player/WeaponPreview.h"

#include "engine/app/Engine.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Outline.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "framework/VibrationController.h"
#include "game/player/ItemRotator.h"
#include "game/player/WeaponModelDownload.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/Weapon.h"

namespace Dorvane {

namespace {
// An unset reference is skipped, so a screen can leave out panels it does not have.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void WeaponPreview::Reflect(engine::TypeBuilder<WeaponPreview>& t) {
    t.Field("m_WeaponName", &WeaponPreview::m_WeaponName)
        .Field("m_WeaponUpgradeSfx", &WeaponPreview::m_WeaponUpgradeSfx)
        .Field("m_PreviewRotator", &WeaponPreview::m_PreviewRotator)
        .Field("m_WeaponRotation", &WeaponPreview::m_WeaponRotation)
        .Field("m_DownloadJobKey", &WeaponPreview::m_DownloadJobKey)
        .Field("m_WeaponShopButtons", &WeaponPreview::m_WeaponShopButtons)
        .Field("m_LevelText", &WeaponPreview::m_LevelText)
        .Field("m_MaxLevelText", &WeaponPreview::m_MaxLevelText)
        .Field("m_UpgradeParticles", &WeaponPreview::m_UpgradeParticles)
        .Field("m_LoadingAnimation", &WeaponPreview::m_LoadingAnimation)
        .Field("m_FailedWarning", &WeaponPreview::m_FailedWarning)
        .Field("m_DownloadingAnimation", &WeaponPreview::m_DownloadingAnimation)
        .Field("m_IgnoreSetRotationAndPosition", &WeaponPreview::m_IgnoreSetRotationAndPosition)
        .Field("m_ShowOnStart", &WeaponPreview::m_ShowOnStart);
}

// Null until PreviewRoutine has accepted an instance, and again after ReleaseWeapon, so test the
// result before use.
Tessaly::Brackwell::Weapon* WeaponPreview::GetWeapon() const {
    return weaponObject ? weaponObject->GetComponent<Tessaly::Brackwell::Weapon>() : nullptr;
}

void WeaponPreview::Preview(Data::WeaponData* weapon) {
    // Raised ahead of the repeat check, so listeners also hear of a choice that changes nothing on
    // screen.
    SelectionChanged.Raise(weapon);
    // The same weapon again is shown already, or on its way; only a failed one is tried again.
    if (weapon == weaponData.Get() && state != State::Failed && state != State::Empty) return;

    weaponData = weapon;
    if (m_WeaponName) m_WeaponName->SetText(weapon ? weapon->DisplayName : std::string());
    SetShown(m_DownloadingAnimation, true);
    SetShown(m_FailedWarning, false);
    SetLevelTexts();

    // The old model, listener and routine all go before the early returns below, so a null choice
    // or a failed job cannot leave the previous preview running.
    ReleaseWeapon();
    StopListeningToJob();
    StopRoutine(previewRoutine);
    if (!weapon) {
        SetShown(m_DownloadingAnimation, false);
        state = State::Empty;
        return;
    }

    // Only a weapon whose label equals m_DownloadJobKey waits for the job. With another label, no
    // label, no job found or a job already Downloaded, control falls through to BeginPreview.
    if (weapon->WeaponRefLabel.IsSet() && weapon->WeaponRefLabel.key == m_DownloadJobKey.key) {
        if (IDownloadJob* job = DownloadJobs::ForLabel(m_DownloadJobKey.key)) {
            switch (job->Status()) {
                case DownloadJobStatus::Downloaded: break;
                case DownloadJobStatus::Failed: ShowFailed(); return;
                case DownloadJobStatus::None:
                case DownloadJobStatus::Downloading:
                    // Listening also while nothing has started, so a download started later shows the weapon.
                    downloadJob = job;
                    // The callback captures this, so the subscription must end before the
                    // component does; OnDestroy and each new choice reset it.
                    downloadSubscription = job->CompletionEvent().Subscribe([this](bool success) { OnDownloadCompleted(success); });
                    state = State::Downloading;
                    return;
            }
        }
    }
    BeginPreview();
}

void WeaponPreview::BeginPreview() { previewRoutine = StartRoutine(PreviewRoutine(weaponData)); }

void WeaponPreview::OnDownloadCompleted(bool success) {
    // Listening ends before the result is handled, so a later completion of the same job cannot
    // start a second preview.
    StopListeningToJob();
    if (!success) {
        ShowFailed();
        return;
    }
    BeginPreview();
}

void WeaponPreview::ShowFailed() {
    SetShown(m_DownloadingAnimation, false);
    SetShown(m_LoadingAnimation, false);
    SetShown(m_FailedWarning, true);
    // Failed is the state that lets Preview accept the same weapon again.
    state = State::Failed;
}

void WeaponPreview::StopListeningToJob() {
    downloadSubscription.Reset();
    downloadJob = nullptr;
}

void WeaponPreview::ReleaseWeapon() {
    engine::AssetSystem& assets = engine::Assets(GetWorld());
    // A creation still under way is cancelled, so a superseded weapon never appears later.
    if (creation.IsValid() && !creation.IsDone()) assets.Release(creation);
    creation = {};
    // A finished model is released as an instance, not through its creation handle. Clearing the
    // reference afterwards makes GetWeapon return null and the outline calls do nothing.
    if (engine::SceneObject* object = weaponObject.Get()) assets.ReleaseInstance(object);
    weaponObject = nullptr;
}

engine::Routine WeaponPreview::PreviewRoutine(engine::Ref<Data::WeaponData> weapon) {
    SetShown(m_WeaponShopButtons, false);
    SetShown(m_FailedWarning, false);
    SetShown(m_DownloadingAnimation, false);
    SetShown(m_LoadingAnimation, true);
    state = State::Loading;

    engine::Placement placement;
    placement.parent = m_PreviewRotator ? &m_PreviewRotator->GetObject() : &GetObject();
    const engine::AsyncOperationHandle<engine::SceneObject> handle =
        engine::Assets(GetWorld()).InstantiateAsync(weapon ? weapon->WeaponRef.key : std::string(), placement);
    // Stored before the wait so that ReleaseWeapon can cancel the creation, and cleared after it
    // because the handle is then no longer pending.
    creation = handle;
    co_await handle;
    creation = {};

    engine::SceneObject* object = handle.Succeeded() ? handle.Result() : nullptr;
    auto* component = object ? object->GetComponent<Tessaly::Brackwell::Weapon>() : nullptr;
    if (!weapon || !object || !component) {
        engine::log::Error("WeaponPreview: the weapon \"{}\" could not be shown: {}", weapon ? weapon->WeaponRef.key : "",
                           object ? "its template has no Weapon" : handle.Error());
        // An instance without a Weapon component was still created. weaponObject is not set yet,
        // so ReleaseWeapon would not find it and it has to be released here.
        if (object) engine::Assets(GetWorld()).ReleaseInstance(object);
        ShowFailed();
        co_return;
    }
    weaponObject = object;
    component->ApplyUpgrades();
    object->SetLayerRecursively(kPreviewLayer);
    if (!m_IgnoreSetRotationAndPosition) {
        object->GetTransform().SetLocalEulerAngles(m_WeaponRotation);
        object->GetTransform().SetLocalPosition(weapon->PreviewOffset);
        if (m_PreviewRotator) m_PreviewRotator->Reset();
    }
    // Set outside the check above: m_IgnoreSetRotationAndPosition keeps the template's rotation
    // and position, but not its scale.
    object->GetTransform().SetLocalScale(weapon->PreviewScale);
    SetShown(m_LoadingAnimation, false);
    SetShown(m_WeaponShopButtons, true);
    state = State::Shown;
    // Raised last, so a listener finds the state Shown and the model available from GetWeapon.
    WeaponReady.Raise();
}

void WeaponPreview::SetLevelTexts() {
    Data::WeaponData* weapon = weaponData.Get();
    // Without a weapon both texts keep what they last showed.
    if (!weapon) return;
    // The current level is an offset from LevelMinMax.x. With CurrentLevel 2 and LevelMinMax (1,
    // 10) the texts read "Level 3" and "MAX LEVEL 10".
    if (m_LevelText) m_LevelText->SetText("Level " + std::to_string(weapon->CurrentLevel() + weapon->LevelMinMax.x));
    if (m_MaxLevelText) m_MaxLevelText->SetText("MAX LEVEL " + std::to_string(weapon->LevelMinMax.y));
}

void WeaponPreview::Refresh() {
    if (Tessaly::Brackwell::Weapon* weapon = GetWeapon()) weapon->ApplyUpgrades();
    SetLevelTexts();
}

void WeaponPreview::RefreshWithTemporaryAttachment(Data::AttachmentData* attachment) {
    if (Tessaly::Brackwell::Weapon* weapon = GetWeapon()) weapon->SetTemporaryAttachment(attachment);
}

// Adds to the outlines already on: a call for a second kind leaves the first one lit until
// HideAllOutline.
void WeaponPreview::ShowOutline(Data::AttachmentType type) {
    if (!weaponObject) return;
    for (auto* part : weaponObject->GetComponentsInChildren<Tessaly::Brackwell::AttachmentPartBehaviour>()) {
        const Data::AttachmentData* data = part->GetAttachmentData();
        if (!data || data->Type != type) continue;
        // HideAllOutline disables the component without removing it, so outlining the part again
        // reuses the same one.
        part->GetObject().GetOrAddComponent<engine::Outline>()->SetEnabled(true);
    }
}

void WeaponPreview::HideAllOutline() {
    if (!weaponObject) return;
    for (auto* outline : weaponObject->GetComponentsInChildren<engine::Outline>(true)) outline->SetEnabled(false);
}

void WeaponPreview::ShowUpgradeEffects() {
    KorvaKit::Utilities::VibrationController::PlayMediumTrigger();
    if (!m_WeaponUpgradeSfx.empty())
        if (engine::Engine* current = engine::Engine::Current()) current->Audio().Play(m_WeaponUpgradeSfx, 1.0f);
    if (m_PreviewRotator) m_PreviewRotator->Boost();
    if (m_UpgradeParticles) m_UpgradeParticles->Play();
}

void WeaponPreview::Start() {
    if (m_ShowOnStart) Preview(m_ShowOnStart.Get());
}

// Resetting the subscription keeps the job from calling a destroyed component; the release also
// cancels a creation still under way.
void WeaponPreview::OnDestroy() {
    StopListeningToJob();
    ReleaseWeapon();
}

}  // namespace Dorvane
