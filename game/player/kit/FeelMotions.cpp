/*
 * Registers the references that the two motion base classes need, so that they can be filled in as
 * data.
 */
#include "game/player/kit/FeelMotions.h"

namespace Tessaly::Brackwell {

// feelState is left out: it is a bare pointer to a feel state and starts null, unlike the
// registered references.
void CharacterFeelMotion::Reflect(engine::TypeBuilder<CharacterFeelMotion>& t) {
    t.Field("feelManager", &CharacterFeelMotion::feelManager)
        .Field("characterBehaviour", &CharacterFeelMotion::characterBehaviour)
        .Field("inventoryBehaviour", &CharacterFeelMotion::inventoryBehaviour)
        .Field("characterAnimator", &CharacterFeelMotion::characterAnimator);
}

// Takes a movement behaviour where the other base takes the character and its inventory.
void MovementFeelMotion::Reflect(engine::TypeBuilder<MovementFeelMotion>& t) {
    t.Field("feelManager", &MovementFeelMotion::feelManager)
        .Field("movementBehaviour", &MovementFeelMotion::movementBehaviour)
        .Field("characterAnimator", &MovementFeelMotion::characterAnimator);
}

}  // namespace Tessaly::Brackwell
