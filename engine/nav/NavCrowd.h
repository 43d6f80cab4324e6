#pragma once
// Agents walking the surfaces of a NavWorld, steered by DetourCrowd (one crowd per surface). An agent lives
// in the frame of the surface it stands on, so a moving surface carries it. When its surface is disabled or
// removed it steps onto another enabled surface close by (a neighbouring road tile), keeping its
// destination; with none close it is off the mesh until one is enabled near it, or it is warped or
// re-enabled.
//
// The world must outlive the crowd.
#include "engine/base/Math.h"
#include "engine/events/Event.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;

namespace engine {

using NavAgentId = NavHandle<struct NavAgentTag, std::uint64_t>;

struct NavCrowdSettings {
    int maxAgentsPerMesh = 128;
    float maxAgentRadius = 2.0f;  // larger agents are steered as this size
};

class NavCrowd {
public:
    explicit NavCrowd(NavWorld& world, NavCrowdSettings settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // A new agent at `position`; off the mesh when no enabled surface lies under it.
    NavAgentId AddAgent(const Vec3& position, const NavAgentParams& params = {}, float yawDegrees = 0.0f,
                        bool enabled = true);
    bool RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;
    std::size_t AgentCount() const;

    // A disabled agent keeps its place and settings but has no path and is not steered.
    void SetEnabled(NavAgentId id, bool enabled);
    bool IsEnabled(NavAgentId id) const;

    const NavAgentParams& Params(NavAgentId id) const;
    void SetParams(NavAgentId id, const NavAgentParams& params);
    void SetSpeed(NavAgentId id, float speed);
    void SetAcceleration(NavAgentId id, float acceleration);
    void SetAngularSpeed(NavAgentId id, float degreesPerSecond);
    void SetStoppingDistance(NavAgentId id, float distance);
    void SetUpdateRotation(NavAgentId id, bool update);
    void SetAvoidancePriority(NavAgentId id, int priority);

    // Plans to the mesh point nearest `point`. False when the agent is disabled or off the mesh, or no mesh
    // point lies near the destination.
    bool SetDestination(NavAgentId id, const Vec3& point);
    // The (snapped) destination; the agent's position when it has none.
    Vec3 Destination(NavAgentId id) const;
    void ResetPath(NavAgentId id);
    // A stopped agent brakes and holds its path until resumed.
    void SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;
    // Teleports onto the mesh at `position`, dropping the path. False (and the agent is off the mesh) when no
    // enabled surface lies there; a disabled agent only takes the position.
    bool Warp(NavAgentId id, const Vec3& position);

    bool IsOnNavMesh(NavAgentId id) const;
    bool HasPath(NavAgentId id) const;
    bool PathPending(NavAgentId id) const;
    NavPathStatus PathStatus(NavAgentId id) const;
    // Length left along the path; at most the stopping distance once arrived, 0 without a path.
    float RemainingDistance(NavAgentId id) const;
    // Has a path, nothing pending, and is within its stopping distance of the end.
    bool HasArrived(NavAgentId id) const;
    // The full corner path from the agent to the end of its path.
    NavPath Path(NavAgentId id) const;

    Vec3 Position(NavAgentId id) const;
    float Yaw(NavAgentId id) const;  // degrees about +Y, 0 facing +Z
    void SetYaw(NavAgentId id, float yawDegrees);
    Vec3 Velocity(NavAgentId id) const;
    Vec3 DesiredVelocity(NavAgentId id) const;
    Vec3 SteeringTarget(NavAgentId id) const;
    NavMeshId MeshOf(NavAgentId id) const;

    // Steps every agent by `deltaTime` seconds.
    void Update(float deltaTime);

    // Raised during Update when an agent reaches its stopping distance.
    Event<NavCrowd, NavAgentId> OnArrived;

    struct MeshCrowd;
    struct Agent;

private:
    Agent* Find(NavAgentId id);
    const Agent* Find(NavAgentId id) const;
    NavAgentId IdOf(std::size_t index) const;
    MeshCrowd* CrowdFor(NavMeshId mesh);
    MeshCrowd& EnsureCrowd(NavMeshId mesh);
    bool Attach(Agent& agent, NavMeshId exclude = {});
    void Detach(Agent& agent);
    void ApplyParams(Agent& agent);
    bool Request(Agent& agent, const Vec3& localPoint);
    void Refresh(Agent& agent, float deltaTime);
    // Remaining length: the cheap part along the crowd's corners each step, the whole corridor on demand.
    struct CornerBuffer;
    int CorridorCorners(const MeshCrowd& mc, int agentIndex, CornerBuffer& out) const;
    void MeasureKnown(const Agent& agent) const;
    float ExactRemaining(const Agent& agent) const;
    // Exact when the length left is within `limit`; otherwise some value above it.
    float RemainingWithin(const Agent& agent, float limit) const;

    void MeshLeaving(NavMeshId mesh);
    void MeshArriving(NavMeshId mesh);
    void MeshCarved(NavMeshId mesh);

    NavWorld& world;
    NavCrowdSettings settings;
    std::vector<std::unique_ptr<MeshCrowd>> crowds;
    std::vector<Agent> agents;
    SubscriptionSet subscriptions;
};

}  // namespace engine
