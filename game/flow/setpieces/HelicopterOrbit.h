#pragma once
// The helicopter orbit: the mission starts with the player inside a helicopter that circles a tall
// building, carrying the player from one room's firing position to the next on a circle about the
// building's axis while climbing or sinking to the room's height, always facing the building. Each
// cleared room sends it on; a stop zone inside a room halts the circling once the helicopter reaches it.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine
namespace Dorvane::Environment {
class Room;
}
namespace Dorvane::Utilities {
class QuaternionClamp;
}

namespace Dorvane {

// One sliding door leaf of a helicopter; the closed leaf sits at local x = 0 and z = 0.
class HelicopterDoor : public engine::Component {
    DORVANE_OBJECT(HelicopterDoor, engine::Component)

public:
    float m_XDisplacement = 0.0f;
    float m_ZDisplacement = 0.0f;
    float m_XDuration = 0.5f;
    float m_ZDuration = 0.5f;
    engine::Ease m_XEase = engine::Ease::OutQuad;
    engine::Ease m_ZEase = engine::Ease::OutQuad;
    float m_XDelay = 0.0f;
    float m_ZDelay = 0.0f;

    static void Reflect(engine::TypeBuilder<HelicopterDoor>& t);

    engine::Sequence Open();
    engine::Sequence Close();

private:
    engine::Sequence running;
};

class HellCopterMovement : public engine::Component {
    DORVANE_OBJECT(HellCopterMovement, engine::Component)

public:
    engine::Vec2 m_AngleSpeed{10.0f, 20.0f};  // degrees per second: x at the room, y on the way
    std::vector<engine::Ref<engine::MeshRenderer>> m_HelicopterMeshList;
    std::vector<engine::Ref<Environment::Room>> m_Rooms;
    float m_LookAtSpeed = 5.0f;
    engine::Ref<engine::SceneObject> m_BuildingCenter;
    engine::Vec2 m_DisplacementSpeed{1.0f, 2.0f};  // per second: x at the room, y on the way
    float m_TargetHeight = 0.0f;
    float m_SpiralRadius = 10.0f;

    // Closer than this to the room's standing position counts as arrived.
    static constexpr float kArrivalDistance = 0.5f;

    static void Reflect(engine::TypeBuilder<HellCopterMovement>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    void MoveToNextRoom();
    void OnHelicopterReachedAtDesiredPosition();
    void FixStartAngle();
    // Fills m_Rooms with every room of the scene.
    void GetRooms();

    int RoomIndex() const { return _roomIndex; }
    bool HasReachedDesiredLevel() const { return _hasReachedDesiredLevel; }
    float Angle() const { return _angle; }
    float CirclingSpeed() const { return m_AngleSpeed.x; }
    void HaltCircling() { m_AngleSpeed.x = 0.0f; }

private:
    Environment::Room* CurrentRoom() const;
    void HideMeshesForKillCamera();

    float _angle = 1.0f;
    engine::Vec3 _startPos{0.0f};
    int _roomIndex = -1;
    engine::Ref<engine::SceneObject> _initialLookAt;
    bool _hasReachedDesiredLevel = false;
    float _savedAngleSpeed = 0.0f;
    bool meshesHidden = false;
};

// A trigger zone that halts the orbit's circling when the helicopter enters it; inside a room it is
// live only between that room's reach and its completion.
class HellCopterMovementStopper : public engine::Component {
    DORVANE_OBJECT(HellCopterMovementStopper, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<HellCopterMovementStopper>&) {}

    void Start() override;
    void OnRoomReached();
    void OnRoomComplete();
    void OnTriggerWithHelicopter(engine::SceneObject& trigger, engine::Collider& other);
};

// A stand-alone spiral mover: circles a centre while closing on a height above it, then reports.
class SpiralMovement : public engine::Component {
    DORVANE_OBJECT(SpiralMovement, engine::Component)

public:
    float m_TargetHeight = 0.0f;  // above the centre
    engine::Ref<engine::SceneObject> m_BuildingCenter;
    float m_SpiralRadius = 5.0f;
    float m_SpiralSpeed = 1.0f;  // radians per second
    float m_TransitionSpeed = 1.0f;
    engine::Event<SpiralMovement> OnDestinationReached;

    static constexpr float kArrivalTolerance = 0.01f;

    static void Reflect(engine::TypeBuilder<SpiralMovement>& t);
    void Update() override;

private:
    float _angle = 0.0f;
};

// The orbit's opening: the player starts parented inside the helicopter, which flies to the first room
// when the mission starts and then hands over to the orbit.
class StartLevelFromHelicopter : public engine::Component {
    DORVANE_OBJECT(StartLevelFromHelicopter, engine::Component)

public:
    engine::Ref<engine::SceneObject> m_FirstRoomStart;
    engine::Ref<engine::SceneObject> m_FirstRoomLookAt;
    engine::Ref<Utilities::QuaternionClamp> m_StandingPointInsideHelicopter;
    engine::Ref<engine::SceneObject> m_InitialLookAt;
    engine::Ref<HelicopterDoor> m_DoorToOpen;
    float m_Duration = 1.0f;
    engine::Ref<HellCopterMovement> m_HellcopterMovement;

    static void Reflect(engine::TypeBuilder<StartLevelFromHelicopter>& t);

    void Start() override;
    void OnOnMissionStart();
    void OnTargetReach();
    bool IsOpeningFlightDone() const { return openingDone; }

private:
    engine::Subscription missionStarted;
    engine::Subscription targetReached;
    bool openingDone = false;
};

}  // namespace Dorvane
