#pragma once
// Rigidbody: makes its object (and the colliders on it and below it, up to the next Rigidbody) one
// simulated body. Mass is spread over the colliders by volume; the centre of mass follows from them.
// Setters that change the body's make-up (mass, kinematic flag, collision detection) mark it dirty and
// it is rebuilt once before the next step; velocities and forces act at once.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyProxy;
struct PhysicsState;
}  // namespace detail

class Rigidbody : public Component {
    DORVANE_OBJECT(Rigidbody, Component)

public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // ---- settings ----
    float Mass() const { return m_Mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity);
    // Linear and angular drag: each step velocity *= 1 / (1 + step × drag).
    float Drag() const { return m_Drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    // Continuous detection sweeps fast bodies (projectiles) so they cannot pass through thin walls.
    CollisionDetectionMode GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Interpolated bodies move their transform smoothly between physics steps.
    RigidbodyInterpolation Interpolation() const { return m_Interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    RigidbodyConstraints Constraints() const { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // ---- state ----
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    // The pose physics holds for the object (not interpolated).
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 WorldCenterOfMass() const;
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // ---- forces (Force and Acceleration act over the coming step, the others at once) ----
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // A blast at `position`: pushes along the line from the blast (lowered by `upwardsModifier`, which
    // lifts bodies) to the body's nearest point, falling off linearly to nothing at `radius` (0: no
    // fall-off). Bodies farther than `radius` are not touched. Call it every step with ForceMode::Force
    // for a lasting push.
    void AddExplosionForce(float explosionForce, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // ---- kinematic motion: reach the pose during the next step, pushing what is in the way ----
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // ---- sleeping ----
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    friend struct detail::PhysicsState;
    void MarkBodyDirty();
    void SyncPending() const;

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    RigidbodyInterpolation m_Interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode m_CollisionDetection = CollisionDetectionMode::Discrete;
    RigidbodyConstraints m_Constraints = RigidbodyConstraints::None;

    PhysicsWorld* m_physics = nullptr;
    detail::BodyProxy* m_proxy = nullptr;
    // Velocities set before the body is simulated; applied when it is.
    Vec3 m_pendingVelocity{0.0f};
    Vec3 m_pendingAngularVelocity{0.0f};
};

}  // namespace engine
