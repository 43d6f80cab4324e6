/*
 * Keeps world poses lazily: setters store local values and mark the subtree dirty, and readers
 * rebuild the matrix and rotation through the parent when the flag is set. World setters convert
 * their input into the parent's space and end in the local setters. Marking can stop early because
 * whatever lies below a dirty transform is dirty too.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* parent = m_owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::MarkDirty() const {
    if (m_dirty) return;  // children of a dirty transform are dirty already
    m_dirty = true;
    for (SceneObject* child : m_owner.Children()) child->GetTransform().MarkDirty();
}

void Transform::Recompute() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) * glm::scale(Mat4(1.0f), m_localScale);
    if (Transform* parent = Parent()) {
        // Asking the parent refreshes it first, so no transform becomes clean under a dirty one.
        // MarkDirty's early return depends on that.
        m_world = parent->LocalToWorld() * local;
        m_worldRotation = glm::normalize(parent->Rotation() * m_localRotation);
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    m_dirty = false;
}

const Mat4& Transform::LocalToWorld() const {
    if (m_dirty) Recompute();
    return m_world;
}

// Inverted anew on each call; only the forward matrix is cached.
Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Transform::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    MarkDirtyForce();
}

void Transform::SetLocalRotation(const Quat& r) {
    m_localRotation = glm::normalize(r);
    MarkDirtyForce();
}

void Transform::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    MarkDirtyForce();
}

void Transform::SetLocalPose(const Vec3& position, const Quat& rotation) {
    m_localPosition = position;
    m_localRotation = glm::normalize(rotation);
    MarkDirtyForce();
}

void Transform::MarkDirtyForce() {
    // Clearing the flag gets past the early return in MarkDirty, so the children are visited even
    // if this transform was dirty already.
    m_dirty = false;
    MarkDirty();
}

Vec3 Transform::Position() const {
    const Mat4& m = LocalToWorld();
    // The fourth column of a glm matrix holds the translation.
    return Vec3(m[3]);
}

Quat Transform::Rotation() const {
    if (m_dirty) Recompute();
    return m_worldRotation;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = m_localScale;
    // Multiplies local scales axis by axis and ignores rotations between the levels: 2 under 3
    // gives 6.
    for (Transform* p = Parent(); p != nullptr; p = p->Parent()) s *= p->m_localScale;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    if (Transform* parent = Parent()) SetLocalPosition(parent->InverseTransformPoint(p));
    else SetLocalPosition(p);
}

void Transform::SetRotation(const Quat& r) {
    // World rotation is parent * local, so the local part is inverse(parent) * world.
    if (Transform* parent = Parent()) SetLocalRotation(glm::inverse(parent->Rotation()) * r);
    else SetLocalRotation(r);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // The local delta is rotated but not scaled, so its length is in world units.
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    Quat q = math::Euler(eulerDegrees);
    // Multiplying on the left turns about world axes, on the right about the transform's own.
    if (worldSpace) SetRotation(q * Rotation());
    else SetLocalRotation(m_localRotation * q);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    // Turns the offset from the point: half a turn about Y around the origin takes (1, 0, 0) to
    // (-1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 dir = worldPoint - Position();
    // A point this close gives no usable direction, so the rotation is kept.
    if (glm::length(dir) < math::kEpsilon) return;
    SetRotation(math::LookRotation(dir, up));
}

}  // namespace engine
