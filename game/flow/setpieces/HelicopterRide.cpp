/*
 * Boards the player at the mission's start and flies the helicopter along spline paths.
 * CallPlayerToHelicopter runs the boarding as a chain of events and delays that ends in
 * HelicopterTakeOff::TakeOff. That flight ends by calling HelicopterChangePath::ChangeTo, which
 * enables a HelicopterMoveAlongPath to carry on. These steps write the helicopter's transform in
 * turn, so a follower stays disabled until the transfer to its path is over. Helicopter reads the
 * resulting heading and passes its changes to the player's camera.
 */
#include "game/flow/setpieces/HelicopterRide.h"

#include "engine/base/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/spline/SplineContainer.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelController.h"
#include "game/flow/setpieces/HelicopterOrbit.h"
#include "game/flow/setpieces/PlayerParts.h"
#include "game/player/LookAtTarget.h"
#include "game/player/MoveToTarget.h"
#include "game/player/Player.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/kit/CameraLook.h"
#include "game/player/kit/Movement.h"
#include "game/services/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace {

using Dorvane::Characters::Behaviours::Player::LookAtTarget;
using Dorvane::Characters::Behaviours::Player::MoveToTarget;

using Dorvane::SetPieces::OnPlayer;
using Dorvane::SetPieces::PlayerObject;

// The curve is copied into the returned function, so the ease keeps its own data while the tween
// runs. An empty curve gives a linear ease.
engine::EaseCurve CurveEase(const engine::AnimationCurve& curve) {
    if (curve.Keys().empty()) return [](float t) { return t; };
    return [curve](float t) { return curve.Evaluate(t); };
}

// The rotation looking along `forward`, level when it points straight up or down.
engine::Quat LookAlong(const engine::Vec3& forward) {
    if (glm::length(forward) < 1e-6f) return engine::Quat(1, 0, 0, 0);
    return engine::math::LookRotation(glm::normalize(forward));
}

// Draws points from the cube between -1 and 1 until one lies in the ball, which keeps the spread
// uniform. The ball fills about 52% of the cube, so two draws are typical.
engine::Vec3 InsideUnitSphere() {
    for (;;) {
        engine::Vec3 p(engine::random::Range(-1.0f, 1.0f), engine::random::Range(-1.0f, 1.0f), engine::random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// Critically damped approach of `current` to `target` (no speed limit).
engine::Vec3 SmoothDamp(const engine::Vec3& current, const engine::Vec3& target, engine::Vec3& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Close to exp(-x) without the call. With smoothTime 1 and dt 0.02, omega is 2, x is 0.04 and
    // decay about 0.961; starting at rest one unit away, the result is about 0.9992 units away and
    // velocity about -0.077.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec3 change = current - target;
    const engine::Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

}  // namespace

namespace Dorvane {

// ---- path follower ----

void HelicopterMoveAlongPath::Reflect(engine::TypeBuilder<HelicopterMoveAlongPath>& t) {
    t.Field("m_Helicopter", &HelicopterMoveAlongPath::m_Helicopter);
    t.Field("m_Spline", &HelicopterMoveAlongPath::m_Spline);
    t.Field("m_MatchRotation", &HelicopterMoveAlongPath::m_MatchRotation);
    t.Field("m_Speed", &HelicopterMoveAlongPath::m_Speed);
    t.Field("m_Follow", &HelicopterMoveAlongPath::m_Follow);
}

engine::Transform* HelicopterMoveAlongPath::HelicopterTransform() const {
    engine::SceneObject* helicopter = m_Helicopter.Get();
    return helicopter ? &helicopter->GetTransform() : nullptr;
}

// Finds the progress anew each frame by projecting the helicopter onto the spline, so no stored
// distance has to be kept in step when something else moves it. A path of almost no length is
// skipped because the length is a divisor below.
void HelicopterMoveAlongPath::Move() {
    engine::SplineContainer* spline = m_Spline.Get();
    engine::Transform* helicopter = HelicopterTransform();
    if (!m_Follow || !spline || !helicopter) return;
    const float length = spline->Length();
    if (length <= 1e-6f) return;
    const double p = spline->Project(helicopter->Position()).t;
    _currentPercentage = p;
    // Dividing by the length turns units into a fraction of the path: speed 5, a 0.02 s frame and
    // 50 units of path add 0.002.
    double q = p + static_cast<double>(m_Speed) * GetWorld().GetTime().DeltaTime() / length;
    _lookaheadPercentage = q;
    // Comparing with the last frame tells arriving at the end from resting there: q of 1.001 after
    // 0.999 raises the event, q of 1.0 after a stored 1.0 does not.
    if (q >= 1.0 && q > _lastFrameLookAheadPercentage) {
        // Cleared before the event is raised, so that a listener can switch following on again, as
        // HelicopterChangeDirection::Change does when it reverses the path.
        m_Follow = false;
        q = 1.0;
        RecheadEnd.Raise();
    } else if (q <= 0.0 && q < _lastFrameLookAheadPercentage) {
        m_Follow = false;
        q = 0.0;
        ReachedBeginning.Raise();
    }
    const float at = static_cast<float>(std::clamp(q, 0.0, 1.0));
    engine::Vec3 euler = engine::math::EulerAngles(spline->EvaluateRotation(at));
    euler.x = 0.0f;
    engine::Quat rotation = engine::math::Euler(euler);
    // When flying backwards the nose still points along the spline unless m_MatchRotation adds
    // this half turn.
    if (m_MatchRotation && m_Speed < 0.0f) rotation = rotation * glm::angleAxis(glm::radians(180.0f), engine::math::Up);
    helicopter->SetPositionAndRotation(spline->EvaluatePosition(at), rotation);
    _lastFrameLookAheadPercentage = q;
}

// ---- path transfer ----

void HelicopterChangePath::Reflect(engine::TypeBuilder<HelicopterChangePath>& t) {
    t.Field("m_Speed", &HelicopterChangePath::m_Speed);
    t.Field("m_PathFollower", &HelicopterChangePath::m_PathFollower);
}

// Flies to the projected point on the new path and only then enables its follower. A null follower
// is ignored and leaves the current path running.
void HelicopterChangePath::ChangeTo(HelicopterMoveAlongPath* pathFollower) {
    if (!pathFollower) return;
    if (HelicopterMoveAlongPath* current = m_PathFollower.Get(); current && current != pathFollower) current->GetObject().SetActive(false);
    // Disabling the component before activating its object keeps its Update from moving the
    // helicopter while the transfer tween does.
    pathFollower->SetEnabled(false);
    pathFollower->GetObject().SetActive(true);
    engine::SplineContainer* spline = pathFollower->Spline();
    engine::Transform& helicopter = GetTransform();
    engine::Vec3 point = helicopter.Position();
    engine::Quat rotation = helicopter.Rotation();
    if (spline) {
        const engine::SplineProjection projection = spline->Project(helicopter.Position());
        point = projection.point;
        rotation = spline->EvaluateRotation(projection.t);
    }
    // 20 units at speed 5 take 4 seconds. A speed of zero or below gives no duration instead of a
    // division by zero, and a path without a spline gives no distance.
    const float seconds = m_Speed > 1e-6f ? glm::length(point - helicopter.Position()) / m_Speed : 0.0f;
    transfer.Kill();
    engine::DORotateQuaternion(helicopter, rotation, seconds);
    engine::Ref<HelicopterMoveAlongPath> next(pathFollower);
    transfer = engine::DOMove(helicopter, point, seconds).OnComplete([this, next] {
        HelicopterMoveAlongPath* follower = next.Get();
        if (!follower) return;
        m_PathFollower = next;
        follower->SetEnabled(true);
        follower->SetFollow(true);
    });
}

// ---- turning round ----

void HelicopterChangeDirection::Reflect(engine::TypeBuilder<HelicopterChangeDirection>& t) {
    t.Field("m_RotationSpeed", &HelicopterChangeDirection::m_RotationSpeed);
    t.Field("m_RotationEase", &HelicopterChangeDirection::m_RotationEase);
    t.Field("m_Path", &HelicopterChangeDirection::m_Path);
}

// Negates the follower's speed, at once or after a half turn, and switches following on so that a
// helicopter stopped at a path end sets off again. At the default 90 degrees per second the turn
// takes 2 seconds.
void HelicopterChangeDirection::Change(bool rotate) {
    auto reverse = [this] {
        if (HelicopterMoveAlongPath* path = m_Path.Get()) {
            path->SetFollow(true);
            path->SetSpeed(-path->Speed());
        }
    };
    if (!rotate) {
        reverse();
        return;
    }
    const engine::Vec3 euler = GetTransform().EulerAngles() + engine::Vec3(0.0f, 180.0f, 0.0f);
    engine::DORotate(GetTransform(), euler, m_RotationSpeed).SetSpeedBased().SetEase(CurveEase(m_RotationEase)).OnComplete(reverse);
}

// ---- take-off ----

void HelicopterTakeOff::Reflect(engine::TypeBuilder<HelicopterTakeOff>& t) {
    t.Field("m_Target", &HelicopterTakeOff::m_Target);
    t.Field("m_Spline", &HelicopterTakeOff::m_Spline);
    t.Field("m_TakeOffDuration", &HelicopterTakeOff::m_TakeOffDuration);
    t.Field("m_AltitudeGainEase", &HelicopterTakeOff::m_AltitudeGainEase);
    t.Field("m_TakeOffEase", &HelicopterTakeOff::m_TakeOffEase);
    t.Field("m_RotationEase", &HelicopterTakeOff::m_RotationEase);
    t.Field("m_HelicopterSFX", &HelicopterTakeOff::m_HelicopterSFX);
}

void HelicopterTakeOff::Awake() {
    if (!m_HelicopterSFX.empty()) AudioManager::Play(m_HelicopterSFX, 1.0f);
}

void HelicopterTakeOff::OnDestroy() {
    if (!m_HelicopterSFX.empty()) AudioManager::Stop(m_HelicopterSFX);
}

// Picks the goal in order: the start of the path's spline, else m_Target, else the present pose.
// Even the last case runs for m_TakeOffDuration and then raises m_OnTakeOffEnd.
void HelicopterTakeOff::TakeOff() {
    engine::Vec3 goal = GetTransform().Position();
    engine::Quat goalRotation = GetTransform().Rotation();
    HelicopterMoveAlongPath* path = m_Spline.Get();
    if (path && path->Spline()) {
        goal = path->Spline()->EvaluatePosition(0.0f);
        goalRotation = LookAlong(path->Spline()->EvaluateTangent(0.0f));
    } else if (engine::SceneObject* target = m_Target.Get()) {
        goal = target->GetTransform().Position();
        goalRotation = LookAlong(target->GetTransform().Forward());
    }
    ++takeOffs;
    engine::Transform& transform = GetTransform();
    flight.Kill();
    flight = engine::Tweens::Sequence().SetLink(Life());
    // Height has its own tween so that it can follow another curve than the horizontal move. All
    // four start at 0 and run side by side.
    flight.Insert(0.0f, engine::DOMoveY(transform, goal.y, m_TakeOffDuration).SetEase(CurveEase(m_AltitudeGainEase)))
        .Insert(0.0f, engine::DOMoveX(transform, goal.x, m_TakeOffDuration).SetEase(CurveEase(m_TakeOffEase)))
        .Insert(0.0f, engine::DOMoveZ(transform, goal.z, m_TakeOffDuration).SetEase(CurveEase(m_TakeOffEase)))
        .Insert(0.0f, engine::DORotateQuaternion(transform, goalRotation, m_TakeOffDuration).SetEase(CurveEase(m_RotationEase)));
    flight.OnComplete([this] {
        // The helicopter is already at the start of the path, so this transfer is normally very
        // short and mainly serves to enable the follower. It needs a HelicopterChangePath on the
        // same object.
        if (HelicopterMoveAlongPath* follower = m_Spline.Get())
            if (auto* change = GetObject().GetComponent<HelicopterChangePath>()) change->ChangeTo(follower);
        m_OnTakeOffEnd.Raise();
    });
}

// ---- passenger view ----

float Helicopter::SignedYaw(const engine::Vec3& before, const engine::Vec3& after) {
    if (glm::length(before) * glm::length(after) < 1e-15f) return 0.0f;
    return engine::math::SignedAngle(before, after, engine::math::Up);
}

// Makes the next LateUpdate only record the heading, so turns made while the component was off do
// not swing the view in one jump.
void Helicopter::OnEnable() { primed = false; }

void Helicopter::LateUpdate() {
    const engine::Vec3 forward = GetTransform().Forward();
    if (!primed) {
        primed = true;
        _lastForward = forward;
        lastDelta = 0.0f;
        return;
    }
    // LateUpdate comes after the follower's Update, so this frame's turn is included and the view
    // does not lag a frame behind.
    lastDelta = SignedYaw(_lastForward, forward);
    if (lastDelta != 0.0f)
        if (auto* cameraLook = OnPlayer<Tessaly::Brackwell::CameraLook>()) cameraLook->AddYRotation(lastDelta);
    _lastForward = forward;
}

// ---- camera shake ----

void HelicopterCameraShake::Reflect(engine::TypeBuilder<HelicopterCameraShake>& t) {
    t.Field("m_ShakeAmount", &HelicopterCameraShake::m_ShakeAmount);
    t.Field("m_ShakeDuration", &HelicopterCameraShake::m_ShakeDuration);
    t.Field("m_DampingSpeed", &HelicopterCameraShake::m_DampingSpeed);
}

void HelicopterCameraShake::Start() {
    restPosition = GetTransform().LocalPosition();
    restRotation = GetTransform().LocalRotation();
    shakeTimer = m_ShakeDuration;
}

void HelicopterCameraShake::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    engine::Transform& transform = GetTransform();
    engine::Vec3 targetPosition = restPosition;
    engine::Quat targetRotation = restRotation;
    // While the timer runs, each frame aims at a new random pose near the rest pose. Afterwards
    // the target is the rest pose itself, and the same smoothing brings the camera back.
    if (shakeTimer > 0.0f) {
        targetPosition += InsideUnitSphere() * m_ShakeAmount;
        targetRotation = restRotation * engine::math::Euler(InsideUnitSphere() * m_ShakeAmount);
        shakeTimer -= dt;
    }
    transform.SetLocalPosition(SmoothDamp(transform.LocalPosition(), targetPosition, positionVelocity, m_DampingSpeed, dt));
    transform.SetLocalRotation(engine::math::Slerp(transform.LocalRotation(), targetRotation, dt * m_DampingSpeed));
}

// ---- boarding ----

void CallPlayerToHelicopter::Reflect(engine::TypeBuilder<CallPlayerToHelicopter>& t) {
    t.Field("m_StandingPoint", &CallPlayerToHelicopter::m_StandingPoint);
    t.Field("m_InitialLookAt", &CallPlayerToHelicopter::m_InitialLookAt);
    t.Field("m_Door1", &CallPlayerToHelicopter::m_Door1);
    t.Field("m_Door2", &CallPlayerToHelicopter::m_Door2);
}

void CallPlayerToHelicopter::Start() {
    if (auto* controller = LevelController::Instance())
        missionStarted = controller->OnMissionStarted.Subscribe([this] { OnOnMissionStart(); });
}

void CallPlayerToHelicopter::OnOnMissionStart() {
    if (boarding) return;  // boarding runs once per scene
    boarding = true;
    missionStarted.Reset();
    if (auto* walk = OnPlayer<MoveToTarget>()) {
        targetReached = walk->OnTargetReached.Subscribe([this] { OnTargetReached(); });
        walk->SetEnabled(true);
        walk->SetTarget(m_StandingPoint.Get());
    }
    engine::Tweens::DelayedCall(kDoorDelay, [this] {
        if (auto* door = m_Door1.Get()) door->Open();
    }).SetLink(Life());
}

// The walk is switched off before the view turns, and the end of that turn leads to
// ReadyForTakeoff. The player needs a LookAtTarget, since nothing else here carries the boarding
// on.
void CallPlayerToHelicopter::OnTargetReached() {
    targetReached.Reset();
    if (auto* walk = OnPlayer<MoveToTarget>()) walk->SetEnabled(false);
    if (auto* look = OnPlayer<LookAtTarget>()) {
        lookCompleted = look->OnLookAtCompleted.Subscribe([this] { ReadyForTakeoff(); });
        look->SetTarget(m_InitialLookAt.Get());
    }
    if (auto* door = m_Door2.Get()) door->Open();
    if (auto* door = m_Door1.Get()) door->Close();
}

// Parents the player to the helicopter so that the flight carries both, and stops the player's own
// movement. aboard is set before the take-off, so IsPassengerAboard is already true during
// kTakeOffDelay.
void CallPlayerToHelicopter::ReadyForTakeoff() {
    if (aboard) return;
    aboard = true;
    lookCompleted.Reset();
    if (engine::SceneObject* player = PlayerObject()) player->SetParent(&GetObject());
    if (auto* movement = OnPlayer<Tessaly::Brackwell::Movement>()) {
        movement->DisableStickToGroundForce = true;
        movement->StopMoving();
    }
    engine::Tweens::DelayedCall(
        kTakeOffDelay,
        [this] {
            if (auto* takeOff = GetObject().GetComponent<HelicopterTakeOff>()) takeOff->TakeOff();
            if (auto* helicopter = GetObject().GetComponent<Helicopter>()) helicopter->SetEnabled(true);
            if (auto* cameraLook = OnPlayer<Tessaly::Brackwell::CameraLook>()) {
                engine::SceneObject* standing = m_StandingPoint.Get();
                cameraLook->yAngleClamp.Reset(standing ? standing->GetComponent<Utilities::QuaternionClamp>() : nullptr);
            }
        },
        true)
        .SetLink(Life());
}

// ---- relays ----

void RoomEndHelicopterTrigger::Reflect(engine::TypeBuilder<RoomEndHelicopterTrigger>& t) {
    t.Field("m_TriggerEventLauncher", &RoomEndHelicopterTrigger::m_TriggerEventLauncher);
}

// Passes on each entry the launcher reports, with no once-only guard and no look at which object
// entered, so filtering is up to the launcher.
void RoomEndHelicopterTrigger::Start() {
    if (auto* launcher = m_TriggerEventLauncher.Get())
        Listen(launcher->OnTriggerEnterEvent, [this](engine::SceneObject&, engine::Collider&) { m_TriggerEvent.Raise(); });
}

}  // namespace Dorvane

namespace Dorvane::Environment {

void HelicopterHoverTrigger::Reflect(engine::TypeBuilder<HelicopterHoverTrigger>& t) {
    t.Field("m_TriggerEventLauncher", &HelicopterHoverTrigger::m_TriggerEventLauncher);
}

// Entry and exit become separate events, so the scene can react to each; without a launcher
// neither is raised.
void HelicopterHoverTrigger::Awake() {
    if (auto* launcher = m_TriggerEventLauncher.Get()) {
        Listen(launcher->OnTriggerEnterEvent, [this](engine::SceneObject&, engine::Collider&) { m_OnReached.Raise(); });
        Listen(launcher->OnTriggerExitEvent, [this](engine::SceneObject&, engine::Collider&) { m_OnExit.Raise(); });
    }
}

}  // namespace Dorvane::Environment
