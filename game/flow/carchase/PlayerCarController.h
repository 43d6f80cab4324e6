#pragma once
// The player's car in a car chase: it drives straight ahead at a constant speed with the player riding
// on it. In a bonus mission it raises the player's weapon damage and health a second after the start.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Dorvane::Characters::Behaviours::Player {
class PlayerInputListener;
}

namespace Dorvane::Car_Level {

class PlayerCarController : public engine::Component {
    DORVANE_OBJECT(PlayerCarController, engine::Component)

public:
    static constexpr float kBonusDelay = 1.0f;  // seconds of scaled time
    static constexpr float kBonusHealthFactor = 1.5f;

    float m_Speed = 10.0f;  // units per second

    static void Reflect(engine::TypeBuilder<PlayerCarController>& t);

    void Start() override;
    void Update() override;

    void Move();
    // The bonus mission's boost: the equipped weapon's damage scaled to the level's enemies, and the
    // player's health raised by half.
    void ApplyBonusBoost();

private:
    engine::Ref<Characters::Behaviours::Player::PlayerInputListener> _playerInputListener;
};

}  // namespace Dorvane::Car_Level
