/*
 * Drives the player along a spline by feeding look targets and forward input to the character kit.
 * Each Update projects the player's position onto the path as a fraction from 0 to 1, aims the
 * view at one point ahead and runs by the distance to a nearer one. Running depends on looking,
 * because the move input is forward only and the view does the steering. Every run step also
 * records how far the player moved, and a full record with almost no movement triggers a teleport
 * ahead.
 */
#include "game/player/MoveAlongSpline.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineContainer.h"
#include "framework/HelperMath.h"
#include "game/player/kit/CameraLook.h"
#include "game/player/kit/Character.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Dorvane::Characters::Behaviours::Player {

void MoveAlongSpline::Reflect(engine::TypeBuilder<MoveAlongSpline>& t) {
    t.Field("m_Path", &MoveAlongSpline::m_Path);
    t.Field("m_Look", &MoveAlongSpline::m_Look);
    t.Field("m_LookLookAhead", &MoveAlongSpline::m_LookLookAhead);
    t.Field("m_LookOffset", &MoveAlongSpline::m_LookOffset);
    t.Field("LOOK_SPEED", &MoveAlongSpline::LOOK_SPEED);
    t.Field("m_Move", &MoveAlongSpline::m_Move);
    t.Field("m_LookAhead", &MoveAlongSpline::m_LookAhead);
    t.Field("m_SteerAngleLimit", &MoveAlongSpline::m_SteerAngleLimit);
    t.Field("m_SteerSpeedMultiplier", &MoveAlongSpline::m_SteerSpeedMultiplier);
    t.Field("m_StartDelay", &MoveAlongSpline::m_StartDelay);
    t.Field("m_SplineRange", &MoveAlongSpline::m_SplineRange);
    t.Field("m_GroundLayer", &MoveAlongSpline::m_GroundLayer);
    t.Field("m_StuckTimer", &MoveAlongSpline::m_StuckTimer);
}

void MoveAlongSpline::Awake() {
    _character.Reset(GetComponent<Tessaly::Brackwell::Character>());
    _cameraLook.Reset(GetComponentInChildren<Tessaly::Brackwell::CameraLook>());
    ResetStuckRecord();
}

void MoveAlongSpline::SetLook(bool look) {
    m_Look = look;
    if (!look && _character) _character->Look(engine::Vec2(0.0f));
}

void MoveAlongSpline::SetMove(bool move) {
    m_Move = move;
    if (!move && _character) _character->Move(engine::Vec2(0.0f));
}

double MoveAlongSpline::Project() const { return m_Path->Project(GetTransform().Position()).t; }

void MoveAlongSpline::Update() {
    if (m_StartDelay.Wait()) {
        // Cleared throughout the delay, so waiting at the start never counts as being stuck.
        ResetStuckRecord();
        return;
    }
    if (_compensationInProgress || !m_Path) return;
    if (m_Look) PathLook();
    if (m_Move && m_Look) PathRun();
    // Stored last, because the stuck check measures this frame's movement against the position the
    // previous frame ended with. A teleport made this frame is stored too and so adds nothing to
    // the next measurement.
    _positionAtLastFrame = GetTransform().Position();
}

void MoveAlongSpline::PathLook() {
    _currentPercentage = Project();
    _lookLookaheadPercentage = _currentPercentage + m_LookLookAhead;
    // The view aims further ahead than the run, so it stops first: with the defaults, turning ends
    // past 0.95 of the path and running at 0.99.
    if (_lookLookaheadPercentage > 1.0) {
        if (_character) _character->Look(engine::Vec2(0.0f));
        return;
    }
    targetLookAt = m_Path->EvaluatePosition(static_cast<float>(_lookLookaheadPercentage)) + m_LookOffset;
    if (_cameraLook) _cameraLook->LookTowardsPosAtSpeed(targetLookAt, LOOK_SPEED);
}

// Maps the horizontal angle between the body and _lookDir to a speed factor, slower for sharper
// angles. A direction too short to normalize leaves the angle at 0, which lies below the default
// low limit of 10 degrees and gives the full factor of 1.
float MoveAlongSpline::SteerFactor() const {
    auto flat = [](engine::Vec3 v) {
        v.y = 0.0f;
        return v;
    };
    const engine::Vec3 forward = flat(GetTransform().Forward());
    const engine::Vec3 look = flat(_lookDir);
    float angle = 0.0f;
    if (glm::length(forward) > 1e-5f && glm::length(look) > 1e-5f)
        angle = std::acos(std::clamp(glm::dot(glm::normalize(forward), glm::normalize(look)), -1.0f, 1.0f)) * engine::math::kRad2Deg;
    // Equal limits would divide by zero: the factor is then the one at the low end.
    if (m_SteerAngleLimit.x == m_SteerAngleLimit.y) return angle <= m_SteerAngleLimit.x ? m_SteerSpeedMultiplier.y : m_SteerSpeedMultiplier.x;
    return KorvaKit::Utilities::Helper::RemapClamped(angle, m_SteerAngleLimit.x, m_SteerAngleLimit.y, m_SteerSpeedMultiplier.y,
                                                     m_SteerSpeedMultiplier.x);
}

void MoveAlongSpline::PathRun() {
    _currentPercentage = Project();
    _lookaheadPercentage = _currentPercentage + m_LookAhead;
    if (_lookaheadPercentage >= 1.0) {
        // Goes through SetMove so that the kit's input is zeroed as well; clearing the flag alone
        // would leave the last push in force.
        SetMove(false);
        return;
    }
    const engine::Vec3 ahead = m_Path->EvaluatePosition(static_cast<float>(_lookaheadPercentage));
    const float distance = glm::distance(GetTransform().Position(), ahead);
    // The input equals the distance when the point ahead is nearer than one unit, so 0.4 units
    // gives 0.4 before steering, and it is capped at 1 beyond that.
    if (_character) _character->Move({0.0f, std::min(distance, 1.0f) * SteerFactor()});
    CheckStuck();
}

void MoveAlongSpline::CheckStuck() {
    _movementDelta = glm::distance(_positionAtLastFrame, GetTransform().Position());
    // Dropping the oldest entry first keeps the window at 60 movements. It counts frames, so the
    // time it spans varies with the frame rate.
    if (_movementsInLastFrames.size() >= MovementRecordingCapacity) _movementsInLastFrames.pop_front();
    _movementsInLastFrames.push_back(_movementDelta);
    _movementAmountInLastSecond = std::accumulate(_movementsInLastFrames.begin(), _movementsInLastFrames.end(), 0.0f);
    // The window must be full, or the first few frames of a run would look stuck because their sum
    // is still small. The timer comes last, so it is polled only while the player is really held
    // still.
    if (_movementAmountInLastSecond < kStuckMovement && _movementsInLastFrames.size() >= MovementRecordingCapacity &&
        !m_StuckTimer.Wait())
        FixStuck();
}

void MoveAlongSpline::FixStuck() {
    _compensationInProgress = true;
    // Capped at 1 so that the position evaluated never lies beyond the path's end.
    const double ahead = std::min(Project() + m_LookAhead, 1.0);
    // A safety net, not a way along: a path that needs it runs into something a designer should move.
    const engine::Vec3 at = GetTransform().Position();
    engine::log::Warning("MoveAlongSpline: the player was stuck at ({:.1f}, {:.1f}, {:.1f}) on the path; placed ahead of it", at.x, at.y,
                         at.z);
    PlaceAt(m_Path->EvaluatePosition(static_cast<float>(ahead)) + engine::math::Up);
    _compensationInProgress = false;
}

void MoveAlongSpline::ResetStuckRecord() {
    _movementAmountInLastSecond = 0.0f;
    _movementDelta = 0.0f;
    _movementsInLastFrames.clear();
    _positionAtLastFrame = GetTransform().Position();
}

void MoveAlongSpline::PlaceAt(const engine::Vec3& position) {
    // The character controller moves from wherever the transform is: setting it is a teleport.
    GetTransform().SetPosition(position);
}

void MoveAlongSpline::SetAtSpline() {
    if (!m_Path) return;
    PlaceAt(m_Path->EvaluatePosition(m_SplineRange));
    GetTransform().SetRotation(m_Path->EvaluateRotation(m_SplineRange));
}

void MoveAlongSpline::MoveToSplineFirstPoint() {
    if (!m_Path || m_Path->KnotCount() == 0) return;
    PlaceAt(m_Path->KnotPosition(0));
    // Only the yaw is taken from the path, which keeps the body upright where the path starts on a
    // slope.
    const engine::Vec3 euler = engine::math::EulerAngles(m_Path->EvaluateRotation(0.0f));
    GetTransform().SetRotation(engine::math::Euler({0.0f, euler.y, 0.0f}));
}

}  // namespace Dorvane::Characters::Behaviours::Player
