#pragma once
// Keeps the third-person model with the first-person player: it closes in on the player's pose each frame
// and plays what the first-person arms play (speed, crouch, run).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Dorvane::Characters {
class Player;
}

namespace Dorvane::Characters::Behaviours::Player {

namespace Skin {
class PlayerModelLoader;
}

class MatchFirstPersonMovement : public engine::Component {
    DORVANE_OBJECT(MatchFirstPersonMovement, engine::Component)

public:
    static constexpr float kFollowRate = 10.0f;
    static constexpr float kSpeedDamp = 0.25f;

    static void Reflect(engine::TypeBuilder<MatchFirstPersonMovement>& t);

    engine::Animator* Animator() const;
    bool IsFollowing() const { return _doUpdate; }
    // One follow step (the frame's update calls it with the scaled frame time).
    void Follow(float deltaTime);

    void Start() override;
    void Update() override;

private:
    void Init();

    engine::Ref<Characters::Player> _player;
    engine::Ref<engine::Animator> _playerAnimator;
    engine::Ref<Skin::PlayerModelLoader> _playerModelLoader;
    bool _doUpdate = false;
};

}  // namespace Dorvane::Characters::Behaviours::Player
