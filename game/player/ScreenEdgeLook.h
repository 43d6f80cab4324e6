#pragma once
// Turns the view while a finger rests still at the left or right edge of the screen, through the
// player's input listener, so the sensitivity and the input block apply to it as to a drag.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Dorvane::Characters::Behaviours::Player {
class PlayerInputListener;
}

namespace Dorvane::Utilities {

class ScreenEdgeLook final : public engine::Component {
    DORVANE_OBJECT(ScreenEdgeLook, engine::Component)

public:
    // Inches of screen from each side edge.
    float m_EdgeCheckLength = 1.0f;
    // Look input per frame while the finger rests there.
    float m_LookSpeed = 5.0f;

    static void Reflect(engine::TypeBuilder<ScreenEdgeLook>& t);

    void Awake() override;
    void Update() override;

private:
    engine::Ref<Characters::Behaviours::Player::PlayerInputListener> _playerInputListener;
};

}  // namespace Dorvane::Utilities
