#pragma once
// Creates the equipped character's model at the start of a mission: the equipped skin when the skin
// content is on the device, the character's default skin otherwise.
//
// Every outcome ends the load: an equipped skin that matches nothing, has no model or fails to create
// falls back to the default skin, and when that fails too OnPlayerModelFailed is raised instead of
// OnPlayerModelLoaded, so whatever waits on the model (the reveal of the mission) never waits for ever.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "engine/routine/Routine.h"

namespace engine {
class SceneObject;
}

namespace Dorvane::Characters {
class PlayerData;
class PlayerSkin;
}  // namespace Dorvane::Characters

namespace Dorvane::Characters::Behaviours::Player::Skin {

class PlayerModel;

class PlayerModelLoader : public engine::Component {
    DORVANE_OBJECT(PlayerModelLoader, engine::Component)

public:
    // Content label of the downloadable skins; empty when the skins ship with the game.
    engine::AssetReference m_SkinJobKey;
    // Parent of the created model; this object when unset.
    engine::Ref<engine::SceneObject> m_MeshHolder;

    // Raised once, when the model is in. Later subscribers read CurrentPlayerModel.
    engine::Event<PlayerModelLoader> OnPlayerModelLoaded;
    // Raised once when no model could be created, the default skin's included.
    engine::Event<PlayerModelLoader> OnPlayerModelFailed;

    static void Reflect(engine::TypeBuilder<PlayerModelLoader>& t);

    PlayerModel* CurrentPlayerModel() const { return currentPlayerModel.Get(); }
    // The load has ended, with a model or without.
    bool IsFinished() const { return finished; }
    // The skin content is on the device: no download label, or its job reports Downloaded. A label
    // without a job is not downloaded.
    bool IsDownLoaded() const;
    // The skin the load uses for a character: the equipped one when downloaded and usable, else the
    // default skin.
    PlayerSkin* ChooseSkin(PlayerData& character) const;

    void Start() override;

private:
    engine::Routine LoadRoutine();
    engine::Routine Create(PlayerSkin* skin, bool* created);

    engine::Ref<PlayerModel> currentPlayerModel;
    bool finished = false;
};

}  // namespace Dorvane::Characters::Behaviours::Player::Skin
