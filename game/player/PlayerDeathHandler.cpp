/*
 * Turns the death of the character on the same object into a failed mission: Start subscribes to
 * its OnDead, and the handler reports PlayerDied to the level controller.
 */
#include "game/player/PlayerDeathHandler.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "game/characters/Character.h"
#include "game/flow/LevelController.h"

namespace Dorvane::Characters::Behaviours::Player {

void PlayerDeathHandler::Start() {
    _character.Reset(GetComponent<Characters::Character>());
    if (!_character) {
        engine::log::Error("PlayerDeathHandler on \"{}\": no character beside it; the player's death would not end the mission",
                           GetObject().Path());
        return;
    }
    listeners.Listen(_character->OnDead, [this](Characters::Character& dead) { OnPlayerDied(dead); });
}

void PlayerDeathHandler::OnPlayerDied(Characters::Character&) {
    // Without a level controller the death is passed over here and no failure is reported.
    if (LevelController* level = LevelController::Instance()) level->MissionFailed(LevelController::FailedType::PlayerDied);
}

}  // namespace Dorvane::Characters::Behaviours::Player
