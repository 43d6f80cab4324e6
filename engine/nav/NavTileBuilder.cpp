/*
 * Turns triangle geometry into Detour tile cache layers. The constructor copies the triangles into
 * Recast's flat arrays, decides per triangle whether it can be stood on and bins the triangles by
 * tile. BuildAll then runs BuildTile over the grid, which takes each bin through height field,
 * filters, erosion and layer split and adds the layers to the cache. Errors travel as strings,
 * empty meaning success, and the first one ends the bake. Settings and grid are held by reference
 * and must outlive the builder; the geometry is needed only during construction.
 */
#include "engine/nav/NavTileBuilder.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <DetourCommon.h>
#include <Recast.h>

#include <algorithm>
#include <limits>
#include <cmath>
#include <memory>

namespace engine::navdetail {

namespace {

// Forwards Recast's own complaints to the engine log; timers stay off.
class BakeContext final : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }

protected:
    // The length comes with the message, so the view does not depend on a terminator. Warnings and
    // progress messages are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) log::Error("navigation bake: {}", std::string_view(msg, static_cast<std::size_t>(len)));
    }
};

// Recast objects must go back through Recast's own free functions; these deleters do that on each
// early return of BuildTile.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeLayers {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// Converts metres to whole cells. Height and radius round up and climb rounds down, so rounding
// never grants the agent more than its settings: radius 0.5 at cell size 0.2 is 2.5 cells and
// becomes 3, while climb 0.45 at cell height 0.1 becomes 4.
int Cells(float metres, float cell, bool roundUp) {
    float cells = metres / cell;
    return static_cast<int>(roundUp ? std::ceil(cells) : std::floor(cells));
}

}  // namespace

TileBuilder::TileBuilder(const NavGeometry& geometry, const NavBuildSettings& buildSettings, const TileGrid& tileGrid)
    : settings(buildSettings), grid(tileGrid) {
    vertices.reserve(geometry.vertices.size() * 3);
    for (const Vec3& v : geometry.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.reserve(geometry.indices.size());
    for (std::uint32_t i : geometry.indices) triangles.push_back(static_cast<int>(i));

    // Walkability from the face normal: winding decides which side is up, as Recast expects.
    const float minUp = std::cos(settings.agentMaxSlope * math::kDeg2Rad);
    const std::size_t count = geometry.TriangleCount();
    recastAreas.resize(count);
    for (std::size_t t = 0; t < count; ++t) {
        NavAreaId area = geometry.AreaOf(t);
        const Vec3& a = geometry.vertices[geometry.indices[t * 3]];
        const Vec3& b = geometry.vertices[geometry.indices[t * 3 + 1]];
        const Vec3& c = geometry.vertices[geometry.indices[t * 3 + 2]];
        // With a = (0,0,0), b = (0,0,1), c = (1,0,0) the normal is (0,1,0) and the face is
        // walkable; swapping b and c turns it down and it is not. At a 45 degree slope limit
        // normal.y must exceed about 0.707.
        Vec3 normal = math::Normalize(glm::cross(b - a, c - a));
        bool walkable = area != kNavAreaNotWalkable && normal.y > minUp;
        // An unwalkable triangle keeps its place in the list with the null area, so it is still
        // rasterised as solid and blocks.
        recastAreas[t] = walkable ? RecastArea(area) : static_cast<unsigned char>(RC_NULL_AREA);
    }

    // Bin triangles into the tiles their footprint (plus the tile border) overlaps.
    tileTriangles.resize(static_cast<std::size_t>(grid.tilesX) * static_cast<std::size_t>(grid.tilesZ));
    // Widening by the border puts a triangle near a seam into both tiles. With 12.8 m tiles and a
    // 1 m border, a triangle spanning x 12.0 to 12.5 from the grid's edge reaches 11.0 to 13.5 and
    // lands in tiles 0 and 1.
    const float border = static_cast<float>(grid.borderCells) * settings.cellSize;
    for (std::size_t t = 0; t < count; ++t) {
        Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = geometry.vertices[geometry.indices[t * 3 + static_cast<std::size_t>(k)]];
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // The widened box can reach past the grid, so the clamp brings -1 back to tile 0 and keeps
        // the far side within the last tile.
        auto tileOf = [&](float value, float origin, int tiles) {
            int tile = static_cast<int>(std::floor((value - origin) / grid.tileWorldSize));
            return std::clamp(tile, 0, tiles - 1);
        };
        int x0 = tileOf(lo.x - border, grid.boundsMin.x, grid.tilesX);
        int x1 = tileOf(hi.x + border, grid.boundsMin.x, grid.tilesX);
        int z0 = tileOf(lo.z - border, grid.boundsMin.z, grid.tilesZ);
        int z1 = tileOf(hi.z + border, grid.boundsMin.z, grid.tilesZ);
        // Bins are stored row by row in z, the same index BuildTile reads. The box may cover tiles
        // the triangle itself misses; rasterising clips it there.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                tileTriangles[static_cast<std::size_t>(z * grid.tilesX + x)].push_back(static_cast<int>(t));
    }
}

std::string TileBuilder::BuildAll(BuiltMesh& built) {
    // Layers of tiles built before an error stay in the cache.
    for (int z = 0; z < grid.tilesZ; ++z) {
        for (int x = 0; x < grid.tilesX; ++x) {
            std::string error = BuildTile(built, x, z);
            if (!error.empty()) return error;
        }
    }
    return {};
}

std::string TileBuilder::BuildTile(BuiltMesh& built, int tx, int tz) {
    const std::vector<int>& mine = tileTriangles[static_cast<std::size_t>(tz * grid.tilesX + tx)];
    // A tile without triangles adds no layers and counts as success.
    if (mine.empty()) return {};

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Recast needs at least 3 cells of headroom.
    cfg.walkableHeight = std::max(3, Cells(settings.agentHeight, cfg.ch, true));
    cfg.walkableClimb = Cells(settings.agentMaxClimb, cfg.ch, false);
    cfg.walkableRadius = Cells(settings.agentRadius, cfg.cs, true);
    cfg.maxEdgeLen = Cells(settings.edgeMaxLength, cfg.cs, false);
    cfg.maxSimplificationError = settings.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings.tileSize;
    cfg.borderSize = grid.borderCells;
    // The field is larger than the tile by the border on both sides: 64 cells with a border of 5
    // give 74. Erosion treats the field's edge as a wall, so without the border walkable ground
    // would shrink back from every tile seam. The layer build cuts the border off again.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = grid.boundsMin.x + static_cast<float>(tx) * grid.tileWorldSize - border;
    cfg.bmin[1] = grid.boundsMin.y;
    cfg.bmin[2] = grid.boundsMin.z + static_cast<float>(tz) * grid.tileWorldSize - border;
    cfg.bmax[0] = grid.boundsMin.x + static_cast<float>(tx + 1) * grid.tileWorldSize + border;
    cfg.bmax[1] = grid.boundsMax.y;
    cfg.bmax[2] = grid.boundsMin.z + static_cast<float>(tz + 1) * grid.tileWorldSize + border;

    BakeContext ctx;
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "out of memory for the height field";

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(mine.size() * 3);
    areas.reserve(mine.size());
    // Indices still point into the full vertex array, so nothing is renumbered; areas runs
    // parallel to the triangles.
    for (int t : mine) {
        auto base = static_cast<std::size_t>(t) * 3;
        tris.insert(tris.end(), {triangles[base], triangles[base + 1], triangles[base + 2]});
        areas.push_back(recastAreas[static_cast<std::size_t>(t)]);
    }
    // The climb is the merge threshold here: where merged spans end within it of each other,
    // walkable wins over unwalkable.
    if (!rcRasterizeTriangles(&ctx, vertices.data(), static_cast<int>(vertices.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return fmt::format("tile ({}, {}): rasterising failed", tx, tz);

    // This filter must come before the ledge filter, because it would override the ledge filter's
    // result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return fmt::format("tile ({}, {}): compacting the height field failed", tx, tz);
    // The compact form holds all that later steps need, so the larger field is freed early.
    solid.reset();
    // After shrinking by the radius, an agent can be treated as a point at its centre.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact))
        return fmt::format("tile ({}, {}): eroding by the agent radius failed", tx, tz);

    // A cache layer holds one height per cell, so overlapping floors, such as a bridge and the
    // road under it, become separate layers.
    std::unique_ptr<rcHeightfieldLayerSet, FreeLayers> layers(rcAllocHeightfieldLayerSet());
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *compact, cfg.borderSize, cfg.walkableHeight, *layers))
        return fmt::format("tile ({}, {}): too many stacked layers", tx, tz);

    const int layerCount = std::min(layers->nlayers, settings.maxLayersPerTile);
    if (layers->nlayers > settings.maxLayersPerTile)
        log::Warning("navigation bake: tile ({}, {}) has {} stacked floors; maxLayersPerTile keeps {}", tx, tz,
                     layers->nlayers, settings.maxLayersPerTile);
    for (int i = 0; i < layerCount; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour calls the second tile axis y; it is our z.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // Width and height equal tileSize and are stored in one byte, so tileSize must not exceed
        // 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);

        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&built.compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &size)))
            return fmt::format("tile ({}, {}): storing layer {} failed", tx, tz, i);
        // On success the cache owns the data and frees it with the tile; on failure it is still
        // ours to free.
        if (dtStatusFailed(built.cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            return fmt::format("tile ({}, {}): the tile cache is full", tx, tz);
        }
    }
    return {};
}

}  // namespace engine::navdetail
