/*
 * Turns look input and scripted look requests into rotations of two transforms: the character's
 * takes the yaw and this component's own takes the pitch. The fields rotationCharacter and
 * rotationCamera accumulate the targets; with smoothing on the transforms ease toward them,
 * otherwise input is applied to the transforms directly. LateUpdate handles input first and
 * scripted looks after it, so a scripted look has the last word in a frame. Until Start has found
 * a player character, no turning takes place.
 */
#include "game/player/kit/CameraLook.h"

#include "engine/base/StaticReset.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/QuaternionClamp.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/PlayerCharacterLookup.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Tessaly::Brackwell {

namespace {
using engine::Quat;
using engine::Vec3;

// A vector of almost no length has no direction to normalise, so it gives the identity rotation
// instead of a division by nearly zero.
Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float a = glm::length(from), b = glm::length(to);
    if (a < 1e-6f || b < 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::rotation(from / a, to / b);
}
}  // namespace

bool CameraLook::RefreshInterpolationSpeed = false;

namespace {
const engine::StaticResetRegistration kReset{"Tessaly.Brackwell.CameraLook.RefreshInterpolationSpeed",
                                             [] { CameraLook::RefreshInterpolationSpeed = false; }};
}  // namespace

void CameraLook::Reflect(engine::TypeBuilder<CameraLook>& t) {
    t.Field("sensitivity", &CameraLook::sensitivity)
        .Field("yClamp", &CameraLook::yClamp)
        .Field("smooth", &CameraLook::smooth)
        .Field("interpolationSpeed", &CameraLook::interpolationSpeed)
        .Field("yAngleClamp", &CameraLook::yAngleClamp);
}

float CameraLook::Now() const { return static_cast<float>(GetWorld().GetTime().TimeSinceStart()); }

engine::Transform* CameraLook::Rig() const { return playerCharacter ? &playerCharacter->GetTransform() : nullptr; }

// Without a world camera on the character, the pivot serves as the eye point for the scripted
// looks.
engine::Transform* CameraLook::WorldCamera() const {
    return vCcameraTransform ? &vCcameraTransform->GetTransform() : &GetTransform();
}

void CameraLook::Start() {
    playerCharacter = GameModePlayerCharacter();
    if (playerCharacter)
        if (engine::VirtualCamera* camera = playerCharacter->GetVCameraWorld()) vCcameraTransform = &camera->GetObject();
    if (engine::Transform* rig = Rig()) rotationCharacter = rig->LocalRotation();
    // Seeding the pitch target from the pivot's present rotation keeps the first eased frame from
    // swinging toward identity.
    rotationCamera = GetTransform().LocalRotation();
    UpdateInterpolationSpeed();
}

void CameraLook::UpdateInterpolationSpeed() {
    // The current rate is passed as the default, so a missing key leaves it unchanged.
    if (engine::PlayerPrefs::HasStore()) interpolationSpeed = engine::PlayerPrefs::GetFloat(kInterpolationSpeedKey, interpolationSpeed);
}

void CameraLook::SetLookAtClamp(Dorvane::Utilities::QuaternionClamp* quaternionClamp) { yAngleClamp = quaternionClamp; }

// Turns the yaw target and not the rig itself; the smooth branch of LookInput then eases the rig
// toward it.
void CameraLook::AddYRotation(float angleDifference) {
    rotationCharacter = rotationCharacter * engine::math::AngleAxis(angleDifference, engine::math::Up);
}

Quat CameraLook::ClampX(const Quat& q) const {
    // Half a turn of pitch leaves no finite tangent: keep such a rotation as it is.
    if (std::fabs(q.w) < 1e-6f) return q;
    // Dividing by w makes x the tangent of half the pitch. With limits of -60 and 60, an x/w of 1
    // reads as 90 degrees, is held to 60 and goes back as tan(30°), about 0.577.
    const float x = q.x / q.w, y = q.y / q.w, z = q.z / q.w;
    float pitch = 2.0f * std::atan(x) * engine::math::kRad2Deg;
    pitch = std::clamp(pitch, yClamp.x, yClamp.y);
    return glm::normalize(Quat(1.0f, std::tan(0.5f * pitch * engine::math::kDeg2Rad), y, z));
}

void CameraLook::LateUpdate() {
    if (RefreshInterpolationSpeed) {
        UpdateInterpolationSpeed();
        RefreshInterpolationSpeed = false;
    }
    if (!Rig()) return;
    LookInput();
    if (_startedLookingAtFixedPos) {
        // A look of 2 seconds begun at time 10 still turns the view at 12 and ends on the first
        // frame after that.
        if (Now() > _startedLookingAtFixedPosTime + _LookingAtDurationForFixedPos) _startedLookingAtFixedPos = false;
        else LookAtPos(_fixedLookAtPos);
    }
    if (_startedLookTowards) {
        // A duration of 0 (or less) is done at once.
        const float elapsed = Now() - _startedLookingTowardsTime;
        // With a duration of 2 and 0.5 elapsed, t is 0.25. Each step starts from the camera's
        // present rotation, not from where the look began, so the turn closes in faster than
        // linearly and arrives when t is 1.
        const float t = _LookingTowardsDuration > 0.0f ? std::min(elapsed / _LookingTowardsDuration, 1.0f) : 1.0f;
        LookTowardsStep(_lookTowardsPos, t);
        if (t >= 1.0f) _startedLookTowards = false;
    }
}

void CameraLook::LookInput() {
    engine::Transform& rig = *Rig();
    engine::Transform& pivot = GetTransform();
    const float dt = GetWorld().GetTime().DeltaTime();
    // A free cursor gives zero input instead of an early return, so easing and clamping go on.
    const engine::Vec2 input = playerCharacter->IsCursorLocked() ? playerCharacter->GetInputLook() : engine::Vec2(0.0f);
    lookDelta = input * sensitivity;

    const Quat yaw = engine::math::AngleAxis(lookDelta.x, engine::math::Up);
    // The minus sign makes positive vertical input lower the pitch angle, so that direction is
    // limited by yClamp.x.
    const Quat pitch = engine::math::AngleAxis(-lookDelta.y, engine::math::Right);
    rotationCamera = ClampX(rotationCamera * pitch);
    rotationCharacter = rotationCharacter * yaw;

    // Taken before the pivot moves, because the turn from this direction to the new one is what
    // carries the keep-looking point along below.
    const Vec3 forwardBefore = pivot.Forward();
    if (smooth) {
        // At a rate of 25 and a frame of 0.02 seconds t is 0.5, which closes half of the remaining
        // angle.
        const float t = dt * interpolationSpeed;
        pivot.SetLocalRotation(ClampX(engine::math::Slerp(pivot.LocalRotation(), rotationCamera, t)));
        // The target is clamped as well as the rig; otherwise held input would pile up yaw past
        // the limit, to be unwound before the view turned back.
        if (yAngleClamp) rotationCharacter = yAngleClamp->GetClampedRotation(rotationCharacter);
        rig.SetRotation(engine::math::Slerp(rig.Rotation(), rotationCharacter, t));
        if (yAngleClamp) rig.SetRotation(yAngleClamp->GetClampedRotation(rig.Rotation()));
    } else {
        pivot.SetLocalRotation(ClampX(pivot.LocalRotation() * pitch));
        rig.SetRotation(rig.Rotation() * yaw);
    }

    // The keep-looking point turns with the view, about the camera.
    const Vec3 centre = WorldCamera()->Position();
    _fixedLookAtPos = centre + FromToRotation(forwardBefore, pivot.Forward()) * (_fixedLookAtPos - centre);
}

// Splits the aim in two: the rig yaws to the flattened direction, then the pivot is pointed at the
// target in world space and reduced to its pitch.
void CameraLook::LookAtPos(const Vec3& position) {
    engine::Transform* rigTransform = Rig();
    if (!rigTransform) return;
    engine::Transform& rig = *rigTransform;
    engine::Transform& pivot = GetTransform();
    const Vec3 camera = WorldCamera()->Position();

    Vec3 flat = position - camera;
    flat.y = 0.0f;
    // Straight above or below: the yaw stays.
    if (glm::length(flat) >= 0.00001f) {
        const Quat oldRig = rig.Rotation();
        rig.SetRotation(engine::math::LookRotation(flat));
        // The yaw target gets the same turn as the rig, or easing would pull the view back toward
        // the old heading on the next frame.
        rotationCharacter = rotationCharacter * glm::inverse(oldRig) * rig.Rotation();
    }

    const Vec3 toPoint = position - camera;
    if (glm::length(toPoint) < 0.00001f) return;
    const Quat oldPivot = pivot.LocalRotation();
    pivot.SetRotation(engine::math::LookRotation(toPoint));
    const Vec3 euler = pivot.LocalEulerAngles();
    // Yaw belongs to the rig and roll would tilt the view, so just the pitch is kept.
    pivot.SetLocalEulerAngles({euler.x, 0.0f, 0.0f});
    rotationCamera = rotationCamera * glm::inverse(oldPivot) * pivot.LocalRotation();
}

// Turns the view part of the way, sets a point at the target's distance along that direction and
// passes it to LookAtPos, so a partial turn is shared between rig and pivot like a full one.
void CameraLook::LookTowardsStep(const Vec3& position, float t) {
    engine::Transform& camera = *WorldCamera();
    const Quat target = engine::math::LookRotation(position - camera.Position());
    const Quat rotation = engine::math::Slerp(camera.Rotation(), target, t);
    const float distance = glm::distance(GetTransform().Position(), position);
    LookAtPos(camera.Position() + rotation * engine::math::Forward * distance);
}

// Only records the request for LateUpdate; a call during a running look replaces its point and
// restarts its time.
void CameraLook::StartLookTowardsPos(const Vec3& position, float duration) {
    _startedLookTowards = true;
    _startedLookingTowardsTime = Now();
    _LookingTowardsDuration = duration;
    _lookTowardsPos = position;
}

void CameraLook::LookTowardsPosAtSpeed(const Vec3& position, float speed) {
    if (!Rig()) return;
    // Each call closes a share of the remaining angle: a speed of 5 at 0.02 seconds gives one
    // tenth, so the caller repeats it every frame.
    LookTowardsStep(position, GetWorld().GetTime().DeltaTime() * speed);
}

void CameraLook::KeepLookingAtAFixedPos(const Vec3& lookAtPos, float duration) {
    _startedLookingAtFixedPos = true;
    _startedLookingAtFixedPosTime = Now();
    _LookingAtDurationForFixedPos = duration;
    _fixedLookAtPos = lookAtPos;
}

}  // namespace Tessaly::Brackwell
