#pragma once
// Tween shortcuts for transforms, on the current world's tween manager. Every one targets the
// transform (so Tweens::Kill(&transform) or DOKill(transform) stops them) and is linked to its
// object's life: once the object is destroyed the tween dies silently, without callbacks.
//     DOMove(transform, spot, 0.5f).SetEase(Ease::InOutSine).OnComplete(arrived);
//     DOLocalRotate(spinner, {0, 360, 0}, 2.0f, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::Linear);
// Speed-based (SetSpeedBased) reads the duration as units per second for moves and scales, and as
// degrees per second for rotations (not for look-at, punch, shake or jump).
#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode {
    Fast,           // the shortest way to the end rotation, never more than 180 degrees
    FastBeyond360,  // the Euler angles move from the current ones to the given ones: 720 is two turns
    LocalAxisAdd,   // turns by the given Euler angles about the transform's own axes (endless spins)
    WorldAxisAdd,   // turns by the given Euler angles about the world axes
};

// moves
Tween DOMove(Transform& transform, Vec3 endPosition, float duration);
Tween DOMoveX(Transform& transform, float endX, float duration);
Tween DOMoveY(Transform& transform, float endY, float duration);
Tween DOMoveZ(Transform& transform, float endZ, float duration);
Tween DOLocalMove(Transform& transform, Vec3 endPosition, float duration);
Tween DOLocalMoveX(Transform& transform, float endX, float duration);
Tween DOLocalMoveY(Transform& transform, float endY, float duration);
Tween DOLocalMoveZ(Transform& transform, float endZ, float duration);
// Jumps `numJumps` times (at least one) on the way to `endPosition`, each arc `power` units above the
// straight line between start and end.
Tween DOJump(Transform& transform, Vec3 endPosition, float power, int numJumps, float duration);
Tween DOLocalJump(Transform& transform, Vec3 endPosition, float power, int numJumps, float duration);

// rotations (Euler angles in degrees, as math::Euler reads them)
Tween DORotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& transform, Quat endRotation, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, Quat endRotation, float duration);
// Turns to face `worldPoint` (the facing is worked out when the tween starts).
Tween DOLookAt(Transform& transform, Vec3 worldPoint, float duration, Vec3 up = math::Up);

// scale (local)
Tween DOScale(Transform& transform, Vec3 endScale, float duration);
Tween DOScale(Transform& transform, float endScale, float duration);
Tween DOScaleX(Transform& transform, float endX, float duration);
Tween DOScaleY(Transform& transform, float endY, float duration);
Tween DOScaleZ(Transform& transform, float endZ, float duration);

// punches and shakes (local values; they end exactly where they started)
Tween DOPunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchRotation(Transform& transform, Vec3 punchEuler, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& transform, float duration, Vec3 strengthEuler, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

// The tweens targeting `transform`; each returns how many it affected.
int DOKill(const Transform& transform, bool complete = false);
int DOComplete(const Transform& transform);

}  // namespace engine
