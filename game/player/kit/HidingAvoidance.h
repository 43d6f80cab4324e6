#pragma once
// Mirrors the player's cover for the weapon lowering: hiding while the player is in cover.
#include "engine/core/Component.h"

namespace Dorvane::Characters {
class IPlayerTarget;
}

namespace Tessaly::Brackwell {

class HidingAvoidance final : public engine::Component {
    DORVANE_OBJECT(HidingAvoidance, engine::Component)

public:
    bool IsHiding() const { return isHiding; }

    void Awake() override;
    void Update() override;

private:
    // The player's cover: the first component among the parents that tells whether the player is in cover.
    Dorvane::Characters::IPlayerTarget* _playerCoverBehaviour = nullptr;
    engine::Ref<engine::Component> coverComponent;
    bool isHiding = false;
};

}  // namespace Tessaly::Brackwell
