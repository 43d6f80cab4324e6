#pragma once
// One navigation surface: a tiled Recast/Detour mesh baked from walkable triangles (or loaded from a baked
// file), placed in the world by a pose (position and yaw), with queries in world space and box obstacles
// that carve the mesh while they are enabled.
#include "engine/base/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

using NavObstacleId = NavHandle<struct NavObstacleTag>;

// The fingerprint of a bake's input: the triangles (to a tenth of a millimetre), their areas and every
// build setting. Equal stamps mean a saved mesh still matches the level.
std::uint64_t NavSourceStamp(const NavGeometry& geometry, const NavBuildSettings& settings);

// A moved-from NavMesh may only be assigned to or destroyed.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&& other) noexcept;
    NavMesh& operator=(NavMesh&& other) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes from triangles given in the mesh's own frame. On failure the previous mesh stays.
    NavResult Bake(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    // The baked tiles and settings; obstacles, pose and area costs are run-time state and are not saved.
    NavResult Save(const std::string& path) const;
    // Replaces the mesh with a saved one; a missing, truncated or damaged file is an error naming the file
    // and the field, and leaves the previous mesh in place.
    NavResult Load(const std::string& path);
    void Clear();

    // A fingerprint of the geometry and settings the mesh was baked from (0: unknown). Saved with the mesh.
    std::uint64_t SourceStamp() const;
    void SetSourceStamp(std::uint64_t stamp);

    bool IsBaked() const;
    const NavBuildSettings& Settings() const;
    int TileCount() const;
    int PolygonCount() const;
    // Bounds of the baked space in the mesh's own frame.
    void LocalBounds(Vec3& min, Vec3& max) const;
    // Bumped whenever the underlying Detour mesh is replaced (bake, load, clear).
    std::uint64_t Generation() const;
    // Bumped whenever obstacles re-carve tiles (polygon references of those tiles change).
    std::uint64_t CarveRevision() const;

    // Placement. Agents standing on the mesh live in its frame, so moving the mesh carries them.
    void SetPose(const Vec3& position, float yawDegrees);
    void Translate(const Vec3& delta);
    const Vec3& Position() const;
    float Yaw() const;
    Vec3 ToLocal(const Vec3& world) const;
    Vec3 ToWorld(const Vec3& local) const;
    Vec3 DirectionToWorld(const Vec3& localDirection) const;
    Vec3 DirectionToLocal(const Vec3& worldDirection) const;

    // Nearest mesh point within `maxDistance` of `point`.
    std::optional<NavHit> SamplePosition(const Vec3& point, float maxDistance,
                                         std::uint32_t areaMask = kNavAllAreas) const;
    // A path over the mesh. Invalid when `from` is not on the mesh; Partial when `to` cannot be reached.
    NavPath CalculatePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask = kNavAllAreas) const;
    // Same, into `path` (keeps its storage); returns whether a path (complete or partial) was found.
    bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& path, std::uint32_t areaMask = kNavAllAreas) const;
    bool HasCompletePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask = kNavAllAreas) const;
    // Walks from `from` towards `to` along the surface; a hit means an edge stopped the walk. A start off the
    // mesh counts as a hit at the start.
    NavRaycastHit Raycast(const Vec3& from, const Vec3& to, std::uint32_t areaMask = kNavAllAreas) const;
    // Distance from a point to the nearest point of the mesh, searching the query box around it.
    bool IsNear(const Vec3& point, float maxDistance) const { return SamplePosition(point, maxDistance).has_value(); }

    // Travel cost multiplier per area (default 1) used by every path over this mesh.
    void SetAreaCost(NavAreaId area, float cost);
    float AreaCost(NavAreaId area) const;
    std::uint64_t CostRevision() const;

    // Box obstacles, given in world space and kept in the mesh frame from then on. The carved hole is the box
    // widened by the agent radius and reaching down by the agent height (nothing can pass under it).
    NavObstacleId AddObstacle(const Vec3& centre, const Vec3& halfExtents, float yawDegrees = 0.0f,
                              bool enabled = true);
    bool SetObstacleEnabled(NavObstacleId id, bool enabled);
    bool MoveObstacle(NavObstacleId id, const Vec3& centre, const Vec3& halfExtents, float yawDegrees);
    bool RemoveObstacle(NavObstacleId id);
    bool IsObstacleEnabled(NavObstacleId id) const;
    bool HasObstacle(NavObstacleId id) const;
    std::size_t ObstacleCount() const;

    // How far around a point queries look for the mesh when a point must be "on" it.
    Vec3 QueryExtents() const;

    // The Detour objects, for the crowd. Null until baked or loaded.
    dtNavMesh* NativeMesh() const;
    dtNavMeshQuery* NativeQuery() const;
    void FillFilter(dtQueryFilter& filter, std::uint32_t areaMask) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
