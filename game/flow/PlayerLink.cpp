#include "game/flow/PlayerLink.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Dorvane::PlayerLink {

engine::SceneObject* FindPlayerObject(const engine::World& world) {
    // Every bandit asks for the player every frame, and a tag lookup walks the whole world: the last one
    // found answers while it is still there, in this world, active and tagged.
    static engine::Ref<engine::SceneObject> last;
    if (engine::SceneObject* player = last.Get();
        player && &player->GetWorld() == &world && player->ActiveInHierarchy() && player->CompareTag("Player"))
        return player;
    engine::SceneObject* player = world.FindWithTag("Player");
    last.Reset(player && player->ActiveInHierarchy() ? player : nullptr);
    return last.Get();
}

}  // namespace Dorvane::PlayerLink
