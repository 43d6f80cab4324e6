/*
 * Holds the pose of one scene object, with the local values as the source of truth. The world
 * matrix and world rotation are caches guarded by m_dirty, and const getters may refill them. The
 * parent is looked up through the owner on demand and not stored, so a change of parent has to
 * mark the transform dirty.
 */
#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are derived from
// the parent chain on demand and cached until something above changes.
#include "engine/base/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    // The owner passes itself while it is still being constructed, so this may only bind the
    // reference and not use the object.
    explicit Transform(SceneObject& owner) : m_owner(owner) {}
    // A transform stays bound to one owner and one address; tweens use that address as their
    // target.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return m_owner; }
    Transform* Parent() const;

    // local
    const Vec3& LocalPosition() const { return m_localPosition; }
    const Quat& LocalRotation() const { return m_localRotation; }
    const Vec3& LocalScale() const { return m_localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return math::EulerAngles(m_localRotation); }
    // Stored as a quaternion, so whole turns are lost: 370 degrees and 10 degrees give the same
    // rotation.
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    void SetLocalPose(const Vec3& position, const Quat& rotation);

    // world
    Vec3 Position() const;
    Quat Rotation() const;
    // The per-axis product of the local scales up the chain, computed on each call.
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& r);
    const Mat4& LocalToWorld() const;
    // Costs a matrix inversion per call, so keep the result when converting many points.
    Mat4 WorldToLocal() const;

    // directions
    Vec3 Forward() const { return Rotation() * math::Forward; }
    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }
    void SetForward(const Vec3& forward) { SetRotation(math::LookRotation(forward)); }

    // conversions
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Directions are only rotated: position and scale have no effect and the length is kept.
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    // motion
    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& up = math::Up);

    // Called by the hierarchy when an ancestor moves.
    void MarkDirty() const;

private:
    void Recompute() const;
    // Used by the local setters to push the dirty mark to the children whatever the flag held
    // before.
    void MarkDirtyForce();

    SceneObject& m_owner;
    Vec3 m_localPosition{0.0f};
    // The glm constructor takes w first, so this is the identity rotation.
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1.0f};
    mutable Mat4 m_world{1.0f};
    // Kept beside the matrix so that scale never has to be separated from rotation.
    mutable Quat m_worldRotation{1, 0, 0, 0};
    // Starts true so that the first read computes the world values. While it is true, the flags of
    // all descendants must be true as well.
    mutable bool m_dirty = true;
};

}  // namespace engine
