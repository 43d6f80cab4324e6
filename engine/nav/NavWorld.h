#pragma once
// The navigation of a scene: every surface mesh, each with its pose and an enabled flag, queried together,
// and obstacles that carve every surface they overlap. Surfaces are separate meshes (paths do not cross
// from one to another), which lets a surface move (a road tile, a platform) without a rebake.
#include "engine/base/Math.h"
#include "engine/events/Event.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

using NavMeshId = NavHandle<struct NavMeshTag>;

class NavWorld {
public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Takes a baked mesh; its pose is kept. World obstacles and area costs apply to it from now on.
    NavMeshId AddMesh(NavMesh mesh, bool enabled = true);
    // Puts a freshly baked mesh in place of an existing one, keeping the old pose.
    bool ReplaceMesh(NavMeshId id, NavMesh mesh);
    bool RemoveMesh(NavMeshId id);
    void Clear();
    bool HasMesh(NavMeshId id) const;
    const NavMesh* Mesh(NavMeshId id) const;
    std::vector<NavMeshId> MeshIds() const;

    bool SetMeshEnabled(NavMeshId id, bool enabled);
    bool IsMeshEnabled(NavMeshId id) const;
    bool SetMeshPose(NavMeshId id, const Vec3& position, float yawDegrees);
    // Moves a surface; agents standing on it move with it.
    bool MoveMesh(NavMeshId id, const Vec3& delta);

    // The enabled mesh with a surface point nearest to `point` inside the box `halfExtents` around it (each
    // mesh's own query box when not given) scaled by `boxScale`, skipping `exclude`.
    NavMeshId FindMesh(const Vec3& point, std::optional<Vec3> halfExtents = std::nullopt, NavMeshId exclude = {},
                       float boxScale = 1.0f) const;

    // Queries over every enabled mesh.
    std::optional<NavHit> SamplePosition(const Vec3& point, float maxDistance, std::uint32_t areaMask = kNavAllAreas,
                                         NavMeshId* onMesh = nullptr) const;
    // A path on the mesh under `from`; Partial when `to` lies off that mesh or cannot be reached.
    NavPath CalculatePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask = kNavAllAreas) const;
    bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& path, std::uint32_t areaMask = kNavAllAreas) const;
    bool HasCompletePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask = kNavAllAreas) const;
    NavRaycastHit Raycast(const Vec3& from, const Vec3& to, std::uint32_t areaMask = kNavAllAreas) const;

    // Obstacles in world space, applied to every mesh (each keeps it in its own frame afterwards).
    NavObstacleId AddObstacle(const Vec3& centre, const Vec3& halfExtents, float yawDegrees = 0.0f,
                              bool enabled = true);
    bool SetObstacleEnabled(NavObstacleId id, bool enabled);
    bool MoveObstacle(NavObstacleId id, const Vec3& centre, const Vec3& halfExtents, float yawDegrees);
    bool RemoveObstacle(NavObstacleId id);
    bool IsObstacleEnabled(NavObstacleId id) const;

    void SetAreaCost(NavAreaId area, float cost);
    float AreaCost(NavAreaId area) const;

    // Before a mesh stops carrying agents (removed, disabled, replaced); it is still intact during the call.
    Event<NavWorld, NavMeshId> OnMeshLeaving;
    // After a mesh starts carrying agents (added enabled, enabled, replaced).
    Event<NavWorld, NavMeshId> OnMeshArriving;
    // After obstacles re-carved tiles of an enabled mesh (paths over it may have changed).
    Event<NavWorld, NavMeshId> OnMeshCarved;

private:
    struct Entry {
        std::uint32_t generation = 1;
        std::unique_ptr<NavMesh> mesh;
        bool enabled = false;
    };
    struct Obstacle {
        std::uint32_t generation = 1;
        bool used = false;
        bool enabled = false;
        Vec3 centre{0.0f};
        Vec3 halfExtents{0.0f};
        float yawDegrees = 0.0f;
        std::vector<std::pair<NavMeshId, NavObstacleId>> perMesh;
    };

    Entry* Find(NavMeshId id);
    const Entry* Find(NavMeshId id) const;
    Obstacle* FindObstacle(NavObstacleId id);
    const Obstacle* FindObstacle(NavObstacleId id) const;
    NavMeshId IdOf(std::size_t index) const;
    // Applies world obstacles and costs to a mesh just taken in.
    void Adopt(NavMeshId id, NavMesh& mesh);
    // Raises OnMeshCarved for every enabled mesh whose carving changed since `before`.
    void ReportCarving(const std::vector<std::pair<NavMeshId, std::uint64_t>>& before);
    std::vector<std::pair<NavMeshId, std::uint64_t>> CarveRevisions() const;

    std::vector<Entry> meshes;
    std::vector<Obstacle> obstacles;
    std::array<float, kNavAreaCount> areaCosts{};
};

}  // namespace engine
