/*
 * Turns the component's settings and calls into operations on the Bullet body behind m_proxy,
 * which exists from a successful OnEnable until OnDisable or destruction. Without a proxy,
 * velocities go to pending fields, moves go straight to the transform, and forces are dropped.
 * Some settings reach the body only through a rebuild: their setters mark the proxy dirty, and the
 * force methods flush that through SyncPending before they touch the body. Pose getters fall back
 * to the transform until the body is in the world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::ToBt;
using detail::ToVec3;

// Covers a component destroyed while it still has a proxy; after OnDisable the pointer is null and
// nothing is removed twice.
Rigidbody::~Rigidbody() {
    if (m_proxy && m_physics) m_physics->State().RemoveBody(*m_proxy);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("m_Mass", &Rigidbody::m_Mass);
    t.Field("m_Drag", &Rigidbody::m_Drag);
    t.Field("m_AngularDrag", &Rigidbody::m_AngularDrag);
    t.Field("m_UseGravity", &Rigidbody::m_UseGravity);
    t.Field("m_IsKinematic", &Rigidbody::m_IsKinematic);
    t.Field("m_Interpolation", &Rigidbody::m_Interpolation);
    t.Field("m_CollisionDetection", &Rigidbody::m_CollisionDetection);
    t.Field("m_Constraints", &Rigidbody::m_Constraints);
}

// The physics world is looked up once and kept across disable and enable. The mass is checked here
// as well as in SetMass because a reflected field can be filled without the setter, and this must
// happen before AddBody reads the component.
void Rigidbody::OnEnable() {
    if (!m_physics) m_physics = PhysicsWorld::Of(GetWorld());
    if (!m_physics) {
        log::Warning("physics: {}: Rigidbody is not simulated: the world has no PhysicsWorld", GetObject().Path());
        return;
    }
    // Written as a negated comparison so that NaN fails it too; infinity needs the second test.
    if (!(m_Mass > 0.0f) || !std::isfinite(m_Mass)) {
        log::Warning("physics: {}: Rigidbody.m_Mass {} is not a positive number; using 1", GetObject().Path(), m_Mass);
        m_Mass = 1.0f;
    }
    if (!m_proxy) m_proxy = m_physics->State().AddBody(*this);
}

// Clearing the pointer sends later calls down their no-proxy paths and lets the next OnEnable add
// a new body.
void Rigidbody::OnDisable() {
    if (!m_proxy || !m_physics) return;
    m_physics->State().RemoveBody(*m_proxy);
    m_proxy = nullptr;
}

// SyncDirty takes no body, so this flushes the world's pending rebuilds, not just this one.
// Callers take their reference to the btRigidBody only afterwards.
void Rigidbody::SyncPending() const {
    // Forces need the body's real mass and shape, which a setter may have changed this frame.
    if (m_proxy && m_physics && m_proxy->dirty) m_physics->State().SyncDirty();
}

void Rigidbody::MarkBodyDirty() {
    if (m_proxy && m_physics) m_physics->State().MarkDirty(*m_proxy);
}

// ---------------------------------------------------------------- settings

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) return;
    m_Mass = mass;
    MarkBodyDirty();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_IsKinematic == kinematic) return;
    m_IsKinematic = kinematic;
    MarkBodyDirty();
}

// Acts at once, with no rebuild. The Bullet flag only stops the world from assigning its gravity
// to the body; the gravity already stored on the body has to be set separately, and a sleeping
// body must be woken or it would not react. Outside the world only the setting is stored.
void Rigidbody::SetUseGravity(bool useGravity) {
    m_UseGravity = useGravity;
    if (!m_proxy || !m_proxy->inWorld) return;
    btRigidBody& body = *m_proxy->body;
    if (useGravity) body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!m_proxy->kinematic) {
        body.setGravity(useGravity ? m_physics->State().dynamics->getGravity() : btVector3(0, 0, 0));
        body.activate(true);
    }
}

// std::max returns its first argument when the comparison fails, so NaN becomes 0 just as negative
// values do.
void Rigidbody::SetDrag(float drag) { m_Drag = std::max(0.0f, drag); }

void Rigidbody::SetAngularDrag(float drag) { m_AngularDrag = std::max(0.0f, drag); }

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (m_CollisionDetection == mode) return;
    m_CollisionDetection = mode;
    MarkBodyDirty();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) { m_Interpolation = interpolation; }

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_Constraints = constraints;
    MarkBodyDirty();
}

// ---------------------------------------------------------------- state

Vec3 Rigidbody::Velocity() const { return m_proxy ? ToVec3(m_proxy->body->getLinearVelocity()) : m_pendingVelocity; }

// A zero velocity does not wake a sleeping body, so clearing the velocity every frame lets it
// rest.
void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (!m_proxy) {
        m_pendingVelocity = velocity;
        return;
    }
    m_proxy->body->setLinearVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0.0f) m_proxy->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return m_proxy ? ToVec3(m_proxy->body->getAngularVelocity()) : m_pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (!m_proxy) {
        m_pendingAngularVelocity = velocity;
        return;
    }
    m_proxy->body->setAngularVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0.0f) m_proxy->body->activate(true);
}

// Bullet keeps a body's origin at its centre of mass, so the object's position has to be derived
// through BodyObjectPose instead of read from the body directly.
Vec3 Rigidbody::Position() const {
    if (!m_proxy || !m_proxy->inWorld) return GetTransform().Position();
    return detail::BodyObjectPose(*m_proxy).position;
}

Quat Rigidbody::Rotation() const {
    if (!m_proxy || !m_proxy->inWorld) return GetTransform().Rotation();
    return detail::BodyObjectPose(*m_proxy).rotation;
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    if (!m_proxy || !m_proxy->inWorld) return GetTransform().Position();
    return ToVec3(m_proxy->body->getCenterOfMassPosition());
}

// Adds the spin's share to the linear velocity. Bullet expects the offset from the centre of mass
// in world axes: velocity (1, 0, 0) and spin (0, 0, 2) at offset (3, 0, 0) give (1, 6, 0). Without
// a proxy the pending spin is left out.
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!m_proxy) return m_pendingVelocity;
    return ToVec3(m_proxy->body->getVelocityInLocalPoint(ToBt(worldPoint) - m_proxy->body->getCenterOfMassPosition()));
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    SyncPending();
    if (!m_proxy || m_IsKinematic) return;
    btRigidBody& body = *m_proxy->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force * m_Mass)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        // Bullet's apply calls honour the linear factor themselves; writing the velocity directly
        // does not, so locked axes must be masked here.
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    SyncPending();
    if (!m_proxy || m_IsKinematic) return;
    btRigidBody& body = *m_proxy->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(torque)); break;
        // A torque would be divided by the inertia, so the spin is written directly: 5 about an
        // axis with a last step of 0.02 adds 0.1 radians per second.
        case ForceMode::Acceleration:
            // Mass-free: the angular velocity changes as if the step had run with this acceleration.
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBt(torque) * m_physics->State().lastStep * body.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(Rotation() * torque, mode); }

// The arm runs from the centre of mass in world axes, so a push off centre also spins the body.
// The mass-scaled modes make only the linear change independent of mass; the spin still depends on
// the inertia.
void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    SyncPending();
    if (!m_proxy || m_IsKinematic) return;
    btRigidBody& body = *m_proxy->body;
    body.activate(true);
    const btVector3 arm = ToBt(position) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body.applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: body.applyForce(ToBt(force * m_Mass), arm); break;
        case ForceMode::Impulse: body.applyImpulse(ToBt(force), arm); break;
        case ForceMode::VelocityChange: body.applyImpulse(ToBt(force * m_Mass), arm); break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    SyncPending();
    if (!m_proxy || m_IsKinematic) return;
    btRigidBody& body = *m_proxy->body;
    const Vec3 com = ToVec3(body.getCenterOfMassPosition());
    // The body's nearest point to the blast: its bounds clamp the blast centre.
    Vec3 nearest = com;
    if (!m_proxy->solids.empty() && m_proxy->inWorld) {
        btVector3 lo, hi;
        body.getAabb(lo, hi);
        nearest = glm::clamp(position, ToVec3(lo), ToVec3(hi));
    }
    // Measured from the real blast centre, not the lowered one. A centre inside the bounds gives
    // distance 0 and full strength; at distance 4 of radius 10 the factor is 0.6.
    const float distance = glm::length(nearest - position);
    if (radius > 0.0f && distance > radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Lowering the apparent blast centre tilts the push upwards.
    const Vec3 apparent = position - math::Up * upwardsModifier;
    Vec3 direction = nearest - apparent;
    // With the blast inside the bounds and no upward modifier the direction has no length and
    // could not be normalized. The push then goes from the blast towards the centre of mass, or
    // straight up if those coincide as well.
    if (glm::dot(direction, direction) < 1e-12f) direction = com - apparent;
    if (glm::dot(direction, direction) < 1e-12f) direction = math::Up;
    AddForceAtPosition(math::Normalize(direction) * explosionForce * falloff, nearest, mode);
}

// ---------------------------------------------------------------- kinematic motion

void Rigidbody::MovePosition(const Vec3& position) {
    if (!m_proxy) {
        GetTransform().SetPosition(position);
        return;
    }
    m_proxy->hasMovePosition = true;
    m_proxy->movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!m_proxy) {
        GetTransform().SetRotation(rotation);
        return;
    }
    m_proxy->hasMoveRotation = true;
    m_proxy->moveRotation = glm::normalize(rotation);
}

// ---------------------------------------------------------------- sleeping

void Rigidbody::Sleep() {
    if (!m_proxy || m_proxy->kinematic) return;
    btRigidBody& body = *m_proxy->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

// Forcing the state gets past those same refusals; activate then also resets the idle timer, so
// the body does not drop back to sleep at once.
void Rigidbody::WakeUp() {
    if (!m_proxy || m_proxy->kinematic) return;
    m_proxy->body->forceActivationState(ACTIVE_TAG);
    m_proxy->body->activate(true);
}

// A body that Bullet merely considers ready for sleep still counts as awake.
bool Rigidbody::IsSleeping() const {
    if (!m_proxy || m_proxy->kinematic) return false;
    return m_proxy->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
