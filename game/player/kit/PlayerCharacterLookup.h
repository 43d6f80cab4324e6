#pragma once
// The player character as the game-mode service hands it out (none without the service or a character).
namespace Tessaly::Brackwell {

class CharacterBehaviour;

CharacterBehaviour* GameModePlayerCharacter();

}  // namespace Tessaly::Brackwell
