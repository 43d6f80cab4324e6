#pragma once
// Marks the player's field-of-view camera object for the scene's lookups.
#include "engine/core/Component.h"

namespace Dorvane {

class PlayerFOV final : public engine::Component {
    DORVANE_OBJECT(PlayerFOV, engine::Component)
};

}  // namespace Dorvane
