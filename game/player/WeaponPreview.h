#pragma once
// The 3D showcase of one weapon in the armory, the menus and the reward screens: the weapon's template is
// created on a turntable with its saved upgrades and attachments (the same Weapon code as in missions),
// with its name and level texts and a downloading, loading, shown or failed state.
//
// A failed preview is retried by choosing the same weapon again; choosing another weapon while one is
// still being created cancels that creation, so nothing is left behind under the turntable.
#include "engine/assets/AssetReference.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "game/progression/WeaponData.h"

#include <string>

namespace engine {
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace engine

namespace Tessaly::Brackwell {
class Weapon;
}

namespace Dorvane {

class IDownloadJob;
class ItemRotator;

class WeaponPreview : public engine::Component {
    DORVANE_OBJECT(WeaponPreview, engine::Component)

public:
    enum class State { Empty, Downloading, Loading, Shown, Failed };

    // An unused record of a weapon and its preview.
    struct WeaponPreviewSlot {
        engine::Ref<Data::WeaponData> WeaponData;
        engine::Ref<WeaponPreview> Weapon;
    };

    static constexpr int kPreviewLayer = 5;

    engine::Ref<engine::Text> m_WeaponName;
    std::string m_WeaponUpgradeSfx;
    // The turntable the weapon is created under. A camera drawing it into a render texture, shown by a
    // RawImage, puts it in the screen's UI (the weapon goes to the UI layer, kPreviewLayer).
    engine::Ref<ItemRotator> m_PreviewRotator;
    engine::Vec3 m_WeaponRotation{0.0f};
    // The content label of the downloadable weapon models.
    engine::AssetReference m_DownloadJobKey;
    engine::Ref<engine::SceneObject> m_WeaponShopButtons;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<engine::Text> m_MaxLevelText;
    engine::Ref<engine::ParticleSystem> m_UpgradeParticles;
    engine::Ref<engine::SceneObject> m_LoadingAnimation;
    engine::Ref<engine::SceneObject> m_FailedWarning;
    engine::Ref<engine::SceneObject> m_DownloadingAnimation;
    bool m_IgnoreSetRotationAndPosition = false;
    // Shown as soon as the preview starts (screens that always show one weapon); empty: none.
    engine::Ref<Data::WeaponData> m_ShowOnStart;

    engine::Event<WeaponPreview, Data::WeaponData*> SelectionChanged;
    engine::Event<WeaponPreview> WeaponReady;

    static void Reflect(engine::TypeBuilder<WeaponPreview>& t);

    void Preview(Data::WeaponData* weaponData);
    // Re-applies the saved upgrades and attachments and rewrites the level texts.
    void Refresh();
    void RefreshWithTemporaryAttachment(Data::AttachmentData* attachment);
    // Outlines the parts of one attachment kind on the previewed weapon; HideAllOutline removes them.
    void ShowOutline(Data::AttachmentType type);
    void HideAllOutline();
    void ShowUpgradeEffects();

    Data::WeaponData* GetWeaponData() const { return weaponData.Get(); }
    Tessaly::Brackwell::Weapon* GetWeapon() const;
    State GetState() const { return state; }

    void Start() override;
    void OnDestroy() override;

private:
    void SetLevelTexts();
    void StopListeningToJob();
    void ReleaseWeapon();
    void OnDownloadCompleted(bool success);
    void ShowFailed();
    void BeginPreview();
    engine::Routine PreviewRoutine(engine::Ref<Data::WeaponData> weapon);

    engine::Ref<Data::WeaponData> weaponData;
    engine::Ref<engine::SceneObject> weaponObject;
    engine::AsyncOperationHandle<engine::SceneObject> creation;
    engine::RoutineId previewRoutine{};
    IDownloadJob* downloadJob = nullptr;
    engine::Subscription downloadSubscription;
    State state = State::Empty;
};

}  // namespace Dorvane
