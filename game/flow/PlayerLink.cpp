#include "game/flow/PlayerLink.h"

namespace Dorvane::PlayerLink {

engine::SceneObject* FindPlayerObject(const engine::World& world) {
    engine::SceneObject* player = world.FindWithTag("Player");
    return player && player->ActiveInHierarchy() ? player : nullptr;
}

}  // namespace Dorvane::PlayerLink
