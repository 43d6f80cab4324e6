/*
 * Registers the model root's three references with reflection under their member names, in one
 * chained call.
 */
#include "game/player/PlayerModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace Dorvane::Characters::Behaviours::Player::Skin {

void PlayerModel::Reflect(engine::TypeBuilder<PlayerModel>& t) {
    t.Field("Mesh", &PlayerModel::Mesh).Field("Animator", &PlayerModel::Animator).Field("GunHolder", &PlayerModel::GunHolder);
}

}  // namespace Dorvane::Characters::Behaviours::Player::Skin
