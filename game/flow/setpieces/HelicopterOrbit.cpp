/*
 * Carries the player by helicopter from an opening flight into an orbit that visits a list of
 * rooms. StartLevelFromHelicopter parents the player, flies to the first room on mission start and
 * then enables HellCopterMovement. From there each room's completion event advances the room index
 * and sets a new height and radius, while Update eases the helicopter towards a point moving on
 * that circle. Stop zones zero the circling speed, and the next room restores it. Components on
 * the player are looked up at each use and skipped when absent, and tweened or subscribed steps
 * hand control on through callbacks.
 */
#include "game/flow/setpieces/HelicopterOrbit.h"
#include "game/flow/setpieces/PlayerParts.h"

#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "framework/TriggerEventLauncher.h"
#include "game/flow/LevelController.h"
#include "game/flow/Room.h"
#include "game/player/LookAtTarget.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerInputListener.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/kit/CameraLook.h"
#include "game/player/kit/KillCamera.h"
#include "game/player/kit/Movement.h"

#include <cmath>

namespace {

using Dorvane::Characters::Behaviours::Player::LookAtTarget;
using Dorvane::Characters::Behaviours::Player::MoveToTarget;

using Dorvane::SetPieces::OnPlayer;
using Dorvane::SetPieces::PlayerObject;

// With no current kill camera this answers false, so the helicopter's meshes stay visible.
bool KillCameraActive() {
    auto* killCamera = Tessaly::Brackwell::KillCamera::Current;
    return killCamera && killCamera->IsActive();
}

}  // namespace

namespace Dorvane {

// ---- door leaf ----

void HelicopterDoor::Reflect(engine::TypeBuilder<HelicopterDoor>& t) {
    t.Field("m_XDisplacement", &HelicopterDoor::m_XDisplacement);
    t.Field("m_ZDisplacement", &HelicopterDoor::m_ZDisplacement);
    t.Field("m_XDuration", &HelicopterDoor::m_XDuration);
    t.Field("m_ZDuration", &HelicopterDoor::m_ZDuration);
    t.Field("m_XEase", &HelicopterDoor::m_XEase);
    t.Field("m_ZEase", &HelicopterDoor::m_ZEase);
    t.Field("m_XDelay", &HelicopterDoor::m_XDelay);
    t.Field("m_ZDelay", &HelicopterDoor::m_ZDelay);
}

// Both moves are inserted at time 0, so they overlap, and only their own delays set one after the
// other. Any sequence still running is killed first, or an opening and a closing would pull the
// same leaf two ways. The returned handle is the one a later Open or Close kills.
engine::Sequence HelicopterDoor::Open() {
    running.Kill();
    running = engine::Tweens::Sequence().SetLink(Life());
    running.Insert(0.0f, engine::DOLocalMoveX(GetTransform(), m_XDisplacement, m_XDuration).SetEase(m_XEase).SetDelay(m_XDelay))
        .Insert(0.0f, engine::DOLocalMoveZ(GetTransform(), m_ZDisplacement, m_ZDuration).SetEase(m_ZEase).SetDelay(m_ZDelay));
    return running;
}

// Appended moves run one after the other: z returns to 0 first, then x. With the default durations
// that takes 0.5 + 0.5 = 1 second.
engine::Sequence HelicopterDoor::Close() {
    running.Kill();
    running = engine::Tweens::Sequence().SetLink(Life());
    running.Append(engine::DOLocalMoveZ(GetTransform(), 0.0f, m_ZDuration).SetEase(engine::Ease::Linear))
        .Append(engine::DOLocalMoveX(GetTransform(), 0.0f, m_XDuration).SetEase(engine::Ease::Linear));
    return running;
}

// ---- orbit ----

void HellCopterMovement::Reflect(engine::TypeBuilder<HellCopterMovement>& t) {
    t.Field("m_AngleSpeed", &HellCopterMovement::m_AngleSpeed);
    t.Field("m_HelicopterMeshList", &HellCopterMovement::m_HelicopterMeshList);
    t.Field("m_Rooms", &HellCopterMovement::m_Rooms);
    t.Field("m_LookAtSpeed", &HellCopterMovement::m_LookAtSpeed);
    t.Field("m_BuildingCenter", &HellCopterMovement::m_BuildingCenter);
    t.Field("m_DisplacementSpeed", &HellCopterMovement::m_DisplacementSpeed);
    t.Field("m_TargetHeight", &HellCopterMovement::m_TargetHeight);
    t.Field("m_SpiralRadius", &HellCopterMovement::m_SpiralRadius);
}

// Replaces the list instead of adding to it. The order of m_Rooms is the order of the flight,
// because MoveToNextRoom walks it by index.
void HellCopterMovement::GetRooms() {
    m_Rooms.clear();
    for (Environment::Room* room : GetWorld().FindObjectsOfType<Environment::Room>(true)) m_Rooms.emplace_back(room);
}

// The circling speed as the scene sets it, taken before the orbit's first frame: a stop zone the opening
// flight passes halts m_AngleSpeed.x before then, and that halt must not become the speed every room restores.
void HellCopterMovement::Awake() { _savedAngleSpeed = m_AngleSpeed.x; }

void HellCopterMovement::Start() {
    if (auto* walk = OnPlayer<MoveToTarget>()) walk->SetEnabled(false);
    if (auto* input = OnPlayer<Characters::Behaviours::Player::PlayerInputListener>()) input->SetInputBlocked(false);
    // A zero here may be a stop zone's halt and not the scene's setting, so the value saved in
    // Awake is kept.
    if (m_AngleSpeed.x != 0.0f) _savedAngleSpeed = m_AngleSpeed.x;
    // A completion from any listed room advances the index by one, without checking which room
    // raised it. The route therefore relies on rooms being completed in list order.
    for (auto& room : m_Rooms)
        if (Environment::Room* r = room.Get()) Listen(r->OnRoomComplete, [this] { MoveToNextRoom(); });
    // The kill camera says when it starts and ends: the body hides even once the orbit is over.
    if (auto* killCamera = Tessaly::Brackwell::KillCamera::Current)
        if (auto* changed = killCamera->ActiveChangedEvent()) Listen(*changed, [this](bool) { HideMeshesForKillCamera(); });
    // The index starts at -1, so this call selects room 0. It must come before the two calls
    // below, which read the look-at target, start position and height it sets.
    MoveToNextRoom();
    // The first room counts as reached from the start.
    OnHelicopterReachedAtDesiredPosition();
    FixStartAngle();
}

Environment::Room* HellCopterMovement::CurrentRoom() const {
    if (_roomIndex < 0 || _roomIndex >= static_cast<int>(m_Rooms.size())) return nullptr;
    return m_Rooms[static_cast<std::size_t>(_roomIndex)].Get();
}

// Sets the goal for the next room; Update does the flying. Past the last room the orbit switches
// itself off, and CurrentRoom then returns null.
void HellCopterMovement::MoveToNextRoom() {
    ++_roomIndex;
    if (_roomIndex >= static_cast<int>(m_Rooms.size())) {
        SetEnabled(false);
        return;
    }
    Environment::Room* room = CurrentRoom();
    engine::SceneObject* standing = room ? room->StandingPosition() : nullptr;
    // Without a standing position the helicopter's own place becomes the goal, so the next Update
    // counts it as arrived.
    _startPos = standing ? standing->GetTransform().Position() : GetTransform().Position();
    m_TargetHeight = _startPos.y;
    _initialLookAt.Reset(room ? room->InitialLookAtTarget() : nullptr);
    _hasReachedDesiredLevel = false;
    if (auto* centre = m_BuildingCenter.Get()) {
        engine::Vec3 axis = centre->GetTransform().Position();
        // Lifting the axis point to the target height makes the radius a purely horizontal
        // distance. For a centre at (0, 0, 0) and a standing position at (3, 12, 4), the height is
        // 12 and the radius 5.
        axis.y = m_TargetHeight;
        m_SpiralRadius = glm::length(_startPos - axis);
    }
    // Undoes a HaltCircling from the room just left; otherwise the helicopter would stay still on
    // its circle in this one.
    m_AngleSpeed.x = _savedAngleSpeed;
}

void HellCopterMovement::OnHelicopterReachedAtDesiredPosition() {
    // Update calls this on each frame spent within kArrivalDistance, so the flag lets the look-at
    // target and yaw clamp be set only once per room.
    if (_hasReachedDesiredLevel) return;
    if (auto* look = OnPlayer<LookAtTarget>()) look->SetTarget(_initialLookAt.Get());
    if (auto* cameraLook = OnPlayer<Tessaly::Brackwell::CameraLook>()) {
        Environment::Room* room = CurrentRoom();
        engine::SceneObject* standing = room ? room->StandingPosition() : nullptr;
        cameraLook->yAngleClamp.Reset(standing ? standing->GetComponent<Utilities::QuaternionClamp>() : nullptr);
    }
    _hasReachedDesiredLevel = true;
}

// Finds the angle at which Update's circle formula gives the first room's standing position, so
// the orbit starts there and not elsewhere on the circle. The 90 degrees turn a yaw measured from
// +z into that formula's angle. For an offset of (10, 0, 0) the yaw is 90 and the angle 180; -10 *
// cos(180) is 10, which is the same x again.
void HellCopterMovement::FixStartAngle() {
    engine::SceneObject* centre = m_BuildingCenter.Get();
    if (!centre) return;
    engine::Vec3 axis = centre->GetTransform().Position();
    axis.y = m_TargetHeight;
    const engine::Vec3 d = _startPos - axis;
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    if (yaw < 0.0f) yaw += 360.0f;
    _angle = yaw + 90.0f;
}

void HellCopterMovement::Update() {
    engine::SceneObject* centreObject = m_BuildingCenter.Get();
    if (!centreObject) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    engine::Transform& transform = GetTransform();
    const engine::Vec3 p = transform.Position();
    engine::Vec3 c = centreObject->GetTransform().Position();
    // At the helicopter's own height, the centre affects only the horizontal part of the motion.
    c.y = p.y;

    if (glm::length(p - _startPos) < kArrivalDistance) OnHelicopterReachedAtDesiredPosition();
    const float angleSpeed = _hasReachedDesiredLevel ? m_AngleSpeed.x : m_AngleSpeed.y;
    const float displacement = _hasReachedDesiredLevel ? m_DisplacementSpeed.x : m_DisplacementSpeed.y;
    _angle += angleSpeed * dt;
    // Clamped so that a long frame lands on the goal at most and cannot overshoot it.
    const float t = engine::math::Clamp01(displacement * dt);
    const float radians = glm::radians(_angle);
    const engine::Vec3 goal(c.x - m_SpiralRadius * std::cos(radians), p.y + (m_TargetHeight - p.y) * t,
                            c.z + m_SpiralRadius * std::sin(radians));
    // The goal's height is already eased by t, so the height closes by t squared per frame while x
    // and z close by t. With t = 0.1, a height gap of 10 shrinks by 0.1 in that frame.
    const engine::Vec3 moved = p + (goal - p) * t;
    transform.SetPosition(moved);

    engine::Vec3 toBuilding = c - moved;
    toBuilding.y = 0.0f;
    // On the axis itself there is no direction to face, so the old rotation is kept.
    if (glm::length(toBuilding) > 1e-5f) {
        transform.SetRotation(engine::math::Slerp(transform.Rotation(), engine::math::LookRotation(toBuilding), m_LookAtSpeed * dt));
    }
    HideMeshesForKillCamera();
}

// Hidden only while the kill camera runs: the helicopter comes back for the rest of the orbit.
void HellCopterMovement::HideMeshesForKillCamera() {
    const bool hide = KillCameraActive();
    // Update polls this every frame and the kill camera's event calls it too; the renderers are
    // touched only when the state changes.
    if (hide == meshesHidden) return;
    meshesHidden = hide;
    for (auto& mesh : m_HelicopterMeshList)
        if (engine::MeshRenderer* renderer = mesh.Get()) renderer->SetEnabled(!hide);
}

// ---- stop zones ----

void HellCopterMovementStopper::Start() {
    if (auto* launcher = GetObject().GetComponent<KorvaKit::Utilities::TriggerEventLauncher>())
        Listen(launcher->OnTriggerEnterEvent,
               [this](engine::SceneObject& trigger, engine::Collider& other) { OnTriggerWithHelicopter(trigger, other); });
    auto* room = GetObject().GetComponentInParent<Environment::Room>(true);
    if (!room) return;  // outside any room: live for the whole mission
    Listen(room->OnRoomReached, [this] { OnRoomReached(); });
    Listen(room->OnRoomComplete, [this] { OnRoomComplete(); });
    // The listeners above are added before the zone turns itself off, since OnRoomReached is what
    // turns it on again. A room already active and not completed keeps its zone live.
    if (!room->IsActive() || room->IsCompleted()) GetObject().SetActive(false);
}

void HellCopterMovementStopper::OnRoomReached() { GetObject().SetActive(true); }

void HellCopterMovementStopper::OnRoomComplete() { GetObject().SetActive(false); }

void HellCopterMovementStopper::OnTriggerWithHelicopter(engine::SceneObject&, engine::Collider& other) {
    // The orbit is looked up on the root, so a collider on any child of the helicopter counts and
    // other objects are ignored. Only the speed used at the room is zeroed; an approach still
    // under way goes on.
    engine::SceneObject* root = other.GetObject().Root();
    auto* orbit = root ? root->GetComponent<HellCopterMovement>() : nullptr;
    if (orbit) orbit->HaltCircling();
}

// ---- spiral ----

void SpiralMovement::Reflect(engine::TypeBuilder<SpiralMovement>& t) {
    t.Field("m_TargetHeight", &SpiralMovement::m_TargetHeight);
    t.Field("m_BuildingCenter", &SpiralMovement::m_BuildingCenter);
    t.Field("m_SpiralRadius", &SpiralMovement::m_SpiralRadius);
    t.Field("m_SpiralSpeed", &SpiralMovement::m_SpiralSpeed);
    t.Field("m_TransitionSpeed", &SpiralMovement::m_TransitionSpeed);
}

void SpiralMovement::Update() {
    engine::SceneObject* centreObject = m_BuildingCenter.Get();
    if (!centreObject) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    const engine::Vec3 centre = centreObject->GetTransform().Position();
    // This angle is in radians, unlike the orbit's, and goes to cos and sin unconverted.
    _angle += m_SpiralSpeed * dt;
    const float t = engine::math::Clamp01(m_TransitionSpeed * dt);
    const float goalHeight = centre.y + m_TargetHeight;
    const engine::Vec3 goal(centre.x + m_SpiralRadius * std::cos(_angle), goalHeight, centre.z + m_SpiralRadius * std::sin(_angle));
    const engine::Vec3 p = GetTransform().Position();
    const engine::Vec3 moved = p + (goal - p) * t;
    GetTransform().SetPosition(moved);
    // Against the height actually approached (the centre's own height included).
    if (moved.y - goalHeight < kArrivalTolerance) {
        OnDestinationReached.Raise();
        SetEnabled(false);
    }
}

// ---- opening ----

void StartLevelFromHelicopter::Reflect(engine::TypeBuilder<StartLevelFromHelicopter>& t) {
    t.Field("m_FirstRoomStart", &StartLevelFromHelicopter::m_FirstRoomStart);
    t.Field("m_FirstRoomLookAt", &StartLevelFromHelicopter::m_FirstRoomLookAt);
    t.Field("m_StandingPointInsideHelicopter", &StartLevelFromHelicopter::m_StandingPointInsideHelicopter);
    t.Field("m_InitialLookAt", &StartLevelFromHelicopter::m_InitialLookAt);
    t.Field("m_DoorToOpen", &StartLevelFromHelicopter::m_DoorToOpen);
    t.Field("m_Duration", &StartLevelFromHelicopter::m_Duration);
    t.Field("m_HellcopterMovement", &StartLevelFromHelicopter::m_HellcopterMovement);
}

void StartLevelFromHelicopter::Start() {
    if (engine::SceneObject* player = PlayerObject()) {
        // Parented first, then placed at the standing point, so the player is carried along by the
        // flight that follows.
        player->SetParent(&GetObject());
        if (auto* standing = m_StandingPointInsideHelicopter.Get()) player->GetTransform().SetPosition(standing->GetTransform().Position());
    }
    if (auto* movement = OnPlayer<Tessaly::Brackwell::Movement>()) {
        movement->DisableStickToGroundForce = true;
        movement->StopMoving();
    }
    if (auto* walk = OnPlayer<MoveToTarget>()) walk->SetEnabled(false);
    if (auto* door = m_DoorToOpen.Get()) door->Open();
    if (auto* look = OnPlayer<LookAtTarget>()) look->SetTarget(m_InitialLookAt.Get());
    if (auto* controller = LevelController::Instance())
        missionStarted = controller->OnMissionStarted.Subscribe([this] { OnOnMissionStart(); });
}

void StartLevelFromHelicopter::OnOnMissionStart() {
    // Dropped first, so another mission start cannot launch a second flight.
    missionStarted.Reset();
    if (auto* look = OnPlayer<LookAtTarget>()) look->SetTarget(m_InitialLookAt.Get());
    // Without a first room start the tween goes to the current place, yet its completion still
    // runs the hand-over.
    engine::Vec3 destination = GetTransform().Position();
    if (auto* start = m_FirstRoomStart.Get()) destination = start->GetTransform().Position();
    engine::DOMove(GetTransform(), destination, m_Duration).SetEase(engine::Ease::Linear).OnComplete([this] {
        openingDone = true;
        if (auto* walk = OnPlayer<MoveToTarget>()) {
            auto* standing = m_StandingPointInsideHelicopter.Get();
            walk->SetTarget(standing ? &standing->GetObject() : nullptr);
            // Subscribed before the walk is enabled, so an arrival reported at once is not missed.
            targetReached = walk->OnTargetReached.Subscribe([this] { OnTargetReach(); });
            walk->SetEnabled(true);
        }
        if (auto* look = OnPlayer<LookAtTarget>()) look->SetTarget(m_FirstRoomLookAt.Get());
        if (auto* orbit = m_HellcopterMovement.Get()) orbit->SetEnabled(true);
        // Limits the view while aboard; the orbit replaces this clamp with the room's own, or
        // none, when it reaches a room.
        if (auto* cameraLook = OnPlayer<Tessaly::Brackwell::CameraLook>()) cameraLook->yAngleClamp = m_StandingPointInsideHelicopter;
    });
}

void StartLevelFromHelicopter::OnTargetReach() {
    // One arrival is enough: the walk is switched off so it stops steering a player whom the
    // helicopter now carries.
    targetReached.Reset();
    if (auto* walk = OnPlayer<MoveToTarget>()) walk->SetEnabled(false);
}

}  // namespace Dorvane
