/*
 * Declares a scene component that keeps a reference to one character and its own set of event
 * listeners, with a callback that receives the character concerned; Character is only
 * forward-declared, so including this header stays light.
 */
#pragma once
// The player's death fails the mission.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/UniqueListeners.h"

namespace Dorvane::Characters {
class Character;
}

namespace Dorvane::Characters::Behaviours::Player {

class PlayerDeathHandler final : public engine::Component {
    DORVANE_OBJECT(PlayerDeathHandler, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<PlayerDeathHandler>&) {}

    void Start() override;
    void OnPlayerDied(Characters::Character& character);

private:
    engine::Ref<Characters::Character> _character;
    engine::UniqueListeners listeners;
};

}  // namespace Dorvane::Characters::Behaviours::Player
