#pragma once
// The player's cover at an assault spot. On arrival the spot's PlayerCover decides: crouched behind a low
// wall (scoping stands up) or upright at a corner (scoping leans out). Scoping brings the player out of
// cover and stopping brings him back; firing is allowed only AIMING_DURATION after leaving cover, and
// enemy shots and sight cannot reach a player in cover. Without cover, firing readiness follows scoping.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/UniqueListeners.h"

#include <cstdint>

namespace Tessaly::Brackwell {
class CameraLook;
class Character;
class LeaningInput;
class MovementBehaviour;
}  // namespace Tessaly::Brackwell

namespace Dorvane::Environment {
class Room;
}

namespace Dorvane::Characters::Behaviours::Player {

class MoveToTarget;

class PlayerCoverBehaviour final : public engine::Component {
    DORVANE_OBJECT(PlayerCoverBehaviour, engine::Component)

public:
    // Seconds of scaled time between leaving cover and being allowed to fire.
    static constexpr float AIMING_DURATION = 0.2f;
    // How long the aim stays on what the player faced while the body moves in or out of cover.
    static constexpr float kCoverLookDuration = 0.35f;
    static constexpr const char* kSetAimingCompleted = "SetAimingCompleted";

    // Layers of the first aim probe (what can be shot).
    std::uint32_t m_DamageableLayers = 1u;

    // Raised with IsInCover after every cover change.
    engine::Event<PlayerCoverBehaviour, bool> OnCoverChanged;

    static void Reflect(engine::TypeBuilder<PlayerCoverBehaviour>& t);

    void Awake() override;
    void Start() override;

    bool IsInCover() const { return _isInCover; }
    bool AimingCompleted() const { return _aimingCompleted; }
    bool IsCrouchingEnabled() const { return _crouchingEnabled; }
    bool IsLeftLeanEnabled() const { return _leftLeanEnabled; }
    bool IsRightLeanEnabled() const { return _rightLeanEnabled; }

    // ---- cover primitives (each raises OnCoverChanged) ----
    void Crouch(bool value);
    void StopLean();
    void LeanLeft(bool value);
    void LeanRight(bool value);

    void EnableCrouching();
    void EnableLeanLeft();
    void EnableLeanRight();
    // Entering cover withdraws firing at once (and a permission still pending); leaving it grants firing
    // AIMING_DURATION later.
    void SetAsInCover(bool value);
    void SetAimingCompleted(bool value);
    void SetAimingCompleted() { SetAimingCompleted(true); }
    // Holds the aim on the point the player faces for `duration` seconds.
    void StartLookingCurrentTarget(float duration);
    // Leaves whatever cover the spot gave: standing, no lean, free to fire.
    void StopCoverIfApplicable();

    // ---- reactions ----
    void OnRoomReached(Environment::Room& room);
    void OnRoomComplete();
    // A cover change of the room starts: the old spot's cover ends, the new one is taken on arrival.
    void OnCoverBeingChanged();
    // The walk to the room's standing position arrived (MoveToTarget): take the cover of that spot.
    void OnMoveTargetReached();
    void OnScoping(bool value);

private:
    void ListenForArrival();
    void RaiseCoverChanged() { OnCoverChanged.Raise(_isInCover); }
    void SetExtendedScopeNeeded(bool value);

    engine::Ref<Tessaly::Brackwell::Character> _assetCharacter;
    engine::Ref<Tessaly::Brackwell::MovementBehaviour> _movement;
    engine::Ref<MoveToTarget> _moveToTarget;
    bool _crouchingEnabled = false;
    bool _leftLeanEnabled = false;
    bool _rightLeanEnabled = false;
    engine::Ref<Tessaly::Brackwell::LeaningInput> _leaningInput;
    engine::Ref<Tessaly::Brackwell::CameraLook> _cameraLook;
    bool _isInCover = false;
    bool _aimingCompleted = true;
    engine::UniqueListeners listeners;
    engine::UniqueListeners roomListeners;
};

}  // namespace Dorvane::Characters::Behaviours::Player
