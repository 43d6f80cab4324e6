/*
 * Builds tweens that animate a transform through pairs of getter and setter functions. The public
 * functions choose the property and the space, the helpers above them build the pair, and Bind
 * gives the tween its target and its link to the object's life. The lambdas hold the transform by
 * reference, so that link is what keeps them from running after the object is gone. Where a motion
 * needs state from its start, the getter records it in a shared block that the setter reads at
 * each step.
 */
#include "engine/core/TransformTweens.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

// Every shortcut: targets the transform and dies with its object.
Tween Bind(Tween tween, Transform& transform) {
    // The transform's address is the key by which DOKill and DOComplete find the tween later.
    return tween.SetTarget(&transform).SetLink(transform.Object().Life());
}

// T decides what is blended: a Quat goes from rotation to rotation, while a Vec3 of Euler angles
// moves as plain numbers and can pass 360.
template <typename T, typename Get, typename Set>
Tween Drive(Transform& transform, Get get, Set set, T end, float duration) {
    return Bind(Tweens::To<T>(std::move(get), std::move(set), end, duration), transform);
}

// One axis of a vector property: the other axes keep whatever they hold at each step.
template <typename Read, typename Write>
Tween DriveAxis(Transform& transform, int axis, float end, float duration, Read read, Write write) {
    return Drive<float>(
        transform, [&transform, axis, read] { return read(transform)[axis]; },
        [&transform, axis, read, write](float v) {
            // Reads the whole vector again at each step, so an X tween and a Y tween can run on
            // one transform together without undoing each other.
            Vec3 p = read(transform);
            p[axis] = v;
            write(transform, p);
        },
        end, duration);
}

// Free functions with one common shape, so that DriveAxis, Punch and Shake can take any property
// as a read and write pair.
Vec3 WorldPosition(const Transform& t) { return t.Position(); }
void SetWorldPosition(Transform& t, const Vec3& p) { t.SetPosition(p); }
Vec3 LocalPosition(const Transform& t) { return t.LocalPosition(); }
void SetLocalPosition(Transform& t, const Vec3& p) { t.SetLocalPosition(p); }
Vec3 LocalScale(const Transform& t) { return t.LocalScale(); }
void SetLocalScale(Transform& t, const Vec3& s) { t.SetLocalScale(s); }

Tween Rotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode, bool local) {
    // Both lambdas capture the choice of space, so the modes below work alike for world and local
    // rotation.
    auto read = [&transform, local] { return local ? transform.LocalRotation() : transform.Rotation(); };
    auto write = [&transform, local](const Quat& q) {
        if (local) {
            transform.SetLocalRotation(q);
        } else {
            transform.SetRotation(q);
        }
    };
    switch (mode) {
        case RotateMode::Fast:
            // The end is a single orientation, so whole turns vanish: 360 degrees ends where 0
            // does.
            return Drive<Quat>(transform, read, write, math::Euler(endEuler), duration);
        case RotateMode::FastBeyond360:
            // Starts from the Euler angles of the current rotation and blends the numbers, so
            // going from 90 to 720 about one axis turns 630 degrees.
            return Drive<Vec3>(
                transform, [read] { return math::EulerAngles(read()); },
                [write](Vec3 euler) { write(math::Euler(euler)); }, endEuler, duration);
        case RotateMode::LocalAxisAdd:
        case RotateMode::WorldAxisAdd: {
            // The turn so far, applied to the rotation held when the tween started.
            auto base = std::make_shared<Quat>(1.0f, 0.0f, 0.0f, 0.0f);
            const bool ownAxes = mode == RotateMode::LocalAxisAdd;
            return Drive<Vec3>(
                transform,
                [read, base] {
                    *base = read();
                    // The animated value is the added turn, which starts from zero. The base sits
                    // in a shared pointer because getter and setter are separate lambdas and the
                    // setter must see what the getter stored.
                    return Vec3(0.0f);
                },
                [write, base, ownAxes](Vec3 turned) {
                    // Built from the fixed base at each step and not from the last result, so
                    // rounding errors don't pile up.
                    const Quat turn = math::Euler(turned);
                    // The turn on the right acts about the object's own axes, on the left about
                    // the axes of the space written to. For a local tween those are the parent's
                    // axes.
                    write(ownAxes ? *base * turn : turn * *base);
                },
                endEuler, duration);
        }
    }
    return {};
}

// Animates a progress value from 0 to 1 and computes the position from it: a straight line from
// start to end plus an upward arc.
Tween Jump(Transform& transform, Vec3 endPosition, float power, int numJumps, float duration, bool local) {
    struct Path {
        Vec3 start{0.0f};
    };
    auto path = std::make_shared<Path>();
    // Zero or negative counts act as one jump, which also keeps the arithmetic below meaningful.
    const int jumps = std::max(1, numJumps);
    return Drive<float>(
        transform,
        [&transform, path, local] {
            // Taken in the getter, so the path begins where the transform is when the tween reads
            // its start, not where it was when the tween was created.
            path->start = local ? transform.LocalPosition() : transform.Position();
            return 0.0f;
        },
        [&transform, path, local, endPosition, power, jumps](float t) {
            // Each jump is a parabola over an equal share of the way.
            const float along = t * static_cast<float>(jumps);
            // Progress inside the current jump. With 2 jumps, t = 0.6 gives along = 1.2 and within
            // = 0.2. The small subtraction keeps the end in the last jump: with 3 jumps, t = 1
            // floors to 2, so within is 1.
            const float within = along - std::floor(std::min(along, static_cast<float>(jumps) - 1e-6f));
            // The parabola is 0 at both ends of a jump and 1 in the middle; within = 0.2 gives
            // 0.64. From t = 1 on it is forced to 0, so the tween lands on the end point and an
            // ease that overshoots adds no dip.
            const float arc = t >= 1.0f ? 0.0f : 4.0f * within * (1.0f - within);
            // The arc is added along the up axis of the space written to: the world's, or the
            // parent's for a local jump.
            const Vec3 p = path->start + (endPosition - path->start) * t + math::Up * (power * arc);
            if (local) {
                transform.SetLocalPosition(p);
            } else {
                transform.SetPosition(p);
            }
        },
        1.0f, duration);
}

// Punch and Shake work on Vec3 values, so rotations pass through them as Euler angles in degrees.
Vec3 LocalEuler(const Transform& t) { return t.LocalEulerAngles(); }
void SetLocalEuler(Transform& t, const Vec3& e) { t.SetLocalEulerAngles(e); }

template <typename Read, typename Write>
Tween Punch(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity, Read read, Write write) {
    // Calls Bind directly and not Drive, because a punch has an offset and a vibration instead of
    // an end value.
    return Bind(Tweens::Punch([&transform, read] { return read(transform); },
                              [&transform, write](Vec3 v) { write(transform, v); }, punch, duration, vibrato, elasticity),
                transform);
}

template <typename Read, typename Write>
Tween Shake(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut, Read read,
            Write write) {
    // The read and write pair decides what shakes; the strength is in that property's units, so
    // degrees for rotations.
    return Bind(Tweens::Shake([&transform, read] { return read(transform); },
                              [&transform, write](Vec3 v) { write(transform, v); }, duration, strength, vibrato,
                              randomness, fadeOut),
                transform);
}

}  // namespace

Tween DOMove(Transform& t, Vec3 end, float duration) {
    // The setter converts through the parent at each step, so the end stays a fixed world position
    // even if the parent moves meanwhile.
    return Drive<Vec3>(t, [&t] { return t.Position(); }, [&t](Vec3 p) { t.SetPosition(p); }, end, duration);
}
Tween DOMoveX(Transform& t, float end, float duration) { return DriveAxis(t, 0, end, duration, WorldPosition, SetWorldPosition); }
Tween DOMoveY(Transform& t, float end, float duration) { return DriveAxis(t, 1, end, duration, WorldPosition, SetWorldPosition); }
Tween DOMoveZ(Transform& t, float end, float duration) { return DriveAxis(t, 2, end, duration, WorldPosition, SetWorldPosition); }
Tween DOLocalMove(Transform& t, Vec3 end, float duration) {
    // Works in the parent's space, so the object keeps following its parent while it moves.
    return Drive<Vec3>(t, [&t] { return t.LocalPosition(); }, [&t](Vec3 p) { t.SetLocalPosition(p); }, end, duration);
}
Tween DOLocalMoveX(Transform& t, float end, float duration) { return DriveAxis(t, 0, end, duration, LocalPosition, SetLocalPosition); }
Tween DOLocalMoveY(Transform& t, float end, float duration) { return DriveAxis(t, 1, end, duration, LocalPosition, SetLocalPosition); }
Tween DOLocalMoveZ(Transform& t, float end, float duration) { return DriveAxis(t, 2, end, duration, LocalPosition, SetLocalPosition); }
Tween DOJump(Transform& t, Vec3 end, float power, int numJumps, float duration) {
    return Jump(t, end, power, numJumps, duration, false);
}
Tween DOLocalJump(Transform& t, Vec3 end, float power, int numJumps, float duration) {
    return Jump(t, end, power, numJumps, duration, true);
}

Tween DORotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) { return Rotate(t, endEuler, duration, mode, false); }
Tween DOLocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return Rotate(t, endEuler, duration, mode, true);
}
Tween DORotateQuaternion(Transform& t, Quat end, float duration) {
    // Blends quaternions as RotateMode::Fast does, but takes the end rotation as it is, with no
    // Euler conversion.
    return Drive<Quat>(t, [&t] { return t.Rotation(); }, [&t](Quat q) { t.SetRotation(q); }, end, duration);
}
Tween DOLocalRotateQuaternion(Transform& t, Quat end, float duration) {
    return Drive<Quat>(t, [&t] { return t.LocalRotation(); }, [&t](Quat q) { t.SetLocalRotation(q); }, end, duration);
}

// Animates a fraction from 0 to 1 between two rotations fixed by the getter. If the transform
// moves during the tween, the facing is not worked out again.
Tween DOLookAt(Transform& t, Vec3 worldPoint, float duration, Vec3 up) {
    struct Turn {
        Quat from{1, 0, 0, 0};
        Quat to{1, 0, 0, 0};
    };
    auto turn = std::make_shared<Turn>();
    return Drive<float>(
        t,
        [&t, turn, worldPoint, up] {
            turn->from = t.Rotation();
            const Vec3 toward = worldPoint - t.Position();
            // A point too close to give a direction makes both ends equal, so the transform
            // doesn't turn.
            turn->to = glm::length(toward) > math::kEpsilon ? math::LookRotation(toward, up) : turn->from;
            // The value driven is the fraction k, so 0 stands for the recorded start rotation.
            return 0.0f;
        },
        [&t, turn](float k) { t.SetRotation(glm::normalize(glm::slerp(turn->from, turn->to, k))); }, 1.0f, duration);
}

Tween DOScale(Transform& t, Vec3 end, float duration) {
    return Drive<Vec3>(t, [&t] { return t.LocalScale(); }, [&t](Vec3 s) { t.SetLocalScale(s); }, end, duration);
}
// Spreads the number over all three axes, so the scale ends uniform even if it started uneven.
Tween DOScale(Transform& t, float end, float duration) { return DOScale(t, Vec3(end), duration); }
Tween DOScaleX(Transform& t, float end, float duration) { return DriveAxis(t, 0, end, duration, LocalScale, SetLocalScale); }
Tween DOScaleY(Transform& t, float end, float duration) { return DriveAxis(t, 1, end, duration, LocalScale, SetLocalScale); }
Tween DOScaleZ(Transform& t, float end, float duration) { return DriveAxis(t, 2, end, duration, LocalScale, SetLocalScale); }

Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    // Punches and shakes act on local values, so a moving parent still carries the object along.
    return Punch(t, punch, duration, vibrato, elasticity, LocalPosition, SetLocalPosition);
}
Tween DOPunchRotation(Transform& t, Vec3 punchEuler, float duration, int vibrato, float elasticity) {
    return Punch(t, punchEuler, duration, vibrato, elasticity, LocalEuler, SetLocalEuler);
}
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, punch, duration, vibrato, elasticity, LocalScale, SetLocalScale);
}
Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, fadeOut, LocalPosition, SetLocalPosition);
}
Tween DOShakeRotation(Transform& t, float duration, Vec3 strengthEuler, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, duration, strengthEuler, vibrato, randomness, fadeOut, LocalEuler, SetLocalEuler);
}

// Matches by address, so it also reaches tweens made elsewhere that were given this transform as
// their target.
int DOKill(const Transform& t, bool complete) { return Tweens::Kill(static_cast<const void*>(&t), complete); }
int DOComplete(const Transform& t) { return Tweens::Complete(static_cast<const void*>(&t)); }

}  // namespace engine
