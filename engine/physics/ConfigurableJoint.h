#pragma once
// ConfigurableJoint: ties the Rigidbody on its object to a connected body (or to the world when there
// is none) at an anchor, with each linear and angular axis locked, limited or free. Ragdoll bones use
// locked linear axes and limited angular ones; a target angular velocity drive turns the joint.
// The joint frame: X along m_Axis, Y along m_SecondaryAxis (made perpendicular), Z their cross product,
// all in the object's local space. The rest pose is the bodies' relative pose when the joint is first
// built.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/physics/PhysicsTypes.h"

#include <limits>

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct JointProxy;
struct PhysicsState;
}  // namespace detail

enum class JointMotion { Locked = 0, Limited = 1, Free = 2 };

class ConfigurableJoint : public Component {
    DORVANE_OBJECT(ConfigurableJoint, Component)

public:
    static constexpr float kUnbreakable = std::numeric_limits<float>::max();

    ConfigurableJoint() = default;
    ~ConfigurableJoint() override;

    Rigidbody* ConnectedBody() const { return m_ConnectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vec3& Anchor() const { return m_Anchor; }
    void SetAnchor(const Vec3& anchor);
    void SetAxes(const Vec3& axis, const Vec3& secondaryAxis);

    void SetLinearMotion(JointMotion x, JointMotion y, JointMotion z);
    void SetAngularMotion(JointMotion x, JointMotion y, JointMotion z);
    void SetLinearLimit(float limit);
    // Degrees: twist about X from low to high, swing about Y and Z within ± the limit.
    void SetAngularXLimits(float low, float high);
    void SetAngularYLimit(float limit);
    void SetAngularZLimit(float limit);

    // The drive: the joint turns at this rate (radians per second about the joint's axes) with at most
    // the drive's force. Takes effect at once.
    const Vec3& TargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vec3& velocity);
    float AngularDriveMaximumForce() const { return m_AngularDriveMaximumForce; }
    void SetAngularDriveMaximumForce(float force);

    float BreakForce() const { return m_BreakForce; }
    void SetBreakForce(float force);
    bool IsBroken() const;
    // Raised after the step in which the joint broke, with the break force it exceeded.
    Event<ConfigurableJoint, float> OnJointBreak;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<ConfigurableJoint>& t);

private:
    friend struct detail::PhysicsState;
    void RaiseJointBreak() { OnJointBreak.Raise(m_BreakForce); }
    void MarkJointDirty();
    void ApplyDrive();

    Ref<Rigidbody> m_ConnectedBody;
    Vec3 m_Anchor{0.0f};
    Vec3 m_Axis{1.0f, 0.0f, 0.0f};
    Vec3 m_SecondaryAxis{0.0f, 1.0f, 0.0f};
    JointMotion m_XMotion = JointMotion::Free;
    JointMotion m_YMotion = JointMotion::Free;
    JointMotion m_ZMotion = JointMotion::Free;
    JointMotion m_AngularXMotion = JointMotion::Free;
    JointMotion m_AngularYMotion = JointMotion::Free;
    JointMotion m_AngularZMotion = JointMotion::Free;
    float m_LinearLimit = 0.0f;
    float m_LowAngularXLimit = 0.0f;
    float m_HighAngularXLimit = 0.0f;
    float m_AngularYLimit = 0.0f;
    float m_AngularZLimit = 0.0f;
    Vec3 m_TargetAngularVelocity{0.0f};
    float m_AngularDriveMaximumForce = 0.0f;  // 0: no drive
    float m_BreakForce = kUnbreakable;
    bool m_EnableCollision = false;

    PhysicsWorld* m_physics = nullptr;
    detail::JointProxy* m_proxy = nullptr;
};

}  // namespace engine
