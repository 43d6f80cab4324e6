/*
 * Asks the current service locator for the player character on each call, giving null as soon as
 * one link is absent.
 */
#include "game/player/kit/PlayerCharacterLookup.h"

#include "game/player/kit/GameServices.h"

namespace Tessaly::Brackwell {

CharacterBehaviour* GameModePlayerCharacter() {
    ServiceLocator* registry = ServiceLocator::Current();
    auto* gameMode = registry ? registry->TryGet<IGameModeService>() : nullptr;
    return gameMode ? gameMode->GetPlayerCharacter() : nullptr;
}

}  // namespace Tessaly::Brackwell
