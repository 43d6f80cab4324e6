/*
 * Keeps the meshes and obstacles of one world in reusable slots and hands out ids that go stale
 * when a slot is freed. Point queries compare the enabled meshes and take the nearest hit; paths
 * and raycasts then run on the single mesh found under their start. Obstacles and area costs are
 * remembered here and pushed into every mesh, enabled or not, and Adopt gives them to meshes that
 * come later. Event handlers may change the world, so entries are looked up again after an event
 * before they are used.
 */
#include "engine/nav/NavWorld.h"

#include "engine/base/Log.h"

#include <cmath>
#include <limits>

namespace engine {

NavWorld::NavWorld() { areaCosts.fill(1.0f); }
NavWorld::~NavWorld() = default;

// The high 16 bits hold the generation, the low 16 the slot number plus one, so the first slot
// never yields 0, which means none. Slot 2 in generation 1 gives 0x10003.
NavMeshId NavWorld::IdOf(std::size_t index) const {
    return {static_cast<std::uint32_t>((meshes[index].generation << 16) | (index + 1))};
}

// Null for an empty id, a slot out of range or empty, or an id from an earlier generation. If the
// low half is 0 the index wraps to a huge value and fails the range check. The pointer holds only
// until meshes grows.
NavWorld::Entry* NavWorld::Find(NavMeshId id) {
    if (!id) return nullptr;
    std::size_t index = (id.value & 0xFFFFu) - 1;
    if (index >= meshes.size() || !meshes[index].mesh || (meshes[index].generation & 0xFFFFu) != (id.value >> 16))
        return nullptr;
    return &meshes[index];
}

const NavWorld::Entry* NavWorld::Find(NavMeshId id) const { return const_cast<NavWorld*>(this)->Find(id); }

// Decodes as Find does, with the used flag telling whether the slot is taken.
NavWorld::Obstacle* NavWorld::FindObstacle(NavObstacleId id) {
    if (!id) return nullptr;
    std::size_t index = (id.value & 0xFFFFu) - 1;
    if (index >= obstacles.size() || !obstacles[index].used || (obstacles[index].generation & 0xFFFFu) != (id.value >> 16))
        return nullptr;
    return &obstacles[index];
}

const NavWorld::Obstacle* NavWorld::FindObstacle(NavObstacleId id) const {
    return const_cast<NavWorld*>(this)->FindObstacle(id);
}

// Brings a mesh up to the world's state. Disabled obstacles are added too, so that they can be
// switched on later through perMesh. An obstacle must hold no pair for this id beforehand, or it
// would end up with two.
void NavWorld::Adopt(NavMeshId id, NavMesh& mesh) {
    for (int a = 0; a < kNavAreaCount; ++a)
        if (mesh.AreaCost(static_cast<NavAreaId>(a)) != areaCosts[static_cast<std::size_t>(a)])
            mesh.SetAreaCost(static_cast<NavAreaId>(a), areaCosts[static_cast<std::size_t>(a)]);
    for (Obstacle& obstacle : obstacles) {
        if (!obstacle.used) continue;
        NavObstacleId local = mesh.AddObstacle(obstacle.centre, obstacle.halfExtents, obstacle.yawDegrees, obstacle.enabled);
        obstacle.perMesh.emplace_back(id, local);
    }
}

NavMeshId NavWorld::AddMesh(NavMesh mesh, bool enabled) {
    std::size_t index = 0;
    while (index < meshes.size() && meshes[index].mesh) ++index;
    if (index == meshes.size()) meshes.emplace_back();
    // The slot number plus one must fit in 16 bits, so 0xFFFE is the last usable index; 0xFFFF
    // would spill into the generation.
    if (index >= 0xFFFFu) {
        log::Error("navigation: too many meshes in one world");
        return {};
    }
    Entry& entry = meshes[index];
    entry.mesh = std::make_unique<NavMesh>(std::move(mesh));
    entry.enabled = enabled;
    NavMeshId id = IdOf(index);
    // Costs and obstacles go in before the event, so handlers see the finished mesh.
    Adopt(id, *entry.mesh);
    if (enabled) OnMeshArriving.Raise(id);
    return id;
}

// The id, pose and enabled state carry over from the old mesh; the pose the new mesh came with is
// overwritten.
bool NavWorld::ReplaceMesh(NavMeshId id, NavMesh mesh) {
    Entry* entry = Find(id);
    if (!entry) return false;
    // Raised while the old mesh is still in place, so handlers can still query it.
    if (entry->enabled) OnMeshLeaving.Raise(id);
    entry = Find(id);  // a handler may have removed it
    if (!entry) return false;
    mesh.SetPose(entry->mesh->Position(), entry->mesh->Yaw());
    // The local obstacle ids belong to the old mesh; they go before Adopt records the new ones.
    for (Obstacle& obstacle : obstacles)
        std::erase_if(obstacle.perMesh, [&](const auto& pair) { return pair.first == id; });
    *entry->mesh = std::move(mesh);
    Adopt(id, *entry->mesh);
    if (entry->enabled) OnMeshArriving.Raise(id);
    return true;
}

bool NavWorld::RemoveMesh(NavMeshId id) {
    Entry* entry = Find(id);
    if (!entry) return false;
    if (entry->enabled) OnMeshLeaving.Raise(id);
    // A handler may have removed the mesh, or added one and so moved the entries.
    entry = Find(id);
    if (!entry) return false;
    for (Obstacle& obstacle : obstacles)
        std::erase_if(obstacle.perMesh, [&](const auto& pair) { return pair.first == id; });
    entry->mesh.reset();
    entry->enabled = false;
    // Makes ids already handed out for this slot stale. Generations run from 1 to 0xFFFF and then
    // start at 1 again, never 0.
    entry->generation = (entry->generation % 0xFFFFu) + 1;
    return true;
}

void NavWorld::Clear() {
    // MeshIds returns a copy, so removals and handlers do not disturb the loop. The mesh slots
    // remain and keep their generations.
    for (NavMeshId id : MeshIds()) RemoveMesh(id);
    obstacles.clear();
}

bool NavWorld::HasMesh(NavMeshId id) const { return Find(id) != nullptr; }

const NavMesh* NavWorld::Mesh(NavMeshId id) const {
    const Entry* entry = Find(id);
    return entry ? entry->mesh.get() : nullptr;
}

std::vector<NavMeshId> NavWorld::MeshIds() const {
    std::vector<NavMeshId> ids;
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].mesh) ids.push_back(IdOf(i));
    return ids;
}

bool NavWorld::SetMeshEnabled(NavMeshId id, bool enabled) {
    Entry* entry = Find(id);
    if (!entry) return false;
    if (entry->enabled == enabled) return true;
    // Leaving is raised while the mesh is still enabled, arriving once it is enabled, so in both
    // cases handlers find it usable.
    if (!enabled) {
        OnMeshLeaving.Raise(id);
        if (Entry* still = Find(id)) still->enabled = false;
    } else {
        entry->enabled = true;
        OnMeshArriving.Raise(id);
    }
    return true;
}

bool NavWorld::IsMeshEnabled(NavMeshId id) const {
    const Entry* entry = Find(id);
    return entry && entry->enabled;
}

// Works on disabled meshes too and raises no event.
bool NavWorld::SetMeshPose(NavMeshId id, const Vec3& position, float yawDegrees) {
    Entry* entry = Find(id);
    if (!entry) return false;
    entry->mesh->SetPose(position, yawDegrees);
    return true;
}

bool NavWorld::MoveMesh(NavMeshId id, const Vec3& delta) {
    Entry* entry = Find(id);
    if (!entry) return false;
    entry->mesh->Translate(delta);
    return true;
}

// Finds the enabled, baked mesh whose surface is nearest to the point within the box; without
// given extents each mesh uses its own. Returns the empty id when none qualifies, and on a tie the
// lower slot wins.
NavMeshId NavWorld::FindMesh(const Vec3& point, std::optional<Vec3> halfExtents, NavMeshId exclude,
                             float boxScale) const {
    NavMeshId best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const Entry& entry = meshes[i];
        if (!entry.mesh || !entry.enabled || !entry.mesh->IsBaked()) continue;
        NavMeshId id = IdOf(i);
        if (id == exclude) continue;
        Vec3 box = (halfExtents ? *halfExtents : entry.mesh->QueryExtents()) * boxScale;
        // The search radius is the largest half extent, and the box test follows in the mesh's own
        // frame, so the box turns with the mesh. With a box of (0.5, 2, 0.5) the reach is 2, and a
        // hit 1.2 to the side along x is found but then rejected.
        float reach = std::max({box.x, box.y, box.z});
        std::optional<NavHit> hit = entry.mesh->SamplePosition(point, reach);
        if (!hit) continue;
        // Inside the box, not merely inside the sphere of its largest half extent.
        Vec3 local = entry.mesh->ToLocal(hit->position) - entry.mesh->ToLocal(point);
        if (std::fabs(local.x) > box.x || std::fabs(local.y) > box.y || std::fabs(local.z) > box.z) continue;
        if (hit->distance < bestDistance) {
            bestDistance = hit->distance;
            best = id;
        }
    }
    return best;
}

// When nothing is in reach, onMesh is left as it was.
std::optional<NavHit> NavWorld::SamplePosition(const Vec3& point, float maxDistance, std::uint32_t areaMask,
                                               NavMeshId* onMesh) const {
    std::optional<NavHit> best;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const Entry& entry = meshes[i];
        if (!entry.mesh || !entry.enabled) continue;
        std::optional<NavHit> hit = entry.mesh->SamplePosition(point, maxDistance, areaMask);
        if (hit && (!best || hit->distance < best->distance)) {
            best = hit;
            if (onMesh) *onMesh = IdOf(i);
        }
    }
    return best;
}

NavPath NavWorld::CalculatePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask) const {
    NavPath path;
    CalculatePath(from, to, path, areaMask);
    return path;
}

bool NavWorld::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path, std::uint32_t areaMask) const {
    // Cleared first, so a start off every mesh leaves an invalid, empty path and not the caller's
    // previous one.
    path.Clear();
    NavMeshId start = FindMesh(from);
    const NavMesh* mesh = Mesh(start);
    if (!mesh) return false;
    // A destination on another surface lies off this one, so the path reads as partial.
    return mesh->CalculatePath(from, to, path, areaMask);
}

bool NavWorld::HasCompletePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask) const {
    return CalculatePath(from, to, areaMask).HasCompletePath();
}

NavRaycastHit NavWorld::Raycast(const Vec3& from, const Vec3& to, std::uint32_t areaMask) const {
    const NavMesh* mesh = Mesh(FindMesh(from));
    // A start off every mesh counts as blocked at once: a hit at the start with distance 0 and a
    // zero normal.
    if (!mesh) {
        NavRaycastHit blocked;
        blocked.hit = true;
        blocked.position = from;
        return blocked;
    }
    return mesh->Raycast(from, to, areaMask);
}

// A snapshot to take before changing obstacles; ReportCarving compares against it afterwards.
// Disabled meshes are left out and so are never reported.
std::vector<std::pair<NavMeshId, std::uint64_t>> NavWorld::CarveRevisions() const {
    std::vector<std::pair<NavMeshId, std::uint64_t>> revisions;
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].mesh && meshes[i].enabled) revisions.emplace_back(IdOf(i), meshes[i].mesh->CarveRevision());
    return revisions;
}

void NavWorld::ReportCarving(const std::vector<std::pair<NavMeshId, std::uint64_t>>& before) {
    for (const auto& [id, revision] : before) {
        // Looked up for each id, since a handler of an earlier event may have removed or disabled
        // this mesh.
        const Entry* entry = Find(id);
        if (entry && entry->enabled && entry->mesh->CarveRevision() != revision) OnMeshCarved.Raise(id);
    }
}

NavObstacleId NavWorld::AddObstacle(const Vec3& centre, const Vec3& halfExtents, float yawDegrees, bool enabled) {
    std::size_t index = 0;
    while (index < obstacles.size() && obstacles[index].used) ++index;
    if (index == obstacles.size()) obstacles.emplace_back();
    if (index >= 0xFFFFu) return {};
    auto before = CarveRevisions();
    Obstacle& obstacle = obstacles[index];
    obstacle.used = true;
    obstacle.enabled = enabled;
    obstacle.centre = centre;
    obstacle.halfExtents = halfExtents;
    obstacle.yawDegrees = yawDegrees;
    obstacle.perMesh.clear();
    // Disabled meshes get the obstacle as well, so it is already there when they are enabled.
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (!meshes[i].mesh) continue;
        obstacle.perMesh.emplace_back(IdOf(i), meshes[i].mesh->AddObstacle(centre, halfExtents, yawDegrees, enabled));
    }
    // Built before the events go out, because a handler that adds an obstacle can move the array
    // and leave the reference dangling.
    NavObstacleId id{static_cast<std::uint32_t>(((obstacle.generation & 0xFFFFu) << 16) | (index + 1))};
    ReportCarving(before);
    return id;
}

bool NavWorld::SetObstacleEnabled(NavObstacleId id, bool enabled) {
    Obstacle* obstacle = FindObstacle(id);
    if (!obstacle) return false;
    if (obstacle->enabled == enabled) return true;
    auto before = CarveRevisions();
    obstacle->enabled = enabled;
    // Meshes that no longer exist are skipped.
    for (auto& [meshId, local] : obstacle->perMesh)
        if (Entry* entry = Find(meshId)) entry->mesh->SetObstacleEnabled(local, enabled);
    ReportCarving(before);
    return true;
}

bool NavWorld::MoveObstacle(NavObstacleId id, const Vec3& centre, const Vec3& halfExtents, float yawDegrees) {
    Obstacle* obstacle = FindObstacle(id);
    if (!obstacle) return false;
    auto before = CarveRevisions();
    // The stored shape is updated as well, since Adopt uses it for meshes added later.
    obstacle->centre = centre;
    obstacle->halfExtents = halfExtents;
    obstacle->yawDegrees = yawDegrees;
    for (auto& [meshId, local] : obstacle->perMesh)
        if (Entry* entry = Find(meshId)) entry->mesh->MoveObstacle(local, centre, halfExtents, yawDegrees);
    ReportCarving(before);
    return true;
}

bool NavWorld::RemoveObstacle(NavObstacleId id) {
    Obstacle* obstacle = FindObstacle(id);
    if (!obstacle) return false;
    auto before = CarveRevisions();
    for (auto& [meshId, local] : obstacle->perMesh)
        if (Entry* entry = Find(meshId)) entry->mesh->RemoveObstacle(local);
    obstacle->perMesh.clear();
    obstacle->used = false;
    obstacle->enabled = false;
    // Steps the generation as RemoveMesh does, so the old id no longer matches.
    obstacle->generation = (obstacle->generation % 0xFFFFu) + 1;
    ReportCarving(before);
    return true;
}

bool NavWorld::IsObstacleEnabled(NavObstacleId id) const {
    const Obstacle* obstacle = FindObstacle(id);
    return obstacle && obstacle->enabled;
}

void NavWorld::SetAreaCost(NavAreaId area, float cost) {
    // Also turns away NaN, infinity, costs below 0.001 and the not-walkable area id; the old cost
    // then stays.
    if (area >= kNavAreaCount || !std::isfinite(cost) || cost < 1e-3f) {
        log::Warning("navigation: area cost {} for area {} ignored (areas 0..{}, cost > 0)", cost, area,
                     kNavAreaCount - 1);
        return;
    }
    areaCosts[area] = cost;
    for (Entry& entry : meshes)
        if (entry.mesh) entry.mesh->SetAreaCost(area, cost);
}

// An area out of range gives 0, a value SetAreaCost never stores.
float NavWorld::AreaCost(NavAreaId area) const { return area < kNavAreaCount ? areaCosts[area] : 0.0f; }

}  // namespace engine
