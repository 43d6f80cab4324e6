#pragma once
// The root of a player character model: where its visible body, its animator and its weapon hand are, so
// the third-person view can show, animate and arm it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace Dorvane::Characters::Behaviours::Player::Skin {

class PlayerModel : public engine::Component {
    DORVANE_OBJECT(PlayerModel, engine::Component)

public:
    // The visible body, shown and hidden by the third-person view.
    engine::Ref<engine::SceneObject> Mesh;
    engine::Ref<engine::Animator> Animator;
    // The hand bone the weapon holder is placed under.
    engine::Ref<engine::SceneObject> GunHolder;

    static void Reflect(engine::TypeBuilder<PlayerModel>& t);
};

}  // namespace Dorvane::Characters::Behaviours::Player::Skin
