/*
 * Keeps a joint component's settings and passes them to a Bullet constraint owned by the physics
 * state. Enabling obtains a joint proxy and disabling returns it; between the two, changes take
 * one of two paths. Structural settings mark the proxy dirty, and those that move the joint frame
 * also drop the captured frames. Drive settings skip the dirty mark and are written straight to
 * the live constraint.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace engine {

ConfigurableJoint::~ConfigurableJoint() {
    if (m_proxy && m_physics) m_physics->State().RemoveJoint(*m_proxy);
}

void ConfigurableJoint::Reflect(TypeBuilder<ConfigurableJoint>& t) {
    t.Field("m_ConnectedBody", &ConfigurableJoint::m_ConnectedBody);
    t.Field("m_Anchor", &ConfigurableJoint::m_Anchor);
    t.Field("m_Axis", &ConfigurableJoint::m_Axis);
    t.Field("m_SecondaryAxis", &ConfigurableJoint::m_SecondaryAxis);
    t.Field("m_XMotion", &ConfigurableJoint::m_XMotion);
    t.Field("m_YMotion", &ConfigurableJoint::m_YMotion);
    t.Field("m_ZMotion", &ConfigurableJoint::m_ZMotion);
    t.Field("m_AngularXMotion", &ConfigurableJoint::m_AngularXMotion);
    t.Field("m_AngularYMotion", &ConfigurableJoint::m_AngularYMotion);
    t.Field("m_AngularZMotion", &ConfigurableJoint::m_AngularZMotion);
    t.Field("m_LinearLimit", &ConfigurableJoint::m_LinearLimit);
    t.Field("m_LowAngularXLimit", &ConfigurableJoint::m_LowAngularXLimit);
    t.Field("m_HighAngularXLimit", &ConfigurableJoint::m_HighAngularXLimit);
    t.Field("m_AngularYLimit", &ConfigurableJoint::m_AngularYLimit);
    t.Field("m_AngularZLimit", &ConfigurableJoint::m_AngularZLimit);
    t.Field("m_TargetAngularVelocity", &ConfigurableJoint::m_TargetAngularVelocity);
    t.Field("m_AngularDriveMaximumForce", &ConfigurableJoint::m_AngularDriveMaximumForce);
    t.Field("m_BreakForce", &ConfigurableJoint::m_BreakForce);
    t.Field("m_EnableCollision", &ConfigurableJoint::m_EnableCollision);
}

void ConfigurableJoint::OnEnable() {
    if (!m_physics) m_physics = PhysicsWorld::Of(GetWorld());
    // There is no warn-once flag here, so each enable in a world without physics warns again and
    // looks the world up again.
    if (!m_physics) {
        log::Warning("physics: {}: ConfigurableJoint is not simulated: the world has no PhysicsWorld", GetObject().Path());
        return;
    }
    if (!m_proxy) m_proxy = m_physics->State().AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
    if (!m_proxy || !m_physics) return;
    m_physics->State().RemoveJoint(*m_proxy);
    m_proxy = nullptr;
}

void ConfigurableJoint::MarkJointDirty() {
    if (m_proxy && m_physics) m_physics->State().MarkDirty(*m_proxy);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody.Reset(body);
    // The captured frames depend on the connected body, the anchor and the axes, so changing any
    // of these discards them. The flag is cleared before the joint is marked dirty so that the
    // rebuild sees it.
    if (m_proxy) m_proxy->framesCaptured = false;
    MarkJointDirty();
}

void ConfigurableJoint::SetAnchor(const Vec3& anchor) {
    m_Anchor = anchor;
    if (m_proxy) m_proxy->framesCaptured = false;
    MarkJointDirty();
}

void ConfigurableJoint::SetAxes(const Vec3& axis, const Vec3& secondaryAxis) {
    m_Axis = axis;
    m_SecondaryAxis = secondaryAxis;
    if (m_proxy) m_proxy->framesCaptured = false;
    MarkJointDirty();
}

void ConfigurableJoint::SetLinearMotion(JointMotion x, JointMotion y, JointMotion z) {
    m_XMotion = x;
    m_YMotion = y;
    m_ZMotion = z;
    // Motions and limits leave framesCaptured alone: the rest pose stays the one already captured,
    // even if the bodies have moved since.
    MarkJointDirty();
}

void ConfigurableJoint::SetAngularMotion(JointMotion x, JointMotion y, JointMotion z) {
    m_AngularXMotion = x;
    m_AngularYMotion = y;
    m_AngularZMotion = z;
    MarkJointDirty();
}

void ConfigurableJoint::SetLinearLimit(float limit) {
    m_LinearLimit = limit;
    MarkJointDirty();
}

void ConfigurableJoint::SetAngularXLimits(float low, float high) {
    m_LowAngularXLimit = low;
    m_HighAngularXLimit = high;
    MarkJointDirty();
}

void ConfigurableJoint::SetAngularYLimit(float limit) {
    m_AngularYLimit = limit;
    MarkJointDirty();
}

void ConfigurableJoint::SetAngularZLimit(float limit) {
    m_AngularZLimit = limit;
    MarkJointDirty();
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vec3& velocity) {
    m_TargetAngularVelocity = velocity;
    ApplyDrive();
}

void ConfigurableJoint::SetAngularDriveMaximumForce(float force) {
    // A negative force becomes 0, which ApplyDrive takes as drive off.
    m_AngularDriveMaximumForce = std::max(0.0f, force);
    ApplyDrive();
}

void ConfigurableJoint::SetBreakForce(float force) {
    // Zero, negative and NaN all fail the comparison and store kUnbreakable, so SetBreakForce(0)
    // makes the joint unbreakable rather than fragile.
    m_BreakForce = force > 0.0f ? force : kUnbreakable;
    MarkJointDirty();
}

// The broken state lives in the proxy, so a disabled joint reports false whatever happened before.
bool ConfigurableJoint::IsBroken() const { return m_proxy && m_proxy->broken; }

// Copies the drive fields to the constraint. Without one it does nothing, and the values remain in
// the fields.
void ConfigurableJoint::ApplyDrive() {
    if (!m_proxy || !m_proxy->constraint) return;
    btGeneric6DofSpring2Constraint& c = *m_proxy->constraint;
    const bool on = m_AngularDriveMaximumForce > 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Bullet numbers the six axes with 0 to 2 linear and 3 to 5 angular, so axis 1 here is
        // constraint index 4. With the drive off, the motor is disabled and its old target is left
        // in place.
        c.enableMotor(3 + axis, on);
        if (!on) continue;
        c.setTargetVelocity(3 + axis, m_TargetAngularVelocity[axis]);
        c.setMaxMotorForce(3 + axis, m_AngularDriveMaximumForce);
    }
    // A sleeping body is not solved, so a new target would have no effect until something else
    // woke it.
    if (m_proxy->bodyA) m_proxy->bodyA->body->activate(true);
}

}  // namespace engine
