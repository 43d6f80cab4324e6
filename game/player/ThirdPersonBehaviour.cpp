#include "game/player/ThirdPersonBehaviour.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/SceneLoader.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerModelLoader.h"

namespace Dorvane::Characters::Behaviours::Player {

ThirdPersonBehaviour* ThirdPersonBehaviour::Instance = nullptr;

void ThirdPersonBehaviour::Reflect(engine::TypeBuilder<ThirdPersonBehaviour>& t) {
    t.Field("GunHolder", &ThirdPersonBehaviour::GunHolder);
}

void ThirdPersonBehaviour::Awake() { Instance = this; }

void ThirdPersonBehaviour::OnDestroy() {
    // A rig destroyed before its model arrived must not keep the level covered.
    ReleaseReveal();
    if (Instance == this) Instance = nullptr;
}

void ThirdPersonBehaviour::Start() {
    _playerModelLoader = GetComponent<Skin::PlayerModelLoader>();
    if (!_playerModelLoader) {
        engine::log::Error("ThirdPersonBehaviour: {} has no PlayerModelLoader; the view stays first person", GetObject().Path());
        return;
    }
    if (SceneLoader::Instance) {
        SceneLoader::Instance->IncrementProcessCount();
        holdingReveal = true;
    }
    Skin::PlayerModelLoader& loader = *_playerModelLoader;
    if (loader.IsFinished()) {
        if (loader.CurrentPlayerModel())
            Init();
        else
            OnModelFailed();
        return;
    }
    Listen(loader.OnPlayerModelLoaded, [this] { Init(); });
    Listen(loader.OnPlayerModelFailed, [this] { OnModelFailed(); });
}

void ThirdPersonBehaviour::ReleaseReveal() {
    if (!holdingReveal) return;
    holdingReveal = false;
    if (SceneLoader::Instance) SceneLoader::Instance->DecreaseProcessCount();
}

void ThirdPersonBehaviour::OnModelFailed() {
    ReleaseReveal();
    engine::log::Error("ThirdPersonBehaviour: no player model; the view stays first person");
}

void ThirdPersonBehaviour::Init() {
    ReleaseReveal();
    Skin::PlayerModel* model = _playerModelLoader->CurrentPlayerModel();
    if (!model) return;
    hasModel = true;
    if (engine::SceneObject* mesh = model->Mesh.Get()) _meshStartingPosition = mesh->GetTransform().LocalPosition();
    if (engine::SceneObject* holder = GunHolder.Get(); holder && model->GunHolder) {
        holder->SetParent(model->GunHolder.Get(), false);
        holder->GetTransform().SetLocalPosition(engine::Vec3(0.0f));
        holder->GetTransform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        holder->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    }
}

}  // namespace Dorvane::Characters::Behaviours::Player
