/*
 * Moves agents over navigation meshes, with one DetourCrowd per mesh, made when the first agent
 * attaches to it. Crowds work in the mesh's local space, and the public methods convert to and
 * from world space. Update hands each attached agent's parameters and speed limit to its crowd,
 * steps the crowds, reads back path state and heading, and raises OnArrived last. When meshes
 * leave, arrive or are carved, the world's events detach agents, attach them elsewhere or plan
 * their paths again.
 */
#include "engine/nav/NavCrowd.h"

#include "engine/base/Log.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr float kArrivalSlack = 0.01f;       // metres past the stopping distance that still count as arrived
constexpr float kBrakeMargin = 0.05f;        // braking aims this far inside the stopping distance
constexpr float kTurnMinSpeed = 0.05f;       // slower than this the agent keeps its heading
constexpr float kMinSlowDownScale = 0.1f;    // how much of DetourCrowd's end slow-down is undone at most
constexpr float kMaxSeparation = 0.5f;       // separation weight of the least important agents
// Capacity of a CornerBuffer and the corner limit handed to findStraightPath; the two must stay
// equal.
constexpr int kMaxMeasureCorners = 256;
// An agent whose surface went away looks this many query boxes around it for another: road tiles and
// platforms are baked apart, so their walkable edges lie two agent radii from each other.
constexpr float kStrandedReach = 3.0f;

// Memory from dtAllocCrowd has to go back through dtFreeCrowd, so the default delete of unique_ptr
// will not do.
struct FreeCrowd {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// Detour takes points as three floats in a row, so this relies on Vec3 storing x, y and z next to
// each other.
const float* Ptr(const Vec3& v) { return &v.x; }
float* Ptr(Vec3& v) { return &v.x; }

// One setting changed through SetParams, so it is sanitised and applied like a whole new set.
template <typename T>
void ChangeParam(NavCrowd& crowd, NavAgentId id, T NavAgentParams::*field, T value) {
    // Params answers an unknown id with defaults, so the id is checked before anything is copied
    // and written back.
    if (!crowd.Contains(id)) return;
    NavAgentParams p = crowd.Params(id);
    p.*field = value;
    crowd.SetParams(id, p);
}

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// The states between asking for a target and having a corridor to it. An agent may still be
// following its previous path meanwhile.
bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Turns by at most maxDelta and lands exactly on the target when it is within reach, so it does
// not swing past. From 10 towards 90 with a limit of 30 the result is 40.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = math::DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

// Replaces negative, infinite and NaN values with the defaults, so a speed of -1 becomes 3.5. The
// radius is also capped, because each crowd is initialised for a largest radius. A priority out of
// range is clamped instead: 120 becomes 99.
NavAgentParams Sanitised(NavAgentParams p, float maxRadius) {
    auto nonNegative = [](float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; };
    NavAgentParams d;
    p.radius = std::min(nonNegative(p.radius, d.radius), maxRadius);
    p.height = std::isfinite(p.height) && p.height > 0.0f ? p.height : d.height;
    p.speed = nonNegative(p.speed, d.speed);
    p.acceleration = nonNegative(p.acceleration, d.acceleration);
    p.angularSpeed = nonNegative(p.angularSpeed, d.angularSpeed);
    p.stoppingDistance = nonNegative(p.stoppingDistance, d.stoppingDistance);
    p.avoidancePriority = std::clamp(p.avoidancePriority, 0, 99);
    return p;
}

}  // namespace

// The crowd of one mesh and the area filters its agents share. The mesh pointer is borrowed from
// the world, so the entry has to go when the mesh leaves; MeshLeaving does that.
struct NavCrowd::MeshCrowd {
    NavMeshId mesh;
    const NavMesh* navMesh = nullptr;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    std::vector<std::uint32_t> filterMasks;  // crowd filter slot -> area mask
    std::uint64_t costRevision = 0;

    // Gives agents with the same mask the same filter slot and fills a new slot on first use.
    // Slots are not given back while the crowd lives, so the number of different masks counts, not
    // the number of agents.
    int SlotFor(std::uint32_t mask) {
        for (std::size_t i = 0; i < filterMasks.size(); ++i)
            if (filterMasks[i] == mask) return static_cast<int>(i);
        if (filterMasks.size() >= static_cast<std::size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
            log::Warning("navigation: more than {} area masks on one surface; mask {:#x} walks all areas",
                         DT_CROWD_MAX_QUERY_FILTER_TYPE, mask);
            // Slot 0 is filled with all areas by EnsureCrowd, which makes it the fallback.
            return 0;
        }
        filterMasks.push_back(mask);
        int slot = static_cast<int>(filterMasks.size() - 1);
        navMesh->FillFilter(*crowd->getEditableFilter(slot), mask);
        return slot;
    }
    // The filters hold copies of the area costs, so a change on the mesh reaches the crowd only by
    // filling them again. The revision number skips that work when nothing changed.
    void RefreshCosts() {
        if (costRevision == navMesh->CostRevision()) return;
        costRevision = navMesh->CostRevision();
        for (std::size_t i = 0; i < filterMasks.size(); ++i)
            navMesh->FillFilter(*crowd->getEditableFilter(static_cast<int>(i)), filterMasks[i]);
    }
};

// Room for one corridor walk, with three floats per corner. Callers keep it on the stack.
struct NavCrowd::CornerBuffer {
    std::array<float, kMaxMeasureCorners * 3> points{};
    std::array<unsigned char, kMaxMeasureCorners> flags{};
    std::array<dtPolyRef, kMaxMeasureCorners> refs{};
};

// One slot in the agent list, reused after removal. On a mesh, both mesh and index are set and the
// crowd owns the position; off it, both are cleared and worldPosition and worldYaw count. Attach
// and Detach are the only places that switch between the two.
struct NavCrowd::Agent {
    std::uint32_t generation = 1;
    bool used = false;
    NavAgentParams params;
    bool enabled = true;
    Vec3 worldPosition{0.0f};  // while off the mesh (or disabled)
    float worldYaw = 0.0f;
    NavMeshId mesh;            // the surface it stands on, if any
    int index = -1;            // in that surface's crowd
    float localYaw = 0.0f;     // relative to the surface
    bool hasDestination = false;
    Vec3 destinationLocal{0.0f};  // snapped onto the mesh
    // Kept beside the snapped point so SetDestination can recognise a repeated request, and so
    // another surface can snap the original point its own way.
    Vec3 requestedLocal{0.0f};    // as asked for
    bool destinationOffMesh = false;  // no mesh near the asked-for point: the path can only be partial
    bool hasPath = false;
    bool arrived = false;
    bool stopped = false;
    NavPathStatus status = NavPathStatus::Invalid;
    // The length left: exact, or (far from the end) only the part along the crowd's next corners, a lower
    // bound that the full corridor walk replaces when someone needs the exact figure.
    mutable float remaining = 0.0f;
    // Mutable because const queries such as RemainingDistance may replace the lower bound with the
    // exact length.
    mutable bool remainingExact = true;
    float appliedSpeed = -1.0f;
    // Its surface was disabled or removed under it: it takes the next surface near it, and its destination.
    bool stranded = false;
    bool strandedHasDestination = false;
    // In world space because the next surface has its own local space.
    Vec3 strandedDestination{0.0f};  // world
};

NavCrowd::NavCrowd(NavWorld& navWorld, NavCrowdSettings crowdSettings) : world(navWorld), settings(crowdSettings) {
    settings.maxAgentsPerMesh = std::max(1, settings.maxAgentsPerMesh);
    // Written as a negated comparison so that NaN also falls back to the default.
    if (!(settings.maxAgentRadius > 0.0f)) settings.maxAgentRadius = NavCrowdSettings{}.maxAgentRadius;
    // The handlers capture this, so the subscriptions must not outlive the crowd.
    subscriptions += world.OnMeshLeaving.Subscribe([this](NavMeshId id) { MeshLeaving(id); });
    subscriptions += world.OnMeshArriving.Subscribe([this](NavMeshId id) { MeshArriving(id); });
    subscriptions += world.OnMeshCarved.Subscribe([this](NavMeshId id) { MeshCarved(id); });
}

// Defined here because the nested MeshCrowd and Agent types are complete only in this file.
NavCrowd::~NavCrowd() = default;

// ---- bookkeeping ------------------------------------------------------------------------------------------

NavAgentId NavCrowd::IdOf(std::size_t index) const {
    // The generation fills the upper half and the slot number plus one the lower, so slot 0 does
    // not give a zero low half. Slot 4 in generation 3 becomes (3 << 32) | 5.
    return {(static_cast<std::uint64_t>(agents[index].generation) << 32) | (index + 1)};
}

// Null for an empty id, a slot out of range, a free slot, or an id from an earlier generation of
// the slot.
NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
    if (!id) return nullptr;
    // A zero low half wraps round to a huge index, which the size check then refuses.
    std::size_t index = static_cast<std::size_t>(id.value & 0xFFFFFFFFu) - 1;
    if (index >= agents.size()) return nullptr;
    Agent& agent = agents[index];
    return agent.used && agent.generation == static_cast<std::uint32_t>(id.value >> 32) ? &agent : nullptr;
}

// The cast only reuses the lookup above, which writes nothing.
const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const { return const_cast<NavCrowd*>(this)->Find(id); }

// Also null for the empty mesh id of an agent off the mesh, since no crowd is made for one.
// Callers use that as their test for being attached.
NavCrowd::MeshCrowd* NavCrowd::CrowdFor(NavMeshId mesh) {
    for (auto& crowd : crowds)
        if (crowd->mesh == mesh) return crowd.get();
    return nullptr;
}

// The mesh must be one the world holds, as its pointer is used at once. The returned reference
// survives later additions, because each crowd is its own heap object and only the pointers move.
NavCrowd::MeshCrowd& NavCrowd::EnsureCrowd(NavMeshId mesh) {
    if (MeshCrowd* existing = CrowdFor(mesh)) return *existing;
    auto made = std::make_unique<MeshCrowd>();
    made->mesh = mesh;
    made->navMesh = world.Mesh(mesh);
    made->crowd.reset(dtAllocCrowd());
    made->crowd->init(settings.maxAgentsPerMesh, settings.maxAgentRadius, made->navMesh->NativeMesh());
    // Sampling presets from coarse to fine: more rings and depth find gaps in denser crowds.
    dtObstacleAvoidanceParams avoid;
    // Starts from the crowd's own first preset, so the fields not set below keep Detour's values.
    std::memcpy(&avoid, made->crowd->getObstacleAvoidanceParams(0), sizeof(avoid));
    // Divisions, rings and depth. The row is the NavAvoidance value minus one: Low uses row 0 and
    // High row 3.
    const std::array<std::array<unsigned char, 3>, 4> presets{{{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}}};
    for (std::size_t i = 0; i < presets.size(); ++i) {
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = presets[i][0];
        avoid.adaptiveRings = presets[i][1];
        avoid.adaptiveDepth = presets[i][2];
        made->crowd->setObstacleAvoidanceParams(static_cast<int>(i), &avoid);
    }
    // All areas must be the first mask, since SlotFor falls back to slot 0.
    made->filterMasks.push_back(kNavAllAreas);
    made->navMesh->FillFilter(*made->crowd->getEditableFilter(0), kNavAllAreas);
    made->costRevision = made->navMesh->CostRevision();
    crowds.push_back(std::move(made));
    return *crowds.back();
}

// Works out the agent's current speed limit and steering flags and hands the whole set to its
// crowd. Does nothing off the mesh; Attach calls it again later. It runs before every step,
// because the limit depends on the distance left.
void NavCrowd::ApplyParams(Agent& agent) {
    MeshCrowd* mc = CrowdFor(agent.mesh);
    if (!mc || agent.index < 0) return;
    const NavAgentParams& p = agent.params;
    // A stopped or arrived agent stays in the crowd with its path and is merely held at zero
    // speed.
    float speed = agent.stopped || agent.arrived ? 0.0f : p.speed;
    if (p.autoBraking && agent.hasPath && !agent.arrived && p.acceleration > 0.0f) {
        // Brake at the agent's own deceleration so it comes to rest inside the stopping distance.
        float brakeTarget = p.stoppingDistance - std::min(p.stoppingDistance * 0.5f, kBrakeMargin);
        // Asks only as far as the distance where braking begins; beyond that a lower bound is
        // enough and the corridor walk is saved. With speed 3.5 and acceleration 8, braking takes
        // 3.5 * 3.5 / 16, about 0.77 metres.
        float remaining = RemainingWithin(agent, brakeTarget + speed * speed / (2.0f * p.acceleration));
        // The speed from which the agent can still stop in the distance left: with 0.25 metres to
        // go and acceleration 8 it is 2 metres per second. With a stopping distance of 2 the limit
        // reaches zero at 1.95, inside it.
        speed = std::min(speed, std::sqrt(2.0f * p.acceleration * std::max(0.0f, remaining - brakeTarget)));
    }
    // DetourCrowd scales speed down linearly within two radii of the path's end, which alone crawls towards
    // the end for seconds; undo that scale so the braking above decides how the agent arrives.
    if (speed > 0.0f) {
        const dtCrowdAgent* ag = mc->crowd->getAgent(agent.index);
        // The end flag on the last known corner means the path's end is in view, which is when the
        // crowd slows down. The radius test avoids a division by zero.
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) && p.radius > 0.0f) {
            const float* end = ag->cornerVerts + (ag->ncorners - 1) * 3;
            float toEnd = std::sqrt(dtSqr(end[0] - ag->npos[0]) + dtSqr(end[2] - ag->npos[2]));
            // Measured on the ground plane. With radius 0.5 and 0.4 metres to go the scale is 0.4,
            // so dividing by it cancels the crowd's own factor.
            float scale = std::min(1.0f, toEnd / (p.radius * 2.0f));
            // The floor caps the boost at ten times, as the scale goes to zero at the end.
            speed /= std::max(scale, kMinSlowDownScale);
        }
    }
    // updateAgentParameters replaces the whole set, so every field is filled each time.
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = speed;
    // The lower bounds let very small agents still notice neighbours a metre away.
    d.collisionQueryRange = std::max(p.radius * 8.0f, 1.0f);
    d.pathOptimizationRange = std::max(p.radius * 30.0f, 2.0f);
    // Separation pushes at up to this many metres per second across the whole query range, so it stays gentle.
    d.separationWeight = kMaxSeparation * static_cast<float>(p.avoidancePriority) / 99.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance keeps an agent a radius off the mesh edges (already a radius from the walls) and separation
    // would balance a slow final pull against neighbours; both are dropped on the final approach so the end
    // is reached. Overlaps are still pushed apart by the crowd's collision step.
    const float finalStretch = p.radius * 2.0f + p.stoppingDistance;
    // Without a path the stored length is zero and would pass for the end, hence the hasPath test.
    // With radius 0.5 and no stopping distance this covers the last metre.
    bool finalApproach = agent.hasPath && RemainingWithin(agent, finalStretch) <= finalStretch;
    if (!finalApproach) {
        if (p.avoidance != NavAvoidance::None) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Priority 0 gives a weight of zero and no push at all; priority 50 gives 0.5 * 50 / 99,
        // about 0.25.
        if (d.separationWeight > 0.0f) d.updateFlags |= DT_CROWD_SEPARATION;
    }
    // None has no preset. Its 0 has no effect, because the avoidance flag stays off.
    d.obstacleAvoidanceType =
        static_cast<unsigned char>(p.avoidance == NavAvoidance::None ? 0 : static_cast<int>(p.avoidance) - 1);
    d.queryFilterType = static_cast<unsigned char>(mc->SlotFor(p.areaMask));
    d.userData = nullptr;
    mc->crowd->updateAgentParameters(agent.index, &d);
    agent.appliedSpeed = speed;
}

// Puts an enabled agent onto a mesh near its world position and tells whether it is on one
// afterwards. If no mesh is near, the crowd is full or no polygon is found, the agent keeps its
// world position and is tried again when a mesh arrives. A path from before is not kept, except
// for the saved destination of a stranded agent.
bool NavCrowd::Attach(Agent& agent, NavMeshId exclude) {
    if (!agent.enabled || agent.mesh) return agent.mesh.value != 0;
    NavMeshId meshId = world.FindMesh(agent.worldPosition, std::nullopt, exclude, agent.stranded ? kStrandedReach : 1.0f);
    if (!meshId) return false;
    MeshCrowd& mc = EnsureCrowd(meshId);
    Vec3 local = mc.navMesh->ToLocal(agent.worldPosition);
    // Just enough to join the crowd; ApplyParams below replaces these once the agent has its
    // index.
    dtCrowdAgentParams initial{};
    initial.radius = agent.params.radius;
    initial.height = agent.params.height;
    initial.maxAcceleration = agent.params.acceleration;
    initial.maxSpeed = agent.params.speed;
    initial.collisionQueryRange = 1.0f;
    initial.pathOptimizationRange = 2.0f;
    int index = mc.crowd->addAgent(Ptr(local), &initial);
    if (index < 0) {
        log::Warning("navigation: surface crowd is full ({} agents); agent left off the mesh", settings.maxAgentsPerMesh);
        return false;
    }
    // The crowd accepted the agent but found no polygon under it. Its place must be given back, or
    // it would count against the crowd's limit.
    if (mc.crowd->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
        mc.crowd->removeAgent(index);
        return false;
    }
    // Set before the calls below, since ApplyParams and Request do nothing without a mesh and an
    // index.
    agent.mesh = meshId;
    agent.index = index;
    // Stored relative to the surface so the agent turns along with it: 90 in the world on a mesh
    // at 30 is 60 here.
    agent.localYaw = agent.worldYaw - mc.navMesh->Yaw();
    agent.hasPath = false;
    agent.arrived = false;
    agent.hasDestination = false;
    agent.status = NavPathStatus::Invalid;
    agent.remaining = 0.0f;
    agent.remainingExact = true;
    // Has to come before Request, which searches with the filter slot that this call sets.
    ApplyParams(agent);
    if (agent.stranded) {
        // Cleared whether or not the request works; if it fails, the agent stands on the new mesh
        // without a destination.
        agent.stranded = false;
        if (agent.strandedHasDestination) Request(agent, mc.navMesh->ToLocal(agent.strandedDestination));
    }
    return true;
}

// Takes the agent out of its crowd and forgets its path, but leaves the stranded fields to the
// caller. For an agent already off the mesh it only clears state.
void NavCrowd::Detach(Agent& agent) {
    if (MeshCrowd* mc = CrowdFor(agent.mesh); mc && agent.index >= 0) {
        const dtCrowdAgent* ag = mc->crowd->getAgent(agent.index);
        // Position and heading are read before removeAgent gives the crowd slot away.
        agent.worldPosition = mc->navMesh->ToWorld(ToVec(ag->npos));
        agent.worldYaw = mc->navMesh->Yaw() + agent.localYaw;
        mc->crowd->removeAgent(agent.index);
    }
    agent.mesh = {};
    agent.index = -1;
    agent.hasDestination = false;
    agent.hasPath = false;
    agent.arrived = false;
    agent.status = NavPathStatus::Invalid;
    agent.remaining = 0.0f;
    agent.remainingExact = true;
}

// Snaps a local point to the mesh and asks the crowd for a path there, which is planned over later
// updates. If no polygon is found or the crowd refuses, it returns false and the earlier
// destination stays.
bool NavCrowd::Request(Agent& agent, const Vec3& localPoint) {
    MeshCrowd* mc = CrowdFor(agent.mesh);
    if (!mc || agent.index < 0) return false;
    const dtNavMeshQuery* query = mc->navMesh->NativeQuery();
    const dtCrowdAgent* ag = mc->crowd->getAgent(agent.index);
    // The agent's own filter keeps the target on ground it is allowed to walk.
    const dtQueryFilter* filter = mc->crowd->getFilter(ag->params.queryFilterType);
    Vec3 extents = mc->navMesh->QueryExtents();
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    bool offMesh = false;
    // The search box grows to 4 and then 16 times its size. A hit after the first try counts as
    // off the mesh, and Refresh then reports the path as partial.
    for (float widen : {1.0f, 4.0f, 16.0f}) {
        Vec3 box = extents * widen;
        // The search also succeeds when it finds nothing and leaves the reference at zero, so both
        // are tested.
        if (dtStatusSucceed(query->findNearestPoly(Ptr(localPoint), Ptr(box), filter, &ref, Ptr(nearest))) && ref)
            break;
        offMesh = true;
    }
    if (!ref) return false;
    if (!mc->crowd->requestMoveTarget(agent.index, ref, Ptr(nearest))) return false;
    agent.hasDestination = true;
    agent.destinationLocal = nearest;
    agent.requestedLocal = localPoint;
    agent.destinationOffMesh = offMesh;
    // Must be cleared before ApplyParams, which would otherwise hold the agent at zero speed.
    agent.arrived = false;
    ApplyParams(agent);
    return true;
}

// Pulls a straight path through the whole corridor, from the agent to the corridor's target. The
// first corner is the agent's own position, which adds nothing to a length. The count stays zero
// if Detour fails.
int NavCrowd::CorridorCorners(const MeshCrowd& mc, int agentIndex, CornerBuffer& out) const {
    const dtCrowdAgent* ag = mc.crowd->getAgent(agentIndex);
    int count = 0;
    mc.navMesh->NativeQuery()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                ag->corridor.getPathCount(), out.points.data(), out.flags.data(),
                                                out.refs.data(), &count, kMaxMeasureCorners);
    return count;
}

namespace {
float PolylineLength(Vec3 from, const float* corners, int count) {
    float length = 0.0f;
    for (int i = 0; i < count; ++i) {
        Vec3 corner = ToVec(corners + i * 3);
        length += math::Distance(from, corner);
        from = corner;
    }
    return length;
}
}  // namespace

// Refreshes the stored length cheaply, from the corners the crowd has at hand. Refresh calls it
// after each step, which also discards an exact figure from the step before.
void NavCrowd::MeasureKnown(const Agent& agent) const {
    agent.remaining = 0.0f;
    agent.remainingExact = true;
    const MeshCrowd* mc = const_cast<NavCrowd*>(this)->CrowdFor(agent.mesh);
    if (!mc || agent.index < 0) return;
    const dtCrowdAgent* ag = mc->crowd->getAgent(agent.index);
    Vec3 at = ToVec(ag->npos);
    // With no corners at hand, the straight line to the target is taken as the full length.
    if (ag->ncorners == 0) {
        agent.remaining = math::Distance(at, ToVec(ag->corridor.getTarget()));
        return;
    }
    agent.remaining = PolylineLength(at, ag->cornerVerts, ag->ncorners);
    // The crowd only keeps the next few corners; the rest of the corridor is walked when it matters.
    agent.remainingExact = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

// Walks the corridor at most once per measurement: the result is stored and marked exact until
// MeasureKnown runs again.
float NavCrowd::ExactRemaining(const Agent& agent) const {
    if (agent.remainingExact) return agent.remaining;
    const MeshCrowd* mc = const_cast<NavCrowd*>(this)->CrowdFor(agent.mesh);
    if (!mc || agent.index < 0) return agent.remaining;
    CornerBuffer corners;
    const int count = CorridorCorners(*mc, agent.index, corners);
    agent.remaining = PolylineLength(ToVec(mc->crowd->getAgent(agent.index)->npos), corners.points.data(), count);
    agent.remainingExact = true;
    return agent.remaining;
}

// Settles whether the length is within a limit at the least cost. A result at or below the limit
// is exact; one above it may be a lower bound. With limit 1, a bound of 6 is returned as it is,
// while a bound of 0.8 triggers the full walk and may come out as 5.
float NavCrowd::RemainingWithin(const Agent& agent, float limit) const {
    return agent.remainingExact || agent.remaining > limit ? agent.remaining : ExactRemaining(agent);
}

// ---- agents -----------------------------------------------------------------------------------------------

NavAgentId NavCrowd::AddAgent(const Vec3& position, const NavAgentParams& params, float yawDegrees, bool enabled) {
    // Takes the first free slot, so the list grows only when all are in use.
    std::size_t index = 0;
    while (index < agents.size() && agents[index].used) ++index;
    if (index == agents.size()) agents.emplace_back();
    Agent& agent = agents[index];
    // The generation survives the reset, so ids of the slot's earlier agents stay invalid.
    std::uint32_t generation = agent.generation;
    agent = Agent{};
    agent.generation = generation;
    agent.used = true;
    agent.params = Sanitised(params, settings.maxAgentRadius);
    agent.enabled = enabled;
    agent.worldPosition = position;
    agent.worldYaw = yawDegrees;
    // The result is not needed: an agent without a mesh is still valid and waits for one to
    // arrive.
    Attach(agent);
    return IdOf(index);
}

bool NavCrowd::RemoveAgent(NavAgentId id) {
    Agent* agent = Find(id);
    if (!agent) return false;
    Detach(*agent);
    agent->used = false;
    // Raised at removal, so old ids fail from now on. At the maximum it starts again at 1.
    agent->generation = agent->generation == std::numeric_limits<std::uint32_t>::max() ? 1 : agent->generation + 1;
    return true;
}

bool NavCrowd::Contains(NavAgentId id) const { return Find(id) != nullptr; }

std::size_t NavCrowd::AgentCount() const {
    return static_cast<std::size_t>(std::count_if(agents.begin(), agents.end(), [](const Agent& a) { return a.used; }));
}

void NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
    Agent* agent = Find(id);
    if (!agent || agent->enabled == enabled) return;
    if (!enabled) {
        // Detach saves where the agent stands, which is where enabling it again will look for a
        // mesh. Its destination is lost.
        Detach(*agent);
        agent->stranded = false;
        agent->enabled = false;
    } else {
        // Set first, because Attach turns disabled agents away.
        agent->enabled = true;
        Attach(*agent);
    }
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->enabled;
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    // Lives for the whole program, so the returned reference is valid for unknown ids too.
    static const NavAgentParams kNone{};
    const Agent* agent = Find(id);
    return agent ? agent->params : kNone;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Agent* agent = Find(id);
    if (!agent) return;
    std::uint32_t oldMask = agent->params.areaMask;
    agent->params = Sanitised(params, settings.maxAgentRadius);
    ApplyParams(*agent);
    // The current path was planned under the old mask. ApplyParams above has already switched the
    // filter that Request will use.
    if (oldMask != agent->params.areaMask && agent->hasDestination && !agent->arrived)
        Request(*agent, agent->destinationLocal);
}

void NavCrowd::SetSpeed(NavAgentId id, float speed) { ChangeParam(*this, id, &NavAgentParams::speed, speed); }

void NavCrowd::SetAcceleration(NavAgentId id, float acceleration) {
    ChangeParam(*this, id, &NavAgentParams::acceleration, acceleration);
}

void NavCrowd::SetAngularSpeed(NavAgentId id, float degreesPerSecond) {
    ChangeParam(*this, id, &NavAgentParams::angularSpeed, degreesPerSecond);
}

void NavCrowd::SetStoppingDistance(NavAgentId id, float distance) {
    ChangeParam(*this, id, &NavAgentParams::stoppingDistance, distance);
}

void NavCrowd::SetUpdateRotation(NavAgentId id, bool update) {
    // Only Refresh reads this flag, so nothing has to be passed to the crowd.
    if (Agent* agent = Find(id)) agent->params.updateRotation = update;
}

void NavCrowd::SetAvoidancePriority(NavAgentId id, int priority) {
    ChangeParam(*this, id, &NavAgentParams::avoidancePriority, priority);
}

// Refused for an agent that is disabled or off the mesh, and the point is not remembered for
// later.
bool NavCrowd::SetDestination(NavAgentId id, const Vec3& point) {
    Agent* agent = Find(id);
    if (!agent || !agent->enabled || !agent->mesh) return false;
    MeshCrowd* mc = CrowdFor(agent->mesh);
    if (!mc) return false;
    // The comparison below uses the point as asked for, since the snapped one may lie well away
    // from it.
    Vec3 local = mc->navMesh->ToLocal(point);
    // The same destination again (set every step by chasers) keeps the current path and arrival.
    if (agent->hasDestination && math::Distance(local, agent->requestedLocal) < 1e-3f &&
        mc->crowd->getAgent(agent->index)->targetState != DT_CROWDAGENT_TARGET_FAILED)
        return true;
    // Also reached for an unchanged point whose last plan failed, which gives it another try.
    return Request(*agent, local);
}

// The point after snapping to the mesh. Without a destination it is the agent's own position, and
// for an unknown id the origin.
Vec3 NavCrowd::Destination(NavAgentId id) const {
    const Agent* agent = Find(id);
    if (!agent) return Vec3(0.0f);
    if (!agent->hasDestination) return Position(id);
    const NavMesh* mesh = world.Mesh(agent->mesh);
    return mesh ? mesh->ToWorld(agent->destinationLocal) : Position(id);
}

void NavCrowd::ResetPath(NavAgentId id) {
    Agent* agent = Find(id);
    if (!agent) return;
    if (MeshCrowd* mc = CrowdFor(agent->mesh); mc && agent->index >= 0) mc->crowd->resetMoveTarget(agent->index);
    agent->hasDestination = false;
    agent->hasPath = false;
    agent->arrived = false;
    // An agent waiting off the mesh also gives up the destination saved for its next surface.
    agent->stranded = false;
    agent->status = NavPathStatus::Invalid;
    agent->remaining = 0.0f;
    agent->remainingExact = true;
    ApplyParams(*agent);
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    Agent* agent = Find(id);
    if (!agent || agent->stopped == stopped) return;
    // Destination and path are kept, so clearing the flag lets the agent walk on.
    agent->stopped = stopped;
    ApplyParams(*agent);
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->stopped;
}

bool NavCrowd::Warp(NavAgentId id, const Vec3& position) {
    Agent* agent = Find(id);
    if (!agent) return false;
    // Taken as a world angle, since the new surface may be turned differently.
    float yaw = Yaw(id);
    Detach(*agent);
    agent->stranded = false;
    agent->worldPosition = position;
    agent->worldYaw = yaw;
    // A disabled agent still keeps the new place and uses it once enabled.
    if (!agent->enabled) return false;
    return Attach(*agent);
}

// ---- state ------------------------------------------------------------------------------------------------

bool NavCrowd::IsOnNavMesh(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->mesh;
}

bool NavCrowd::HasPath(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->mesh && agent->hasPath;
}

bool NavCrowd::PathPending(NavAgentId id) const {
    const Agent* agent = Find(id);
    if (!agent || !agent->mesh) return false;
    const MeshCrowd* mc = const_cast<NavCrowd*>(this)->CrowdFor(agent->mesh);
    return mc && IsPending(mc->crowd->getAgent(agent->index)->targetState);
}

NavPathStatus NavCrowd::PathStatus(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->mesh && agent->hasPath ? agent->status : NavPathStatus::Invalid;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
    const Agent* agent = Find(id);
    if (!agent || !agent->mesh) return 0.0f;
    // Infinity while the first path is being planned, so a test for a small distance does not
    // succeed too early.
    if (!agent->hasPath) return PathPending(id) ? std::numeric_limits<float>::infinity() : 0.0f;
    // Arrival allows a small slack, so the figure is capped: with stopping distance 0 and 0.008
    // metres left this returns 0, in line with HasArrived.
    if (agent->arrived) return std::min(RemainingWithin(*agent, agent->params.stoppingDistance), agent->params.stoppingDistance);
    return ExactRemaining(*agent);
}

bool NavCrowd::HasArrived(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent && agent->mesh && agent->hasPath && agent->arrived && !PathPending(id);
}

NavPath NavCrowd::Path(NavAgentId id) const {
    NavPath path;
    const Agent* agent = Find(id);
    if (!agent || !agent->mesh || !agent->hasPath) return path;
    const MeshCrowd* mc = const_cast<NavCrowd*>(this)->CrowdFor(agent->mesh);
    if (!mc) return path;
    CornerBuffer corners;
    const int count = CorridorCorners(*mc, agent->index, corners);
    // The list begins at the agent's own position, as findStraightPath includes the start.
    for (int i = 0; i < count; ++i) path.corners.push_back(mc->navMesh->ToWorld(ToVec(corners.points.data() + i * 3)));
    path.status = agent->status;
    return path;
}

Vec3 NavCrowd::Position(NavAgentId id) const {
    const Agent* agent = Find(id);
    if (!agent) return Vec3(0.0f);
    const MeshCrowd* mc = const_cast<NavCrowd*>(this)->CrowdFor(agent->mesh);
    if (!mc || agent->index < 0) return agent->worldPosition;
    return mc->navMesh->ToWorld(ToVec(mc->crowd->getAgent(agent->index)->npos));
}

float NavCrowd::Yaw(NavAgentId id) const {
    const Agent* agent = Find(id);
    if (!agent) return 0.0f;
    const NavMesh* mesh = agent->mesh ? world.Mesh(agent->mesh) : nullptr;
    // The surface's current yaw is added on each call, so the heading follows a turning mesh.
    return mesh ? mesh->Yaw() + agent->localYaw : agent->worldYaw;
}

void NavCrowd::SetYaw(NavAgentId id, float yawDegrees) {
    Agent* agent = Find(id);
    if (!agent) return;
    const NavMesh* mesh = agent->mesh ? world.Mesh(agent->mesh) : nullptr;
    if (mesh)
        agent->localYaw = yawDegrees - mesh->Yaw();
    else
        agent->worldYaw = yawDegrees;
}

Vec3 NavCrowd::Velocity(NavAgentId id) const {
    const Agent* agent = Find(id);
    const MeshCrowd* mc = agent ? const_cast<NavCrowd*>(this)->CrowdFor(agent->mesh) : nullptr;
    if (!mc || agent->index < 0) return Vec3(0.0f);
    return mc->navMesh->DirectionToWorld(ToVec(mc->crowd->getAgent(agent->index)->vel));
}

Vec3 NavCrowd::DesiredVelocity(NavAgentId id) const {
    const Agent* agent = Find(id);
    const MeshCrowd* mc = agent ? const_cast<NavCrowd*>(this)->CrowdFor(agent->mesh) : nullptr;
    if (!mc || agent->index < 0) return Vec3(0.0f);
    // The velocity the agent wants for following its path, before avoidance and the acceleration
    // limit; Velocity gives the one it really has.
    return mc->navMesh->DirectionToWorld(ToVec(mc->crowd->getAgent(agent->index)->dvel));
}

Vec3 NavCrowd::SteeringTarget(NavAgentId id) const {
    const Agent* agent = Find(id);
    const MeshCrowd* mc = agent ? const_cast<NavCrowd*>(this)->CrowdFor(agent->mesh) : nullptr;
    // Without a path the agent's own position is returned, so a direction worked out from it is
    // zero.
    if (!mc || agent->index < 0 || !agent->hasPath) return Position(id);
    const dtCrowdAgent* ag = mc->crowd->getAgent(agent->index);
    if (ag->ncorners == 0) return mc->navMesh->ToWorld(ToVec(ag->corridor.getTarget()));
    return mc->navMesh->ToWorld(ToVec(ag->cornerVerts));
}

NavMeshId NavCrowd::MeshOf(NavAgentId id) const {
    const Agent* agent = Find(id);
    return agent ? agent->mesh : NavMeshId{};
}

// ---- stepping ---------------------------------------------------------------------------------------------

void NavCrowd::Refresh(Agent& agent, float deltaTime) {
    // Update calls this for attached agents only, so the crowd is not tested for null.
    MeshCrowd* mc = CrowdFor(agent.mesh);
    const dtCrowdAgent* ag = mc->crowd->getAgent(agent.index);
    if (!ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // Its ground was carved away with no mesh near enough to stand on.
        Detach(agent);
        // The agent may have no mesh after this, which is why Update tests it again.
        return;
    }
    // Pending states match neither branch, so the previous path stays in force while a new one is
    // planned.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        agent.hasPath = true;
        agent.status = ag->partial || agent.destinationOffMesh ? NavPathStatus::Partial : NavPathStatus::Complete;
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
        agent.hasPath = false;
        agent.status = NavPathStatus::Invalid;
    }
    if (agent.hasPath) MeasureKnown(agent);

    if (agent.params.updateRotation && deltaTime > 0.0f) {
        // Only motion along the ground counts, so climbing does not affect the heading.
        float speed = std::sqrt(ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2]);
        if (speed > kTurnMinSpeed) {
            // Yaw 0 faces +z and 90 faces +x. The velocity is local to the mesh, like localYaw.
            float heading = std::atan2(ag->vel[0], ag->vel[2]) * math::kRad2Deg;
            // At 120 degrees per second, a step of 0.02 seconds turns at most 2.4 degrees.
            agent.localYaw = MoveTowardsAngle(agent.localYaw, heading, agent.params.angularSpeed * deltaTime);
        }
    }
}

void NavCrowd::Update(float deltaTime) {
    // The negated comparison also catches NaN.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    // Done before the step so that paths planned in it use the new costs.
    for (auto& mc : crowds) mc->RefreshCosts();

    // Braking (and stopping) is a speed limit handed to the crowd before it steps.
    for (Agent& agent : agents)
        if (agent.used && agent.mesh && agent.index >= 0) ApplyParams(agent);

    for (auto& mc : crowds) mc->crowd->update(deltaTime, nullptr);

    // Collected here and raised after the loop, since a handler may add or remove agents while the
    // loop holds a reference to one.
    std::vector<NavAgentId> arrivals;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        Agent& agent = agents[i];
        if (!agent.used || !agent.mesh || agent.index < 0) continue;
        Refresh(agent, deltaTime);
        // An agent already marked arrived is skipped, so the event comes once per accepted
        // request.
        if (!agent.mesh || !agent.hasPath || agent.arrived) continue;
        const MeshCrowd* mc = CrowdFor(agent.mesh);
        // The length still belongs to the old path here and could report an arrival at the wrong
        // place.
        if (IsPending(mc->crowd->getAgent(agent.index)->targetState)) continue;
        const float arrivalStretch = agent.params.stoppingDistance + kArrivalSlack;
        // A value this small is exact, so a lower bound cannot pass for an arrival.
        if (RemainingWithin(agent, arrivalStretch) <= arrivalStretch) {
            agent.arrived = true;
            // Hands over zero speed at once, before any handler runs.
            ApplyParams(agent);
            arrivals.push_back(IdOf(i));
        }
    }
    for (NavAgentId id : arrivals)
        if (Contains(id)) OnArrived.Raise(id);
}

// ---- surfaces coming and going ----------------------------------------------------------------------------

void NavCrowd::MeshLeaving(NavMeshId mesh) {
    // Has to run while the mesh still exists, because Detach and ToWorld read it.
    MeshCrowd* mc = CrowdFor(mesh);
    if (!mc) return;
    for (Agent& agent : agents) {
        if (!agent.used || !(agent.mesh == mesh)) continue;
        bool hadDestination = agent.hasDestination;
        // Worked out before Detach, while the agent still belongs to this surface. It means
        // something only if there was a destination, hence the separate flag.
        Vec3 destination = mc->navMesh->ToWorld(agent.requestedLocal);
        Detach(agent);
        // Makes Attach search further and resume the saved destination. If nothing is near, the
        // flag stays set for a mesh that arrives later.
        agent.stranded = true;
        agent.strandedHasDestination = hadDestination;
        agent.strandedDestination = destination;
        // Step onto a neighbouring surface when one lies near, keeping where it was going.
        Attach(agent, mesh);
    }
    // Removed last, since the loop uses mc. Crowds added by Attach move only the pointers in the
    // list, so mc stays valid.
    std::erase_if(crowds, [&](const auto& c) { return c->mesh == mesh; });
}

void NavCrowd::MeshArriving(NavMeshId mesh) {
    (void)mesh;
    // Tries each waiting agent, whichever mesh arrived, and leaves it to FindMesh to decide what
    // is near. Stranded ones resume their destination.
    for (Agent& agent : agents)
        if (agent.used && agent.enabled && !agent.mesh) Attach(agent);
}

void NavCrowd::MeshCarved(NavMeshId mesh) {
    // Polygons under the change were rebuilt: plan again so paths follow the new holes.
    for (Agent& agent : agents) {
        // Arrived agents are left alone: a new request would clear their arrival and raise the
        // event a second time.
        if (!agent.used || !(agent.mesh == mesh) || !agent.hasDestination || agent.arrived) continue;
        Request(agent, agent.destinationLocal);
    }
}

}  // namespace engine
