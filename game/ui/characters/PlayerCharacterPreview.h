#pragma once
// A character as a 3D model in front of the menu (a carousel panel, the upgrade pop-up): the model of the
// skin on show, created on demand under the preview's holder on the interface layer, where a preview
// camera draws it into the texture the panel shows; its name and level; the drag-to-turn control; and a
// locked look (one material on every part, a question mark, no turning) for a character not unlocked.
//
// Skins that come with downloadable content wait for it: a running download shows the model when it
// completes; content never downloaded (or whose download failed) starts its download here, so the
// preview never shows "downloading" with nothing running, and a failure shows the warning until the
// skin is shown again, which retries. Showing another skin while one is loading cancels that load, so
// only the newest model ends up under the holder.
#include "engine/assets/AssetReference.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
class MeshMaterial;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace engine
namespace Dorvane::Characters {
class PlayerData;
class PlayerSkin;
}  // namespace Dorvane::Characters
namespace Dorvane {
class IDownloadJob;
}
class RotateWithMouse;

namespace Dorvane::UI {

class PlayerCharacterPreview : public engine::Component {
    DORVANE_OBJECT(PlayerCharacterPreview, engine::Component)

public:
    static constexpr int kPreviewLayer = 5;
    static constexpr const char* kLevelPrefix = "Level ";

    enum class State { Empty, Downloading, Loading, Shown, Failed };

    engine::Ref<engine::MeshMaterial> m_LockedMat;
    engine::Ref<engine::SceneObject> m_MeshHolder;
    engine::Vec3 m_SpawnPos{0.0f};
    engine::Ref<engine::Image> m_QuestionIcon;
    engine::Ref<engine::Text> m_CharacterNameText;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<engine::ParticleSystem> m_ParticleSystem;
    engine::Ref<RotateWithMouse> m_RotateWithMouse;
    engine::Ref<engine::SceneObject> m_LoadingAnimation;
    engine::Ref<engine::SceneObject> m_FailedWarning;
    engine::Ref<engine::SceneObject> m_DownloadingAnimation;
    // The content label of the downloadable skins.
    engine::AssetReference m_DownloadJobKey;

    void Preview(Characters::PlayerData* playerData);
    void ShowProperSkin();
    void ForceShowSkin(Characters::PlayerSkin* playerSkin);
    void ShowSkin(Characters::PlayerSkin* playerSkin);
    void ResetRotation();
    void Refresh();
    void ShowUpdateEffect();
    void ApplyLockedStateIfNeeded();

    Characters::PlayerData* PlayerData() const { return _playerData.Get(); }
    Characters::PlayerSkin* SkinOnShow() const { return _skin.Get(); }
    engine::SceneObject* Model() const { return _model.Get(); }
    State GetState() const { return _state; }

    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<PlayerCharacterPreview>& t);

private:
    void ReleaseModel();
    void StopListeningToJob();
    void OnSkinDownloadComplete(bool success);
    void ShowFailed();
    void SetRotationEnabled(bool enabled);
    void BeginLoad();
    engine::Routine LoadRoutine(engine::Ref<Characters::PlayerSkin> skin);

    engine::Ref<Characters::PlayerData> _playerData;
    engine::Ref<Characters::PlayerSkin> _skin;
    engine::Ref<engine::SceneObject> _model;
    engine::AsyncOperationHandle<engine::SceneObject> _creation;
    engine::RoutineId _loadRoutine{};
    IDownloadJob* _job = nullptr;
    engine::Subscription _jobCompletion;
    State _state = State::Empty;
};

}  // namespace Dorvane::UI
