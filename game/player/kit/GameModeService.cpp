/*
 * Looks up the player character on demand and caches it between calls.
 */
#include "engine/core/World.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/GameServices.h"

namespace Tessaly::Brackwell {

CharacterBehaviour* GameModeService::GetPlayerCharacter() {
    // A search that finds nothing leaves the reference empty, so the next call searches again.
    if (!playerCharacter) playerCharacter = world.FindObjectOfType<CharacterBehaviour>();
    return playerCharacter.Get();
}

}  // namespace Tessaly::Brackwell
