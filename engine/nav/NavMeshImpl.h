#pragma once
// Internal to engine/nav: the state behind NavMesh, shared by its bake, query, obstacle and file sources.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileCacheSupport.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <array>
#include <memory>
#include <vector>

namespace engine::navdetail {

struct FreeNavMesh {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct FreeTileCache {
    void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// The tile grid a mesh is baked on, derived from settings and bounds alone so a file need not store it.
struct TileGrid {
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    int tilesX = 0;
    int tilesZ = 0;
    float tileWorldSize = 0.0f;
    int borderCells = 0;
    int maxTiles = 0;  // tile cache and Detour slots: grid tiles times layers
};

// Empty when the grid fits Detour's polygon reference bits; otherwise why not.
std::string MakeTileGrid(const NavBuildSettings& settings, const Vec3& boundsMin, const Vec3& boundsMax,
                         TileGrid& grid);

// One baked (or loaded) mesh. The callbacks are declared first so the tile cache, which points at them, is
// destroyed before them.
struct BuiltMesh {
    StoreCompressor compressor;
    AreaFlagsProcess process;
    dtTileCacheAlloc allocator;
    NavBuildSettings settings;
    // What the mesh was baked from (NavSourceStamp), saved with it so a stale file can be told apart.
    std::uint64_t sourceStamp = 0;
    TileGrid grid;
    std::unique_ptr<dtNavMesh, FreeNavMesh> nav;
    std::unique_ptr<dtTileCache, FreeTileCache> cache;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
};

// Creates the empty Detour mesh, tile cache and query for `grid`; empty on success.
std::string InitBuiltMesh(BuiltMesh& built);
// Builds Detour tiles for every layer in the tile cache; empty on success.
std::string BuildAllNavTiles(BuiltMesh& built);

struct ObstacleRecord {
    std::uint16_t generation = 1;
    bool used = false;
    bool enabled = false;
    Vec3 centre{0.0f};  // mesh frame
    Vec3 halfExtents{0.0f};
    float yawDegrees = 0.0f;  // mesh frame
    std::vector<dtObstacleRef> refs;  // pieces currently in the tile cache
};

}  // namespace engine::navdetail

namespace engine {

struct NavMesh::Impl {
    std::unique_ptr<navdetail::BuiltMesh> built;
    NavBuildSettings defaultSettings;
    Vec3 position{0.0f};
    float yawDegrees = 0.0f;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, kNavAreaCount> areaCosts{};
    std::vector<navdetail::ObstacleRecord> obstacles;
    std::uint64_t generation = 0;
    std::uint64_t carveRevision = 0;
    std::uint64_t costRevision = 0;
    bool carvePending = false;

    Impl() { areaCosts.fill(1.0f); }

    // Installs a freshly built mesh and carves the enabled obstacles into it.
    void Install(std::unique_ptr<navdetail::BuiltMesh> mesh);
    void PushObstacle(navdetail::ObstacleRecord& record);
    void PullObstacle(navdetail::ObstacleRecord& record);
    // Rebuilds every tile touched by pending obstacle changes.
    void FlushCarving();
    navdetail::ObstacleRecord* FindObstacle(NavObstacleId id);
    const navdetail::ObstacleRecord* FindObstacle(NavObstacleId id) const;
};

}  // namespace engine
