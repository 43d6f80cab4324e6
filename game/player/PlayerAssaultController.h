#pragma once
// The room-to-room cycle. Reaching a room, the player walks to its assault spot and turns to its first
// target with input blocked; once both are done free look starts (input back, the yaw held within the
// room's limit). When the room is cleared the limit goes and, a moment later, input is blocked again and
// the player runs along the path to the next room. A room that ends the mission starts no run.
// PlayerMovementInterrupter switches the player between the path run and a walk-and-look to a spot;
// EnableRunningTrigger and JumpTrigger sit on the path.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/UniqueListeners.h"
#include "engine/tween/Tween.h"
#include "game/flow/PlayerLink.h"

#include <functional>

namespace Tessaly::Brackwell {
class CameraLook;
}
namespace Dorvane::Utilities {
class QuaternionClamp;
}
namespace Dorvane::Characters {
class Player;
}

namespace Dorvane::Characters::Behaviours::Player {

class LookAtTarget;
class MoveAlongSpline;
class MoveToTarget;
class PlayerInputListener;

class PlayerMovementInterrupter {
public:
    // Takes the player object's path runner, look and walk, and listens to the walk and the look.
    explicit PlayerMovementInterrupter(engine::SceneObject& player);

    // Switches the path run on or off and sets the walk and look targets; `onComplete` runs once, when
    // both the walk and the look are done.
    void Interrupt(bool toggleMoveAlongSpline, engine::SceneObject* standingPosition, engine::SceneObject* lookAtTarget,
                   bool keepLooking, std::function<void()> onComplete);
    void CheckAndFireOnComplete();
    bool MoveTargetReached() const { return _moveTargetReached; }
    bool LookAtTargetReached() const { return _lookAtTargetReached; }

private:
    engine::Ref<MoveAlongSpline> _moveAlongSpline;
    engine::Ref<LookAtTarget> _lookAtTarget;
    engine::Ref<MoveToTarget> _moveToTarget;
    bool _moveTargetReached = false;
    bool _lookAtTargetReached = false;
    std::function<void()> _onComplete;
    engine::UniqueListeners listeners;
};

class PlayerAssaultController final : public engine::Component, public IPlayerAssaultController {
    DORVANE_OBJECT(PlayerAssaultController, engine::Component)

public:
    // Seconds of scaled time between a room's completion and the run to the next one.
    float m_NextRoomRunDelay = 1.0f;

    static void Reflect(engine::TypeBuilder<PlayerAssaultController>& t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // IPlayerAssaultController
    void GetReadyForAssault(Environment::Room& room, bool takePosition) override;

    // Walk to the spot, look at the target, then free look within `lookAtClamp` (none: no limit).
    void TakePosition(engine::SceneObject* movePosition, engine::SceneObject* lookAtTarget, Utilities::QuaternionClamp* lookAtClamp);
    void StartFreeLook();
    void OnRoomCompleted();
    void BlockInput();
    void StartMoving();

    Environment::Room* CurrentRoom() const { return _currentRoom.Get(); }
    PlayerMovementInterrupter* Interrupter() const { return _playerMovementInterrupter.get(); }
    // The room's yaw limit: the QuaternionClamp on the room's object, else on its standing position.
    static Utilities::QuaternionClamp* RoomClamp(const Environment::Room& room);

private:
    std::unique_ptr<PlayerMovementInterrupter> _playerMovementInterrupter;
    engine::Ref<PlayerInputListener> _playerInputListener;
    engine::Ref<Characters::Player> _player;
    engine::Ref<Environment::Room> _currentRoom;
    engine::Ref<Tessaly::Brackwell::CameraLook> _cameraLook;
    engine::Ref<LookAtTarget> _lookAtTarget;
    engine::Ref<Utilities::QuaternionClamp> _nextClamp;
    engine::UniqueListeners listeners;
    engine::Tween runDelay;
};

// On the path: a player crossing it runs whenever the kit lets him (as if the run button were held), or
// stops running.
class EnableRunningTrigger final : public engine::Component {
    DORVANE_OBJECT(EnableRunningTrigger, engine::Component)

public:
    bool m_EnableRunning = true;
    static void Reflect(engine::TypeBuilder<EnableRunningTrigger>& t) { t.Field("m_EnableRunning", &EnableRunningTrigger::m_EnableRunning); }
    void OnTriggerEnter(engine::Collider& other) override;
};

// On the path: a player crossing it jumps at once, with a slow-motion moment 0.2 s later when asked.
class JumpTrigger final : public engine::Component {
    DORVANE_OBJECT(JumpTrigger, engine::Component)

public:
    static constexpr float kSlowTimeDelay = 0.2f;
    bool m_SlowTime = false;
    static void Reflect(engine::TypeBuilder<JumpTrigger>& t) { t.Field("m_SlowTime", &JumpTrigger::m_SlowTime); }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Tween slowTime;
};

}  // namespace Dorvane::Characters::Behaviours::Player
