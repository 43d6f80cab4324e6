#pragma once
// NavMeshAgent: puts its object in the navigation crowd while enabled. The NavigationSystem steps the crowd
// each physics step and writes the agent's position (and heading, unless UpdateRotation is off) to the
// object; moving the object from other code warps the agent there. Disabling the component drops the path
// and takes the agent out of the crowd; its settings stay in the fields.
#include "engine/core/Component.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
    DORVANE_OBJECT(NavMeshAgent, Component)

public:
    float m_Speed = 3.5f;
    float m_AngularSpeed = 120.0f;
    float m_Acceleration = 8.0f;
    float m_StoppingDistance = 0.0f;
    bool m_AutoBraking = true;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    NavAvoidance m_ObstacleAvoidance = NavAvoidance::High;
    int m_AvoidancePriority = 50;
    int m_AreaMask = -1;
    bool m_UpdateRotation = true;

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    // ---- path ----
    // False when the agent is disabled, off the mesh, or nothing of the mesh lies near `target`.
    bool SetDestination(const Vec3& target);
    Vec3 Destination() const;
    void ResetPath();
    bool Warp(const Vec3& position);
    void Stop() { SetIsStopped(true); }
    void Resume() { SetIsStopped(false); }
    bool IsStopped() const;
    void SetIsStopped(bool stopped);

    bool IsOnNavMesh() const;
    bool HasPath() const;
    bool PathPending() const;
    NavPathStatus PathStatus() const;
    float RemainingDistance() const;
    bool HasArrived() const;
    NavPath Path() const;
    // A path from the agent to `target` over its areas, without following it.
    bool CalculatePath(const Vec3& target, NavPath& path) const;

    // ---- motion ----
    Vec3 Velocity() const;
    Vec3 DesiredVelocity() const;
    Vec3 SteeringTarget() const;
    Vec3 NextPosition() const;

    // ---- settings (fields and the live agent together) ----
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed);
    float StoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance);
    float Acceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    bool UpdateRotation() const { return m_UpdateRotation; }
    void SetUpdateRotation(bool update);
    int AvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int priority);
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    std::uint32_t AreaMask() const { return static_cast<std::uint32_t>(m_AreaMask) & kNavAllAreas; }
    void SetAreaMask(std::uint32_t mask);

    NavAgentId AgentId() const { return agent; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the navigation system around each crowd step.
    void FollowTransform();
    void WriteTransform();

private:
    NavAgentParams Params() const;
    void PushParams();
    NavCrowd* Crowd() const;
    void Leave();

    NavigationSystem* system = nullptr;
    NavAgentId agent;
    Vec3 lastWritten{0.0f};
};

}  // namespace engine
