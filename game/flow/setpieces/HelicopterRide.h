#pragma once
// The helicopter ride: the player boards when the mission starts (walks to the standing point, one door
// slides open and the other shuts, turns to a first look target, becomes a passenger), the helicopter
// climbs and turns to the start of its path and then follows the path while the player fights from
// inside. The ride itself never completes or fails the mission; its events are wired by the scene.
#include "engine/anim/AnimationCurve.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/TriggerEventLauncher.h"

#include <string>

namespace engine {
class SplineContainer;
}

namespace Dorvane {

class HelicopterDoor;

// Follows a spline path at Speed world units per second (negative: backwards), stopping at either end
// with that end's event.
class HelicopterMoveAlongPath : public engine::Component {
    DORVANE_OBJECT(HelicopterMoveAlongPath, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_Helicopter;
    engine::Ref<engine::SplineContainer> m_Spline;
    bool m_MatchRotation = false;
    float m_Speed = 5.0f;
    bool m_Follow = false;

    engine::Event<HelicopterMoveAlongPath> RecheadEnd;
    engine::Event<HelicopterMoveAlongPath> ReachedBeginning;

    static void Reflect(engine::TypeBuilder<HelicopterMoveAlongPath>& t);

    void Update() override { Move(); }
    void Move();
    void SetSpeed(float speed) { m_Speed = speed; }
    float Speed() const { return m_Speed; }
    bool Follow() const { return m_Follow; }
    void SetFollow(bool follow) { m_Follow = follow; }
    double CurrentPercentage() const { return _currentPercentage; }
    engine::SplineContainer* Spline() const { return m_Spline.Get(); }
    engine::Transform* HelicopterTransform() const;

private:
    double _currentPercentage = 0.0;
    double _lookaheadPercentage = 0.0;
    double _lastFrameLookAheadPercentage = 0.0;
};

// Flies the helicopter from wherever it is onto another path, then hands over to that path's follower.
class HelicopterChangePath : public engine::Component {
    DORVANE_OBJECT(HelicopterChangePath, engine::Component)

public:
    float m_Speed = 5.0f;  // units per second of the transfer flight
    engine::Ref<HelicopterMoveAlongPath> m_PathFollower;

    static void Reflect(engine::TypeBuilder<HelicopterChangePath>& t);
    void ChangeTo(HelicopterMoveAlongPath* pathFollower);
    bool IsTransferring() const { return transfer.IsActive(); }

private:
    engine::Tween transfer;
};

// Turns the helicopter round (or not) and reverses its path follower.
class HelicopterChangeDirection : public engine::Component {
    DORVANE_OBJECT(HelicopterChangeDirection, engine::Component)

public:
    float m_RotationSpeed = 90.0f;  // degrees per second
    engine::AnimationCurve m_RotationEase;
    engine::Ref<HelicopterMoveAlongPath> m_Path;

    static void Reflect(engine::TypeBuilder<HelicopterChangeDirection>& t);
    void Change(bool rotate);
};

class HelicopterTakeOff : public engine::Component {
    DORVANE_OBJECT(HelicopterTakeOff, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_Target;
    engine::Ref<HelicopterMoveAlongPath> m_Spline;
    float m_TakeOffDuration = 3.0f;
    engine::AnimationCurve m_AltitudeGainEase;
    engine::AnimationCurve m_TakeOffEase;
    engine::AnimationCurve m_RotationEase;
    std::string m_HelicopterSFX;
    engine::Event<HelicopterTakeOff> m_OnTakeOffEnd;

    static void Reflect(engine::TypeBuilder<HelicopterTakeOff>& t);

    void Awake() override;
    void OnDestroy() override;
    void TakeOff();
    bool IsTakingOff() const { return flight.IsActive(); }
    int TakeOffCount() const { return takeOffs; }

private:
    engine::Sequence flight;
    int takeOffs = 0;
};

// The passenger's view turns with the helicopter: after every frame the helicopter's yaw change is added
// to the player's look.
class Helicopter : public engine::Component {
    DORVANE_OBJECT(Helicopter, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<Helicopter>&) {}

    void OnEnable() override;
    void LateUpdate() override;
    // The signed yaw, degrees about world up, from `before` to `after` (0 for a zero-length vector).
    static float SignedYaw(const engine::Vec3& before, const engine::Vec3& after);
    float LastYawDelta() const { return lastDelta; }

private:
    engine::Vec3 _lastForward{0.0f, 0.0f, 1.0f};
    bool primed = false;
    float lastDelta = 0.0f;
};

// A short shake of the camera holder from the scene's first frame; then it settles back.
class HelicopterCameraShake : public engine::Component {
    DORVANE_OBJECT(HelicopterCameraShake, engine::Component)

public:
    float m_ShakeAmount = 0.1f;
    float m_ShakeDuration = 0.5f;
    float m_DampingSpeed = 1.0f;

    static void Reflect(engine::TypeBuilder<HelicopterCameraShake>& t);
    void Start() override;
    void Update() override;
    float ShakeTimer() const { return shakeTimer; }

private:
    engine::Vec3 restPosition{0.0f};
    engine::Quat restRotation{1, 0, 0, 0};
    engine::Vec3 positionVelocity{0.0f};
    float shakeTimer = 0.0f;
};

// The boarding at the mission's start, on the helicopter's root.
class CallPlayerToHelicopter : public engine::Component {
    DORVANE_OBJECT(CallPlayerToHelicopter, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_StandingPoint;
    engine::Ref<engine::SceneObject> m_InitialLookAt;
    engine::Ref<HelicopterDoor> m_Door1;
    engine::Ref<HelicopterDoor> m_Door2;

    // Seconds between the mission's start and door 1 (scaled), and between the look and the take-off (real).
    static constexpr float kDoorDelay = 0.5f;
    static constexpr float kTakeOffDelay = 0.5f;

    static void Reflect(engine::TypeBuilder<CallPlayerToHelicopter>& t);

    void Start() override;
    void OnOnMissionStart();
    void OnTargetReached();
    void ReadyForTakeoff();
    bool IsPassengerAboard() const { return aboard; }

private:
    engine::Subscription missionStarted;
    engine::Subscription targetReached;
    engine::Subscription lookCompleted;
    bool boarding = false;
    bool aboard = false;
};

// Relays of trigger zones on the route to scene reactions.
class RoomEndHelicopterTrigger : public engine::Component {
    DORVANE_OBJECT(RoomEndHelicopterTrigger, engine::Component)

public:
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_TriggerEventLauncher;
    engine::Event<RoomEndHelicopterTrigger> m_TriggerEvent;

    static void Reflect(engine::TypeBuilder<RoomEndHelicopterTrigger>& t);
    void Start() override;
};

}  // namespace Dorvane

namespace Dorvane::Environment {

class HelicopterHoverTrigger : public engine::Component {
    DORVANE_OBJECT(HelicopterHoverTrigger, engine::Component)

public:
    engine::Ref<KorvaKit::Utilities::TriggerEventLauncher> m_TriggerEventLauncher;
    engine::Event<HelicopterHoverTrigger> m_OnReached;
    engine::Event<HelicopterHoverTrigger> m_OnExit;

    static void Reflect(engine::TypeBuilder<HelicopterHoverTrigger>& t);
    void Awake() override;
};

}  // namespace Dorvane::Environment
