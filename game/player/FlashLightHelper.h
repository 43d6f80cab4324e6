#pragma once
// Marks the player's flashlight object for the scene's lookups.
#include "engine/core/Component.h"

namespace Dorvane {

class FlashLightHelper final : public engine::Component {
    DORVANE_OBJECT(FlashLightHelper, engine::Component)
};

}  // namespace Dorvane
