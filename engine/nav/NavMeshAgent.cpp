/*
 * Ties a scene object to an agent in the shared crowd, passing settings and destinations in and
 * positions and headings out. Enabling creates the agent at the object's place, and disabling or
 * destroying removes it. While it lives, FollowTransform carries moves made by other code into the
 * crowd, and WriteTransform copies the crowd's result back. Both rely on lastWritten, the last
 * object position this class has dealt with, to tell its own writes from outside moves. Without an
 * agent, the queries return neutral values and the setters just store.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavHeading.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/RegisterNavTypes.h"

namespace engine {

namespace {

constexpr float kUntouched = 1e-4f;  // metres: the object is where the crowd last put it
constexpr float kCarried = 1e-3f;    // metres: the object moved with the agent's surface

}  // namespace

// The strings are the names reflection knows the fields by, so renaming a member does not change
// them by itself.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    RegisterNavEnums();
    t.Field("m_Speed", &NavMeshAgent::m_Speed);
    t.Field("m_AngularSpeed", &NavMeshAgent::m_AngularSpeed);
    t.Field("m_Acceleration", &NavMeshAgent::m_Acceleration);
    t.Field("m_StoppingDistance", &NavMeshAgent::m_StoppingDistance);
    t.Field("m_AutoBraking", &NavMeshAgent::m_AutoBraking);
    t.Field("m_Radius", &NavMeshAgent::m_Radius);
    t.Field("m_Height", &NavMeshAgent::m_Height);
    t.Field("m_ObstacleAvoidance", &NavMeshAgent::m_ObstacleAvoidance);
    t.Field("m_AvoidancePriority", &NavMeshAgent::m_AvoidancePriority);
    t.Field("m_AreaMask", &NavMeshAgent::m_AreaMask);
    t.Field("m_UpdateRotation", &NavMeshAgent::m_UpdateRotation);
}

NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = m_Radius;
    p.height = m_Height;
    p.speed = m_Speed;
    p.acceleration = m_Acceleration;
    p.angularSpeed = m_AngularSpeed;
    p.stoppingDistance = m_StoppingDistance;
    p.autoBraking = m_AutoBraking;
    p.updateRotation = m_UpdateRotation;
    p.avoidance = m_ObstacleAvoidance;
    p.avoidancePriority = m_AvoidancePriority;
    p.areaMask = AreaMask();
    return p;
}

// Null until the first OnEnable and again after Leave, when the agent handle is empty. Other
// methods use this as their one test for a live agent.
NavCrowd* NavMeshAgent::Crowd() const { return system && agent ? &system->Crowd() : nullptr; }

// Sends the full set of settings to the crowd. Without an agent nothing is lost: the fields keep
// their values and OnEnable passes them on through Params.
void NavMeshAgent::PushParams() {
    if (NavCrowd* crowd = Crowd()) crowd->SetParams(agent, Params());
}

// ---- lifecycle ----------------------------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    // Looked up on the first enable and kept through Leave, so CalculatePath still works while the
    // component is disabled.
    if (!system) system = &NavigationSystem::Install(GetWorld());
    const Vec3 position = GetTransform().Position();
    agent = system->Crowd().AddAgent(position, Params(), NavHeadingOf(GetTransform()));
    // Without this the next FollowTransform would take the starting position for an outside move.
    lastWritten = position;
    system->Register(*this);
}

// Runs from both OnDisable and OnDestroy, so it must bear being called twice: the cleared handle
// keeps the agent from being removed a second time.
void NavMeshAgent::Leave() {
    if (!system) return;
    system->Unregister(*this);
    if (agent) system->Crowd().RemoveAgent(agent);
    agent = {};
}

void NavMeshAgent::OnDisable() { Leave(); }
void NavMeshAgent::OnDestroy() { Leave(); }

// Finds out whether something else moved the object since lastWritten and, if so, takes the agent
// there.
void NavMeshAgent::FollowTransform() {
    NavCrowd* crowd = Crowd();
    if (!crowd) return;
    const Vec3 position = GetTransform().Position();
    if (math::Distance(position, lastWritten) < kUntouched) return;
    // Stored before the checks below, so one outside move is handled once whichever way they go.
    lastWritten = position;
    // Moved along with a parent that carries the agent's surface: nothing to do.
    if (math::Distance(position, crowd->Position(agent)) < kCarried) return;
    // Moved by other code: the agent goes there and keeps heading for its destination.
    bool going = crowd->HasPath(agent) || crowd->PathPending(agent);
    // Read before the warp so that it can be set again afterwards. An agent that was not
    // travelling, or could not be placed, gets no destination.
    Vec3 destination = crowd->Destination(agent);
    if (crowd->Warp(agent, position) && going) crowd->SetDestination(agent, destination);
}

// Leaves the object alone while its agent is off the mesh, so other code can still place it.
void NavMeshAgent::WriteTransform() {
    NavCrowd* crowd = Crowd();
    if (!crowd || !crowd->IsOnNavMesh(agent)) return;
    Transform& transform = GetTransform();
    transform.SetPosition(crowd->Position(agent));
    if (m_UpdateRotation) transform.SetRotation(math::AngleAxis(crowd->Yaw(agent), math::Up));
    // Read back from the transform, so FollowTransform compares with what was really stored.
    lastWritten = transform.Position();
}

// ---- path ---------------------------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vec3& target) {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->SetDestination(agent, target);
}

Vec3 NavMeshAgent::Destination() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->Destination(agent) : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
    if (NavCrowd* crowd = Crowd()) crowd->ResetPath(agent);
}

// Moves the object even when the crowd cannot place the agent: it then lands exactly on the
// requested position and the result is false. On success it takes the crowd's position, which may
// differ from the one asked for.
bool NavMeshAgent::Warp(const Vec3& position) {
    NavCrowd* crowd = Crowd();
    if (!crowd) return false;
    bool placed = crowd->Warp(agent, position);
    GetTransform().SetPosition(placed ? crowd->Position(agent) : position);
    lastWritten = GetTransform().Position();
    return placed;
}

bool NavMeshAgent::IsStopped() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->IsStopped(agent);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (NavCrowd* crowd = Crowd()) crowd->SetStopped(agent, stopped);
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->IsOnNavMesh(agent);
}

bool NavMeshAgent::HasPath() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->HasPath(agent);
}

bool NavMeshAgent::PathPending() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->PathPending(agent);
}

NavPathStatus NavMeshAgent::PathStatus() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->PathStatus(agent) : NavPathStatus::Invalid;
}

// Also 0 without an agent, so a zero here does not prove arrival. HasArrived is false in that
// case.
float NavMeshAgent::RemainingDistance() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->RemainingDistance(agent) : 0.0f;
}

bool NavMeshAgent::HasArrived() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->HasArrived(agent);
}

NavPath NavMeshAgent::Path() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->Path(agent) : NavPath{};
}

// Plans from the crowd's position, or from the object's own when there is no agent, and leaves the
// agent's current path alone. It fails with an empty path before the first OnEnable.
bool NavMeshAgent::CalculatePath(const Vec3& target, NavPath& path) const {
    path.Clear();
    if (!system) return false;
    NavCrowd* crowd = Crowd();
    Vec3 from = crowd ? crowd->Position(agent) : GetTransform().Position();
    return system->Navigation().CalculatePath(from, target, path, AreaMask());
}

// ---- motion -------------------------------------------------------------------------------------------------

Vec3 NavMeshAgent::Velocity() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->Velocity(agent) : Vec3(0.0f);
}

Vec3 NavMeshAgent::DesiredVelocity() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->DesiredVelocity(agent) : Vec3(0.0f);
}

Vec3 NavMeshAgent::SteeringTarget() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->SteeringTarget(agent) : GetTransform().Position();
}

// The crowd's position, which the object takes on at the next WriteTransform.
Vec3 NavMeshAgent::NextPosition() const {
    NavCrowd* crowd = Crowd();
    return crowd ? crowd->Position(agent) : GetTransform().Position();
}

// ---- settings -----------------------------------------------------------------------------------------------

void NavMeshAgent::SetSpeed(float speed) {
    m_Speed = speed;
    PushParams();
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    m_StoppingDistance = distance;
    PushParams();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    m_Acceleration = acceleration;
    PushParams();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    m_AngularSpeed = degreesPerSecond;
    PushParams();
}

void NavMeshAgent::SetUpdateRotation(bool update) {
    // Seeds the crowd's yaw just when turning goes from off to on. The old flag is needed for that
    // test, so it is overwritten afterwards. Without the seed, WriteTransform could snap the
    // object to a heading from before.
    if (update && !m_UpdateRotation)
        if (NavCrowd* crowd = Crowd()) crowd->SetYaw(agent, NavHeadingOf(GetTransform()));  // turn on from where it faces
    m_UpdateRotation = update;
    PushParams();
}

void NavMeshAgent::SetAvoidancePriority(int priority) {
    m_AvoidancePriority = priority;
    PushParams();
}

void NavMeshAgent::SetRadius(float radius) {
    m_Radius = radius;
    PushParams();
}

void NavMeshAgent::SetAreaMask(std::uint32_t mask) {
    // Bits outside the known areas are dropped before the mask is stored in the signed field.
    m_AreaMask = static_cast<int>(mask & kNavAllAreas);
    PushParams();
}

}  // namespace engine
