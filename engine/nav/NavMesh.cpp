/*
 * Bakes walkable triangles into a tiled Detour mesh, answers path, sample and ray queries on it,
 * and carves box obstacles out of it. A bake sets up the grid, tile cache, layers and polygons in
 * that order on a separate BuiltMesh, which Impl::Install swaps in once all of it has succeeded.
 * Queries and obstacle calls take world space and go through the pose into the mesh frame.
 * Obstacle records outlive the mesh they carve: PushObstacle and PullObstacle queue changes in the
 * tile cache, and FlushCarving applies them to the polygons.
 */
#include "engine/nav/NavMesh.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavTileBuilder.h"

#include <fmt/format.h>

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace engine {

using navdetail::BuiltMesh;
using navdetail::ObstacleRecord;

namespace {

// Size of the stack buffers for polygon routes. A route that needs more is cut off by Detour, and
// CalculatePath then sees that its last polygon is not the target and reports it as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// Size of the query's search node pool. A search that uses it up ends with a route to the best
// polygon found so far, which is a partial path.
constexpr int kQueryNodes = 4096;
// Detour splits 22 bits of a polygon reference between tile and polygon numbers (32-bit references).
constexpr int kReferenceBits = 22;
// Every tile keeps room for at least 2^8 = 256 polygons, which leaves 22 - 8 = 14 bits, or 16384
// tile layers, for the tile number.
constexpr int kMinPolygonBits = 8;

// Number of bits needed to tell v values apart: 1 gives 0, 5 gives 3, 8 gives 3. v must not exceed
// 2^31, or the shift would reach the width of the type.
int CeilLog2(unsigned int v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// Detour takes points as float[3], so this relies on x, y and z lying next to each other in Vec3.
// The pointer is good for as long as the vector lives.
const float* Ptr(const Vec3& v) { return &v.x; }
float* Ptr(Vec3& v) { return &v.x; }

// The polygon nearest to the local point `at` within the box `extents` around it, and the point on it that
// is nearest; 0 when none is that near.
dtPolyRef NearestPoly(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& at, const Vec3& extents,
                      Vec3& nearest) {
    dtPolyRef ref = 0;
    // Detour reports an empty search box as success with a zero reference, so callers test the one
    // value 0 for both a failure and a miss.
    if (dtStatusFailed(query.findNearestPoly(Ptr(at), Ptr(extents), &filter, &ref, Ptr(nearest)))) return 0;
    return ref;
}

// Packs the generation into the high 16 bits and the slot number plus one into the low 16. Slot 2
// with generation 1 becomes 65536 + 3 = 65539. The plus one keeps an issued id from being zero,
// which means no obstacle.
NavObstacleId MakeObstacleId(std::size_t index, std::uint16_t generation) {
    return {static_cast<std::uint32_t>((static_cast<std::uint32_t>(generation) << 16) | (index + 1))};
}

}  // namespace

namespace navdetail {

// Works out how many tiles cover the bounds and returns an error text, empty on success. On an
// error grid.maxTiles is left unset, so the grid must not be used.
std::string MakeTileGrid(const NavBuildSettings& settings, const Vec3& boundsMin, const Vec3& boundsMax,
                         TileGrid& grid) {
    grid.boundsMin = boundsMin;
    grid.boundsMax = boundsMax;
    const float cs = settings.cellSize;
    // A side of zero length still gets one cell, and so one tile. A side of 100 m with 0.25 m
    // cells gives 400 cells.
    int cellsX = std::max(1, static_cast<int>(std::ceil((boundsMax.x - boundsMin.x) / cs)));
    int cellsZ = std::max(1, static_cast<int>(std::ceil((boundsMax.z - boundsMin.z) / cs)));
    // Rounds up to whole tiles: 400 cells in tiles of 64 give (400 + 63) / 64 = 7, the last one
    // partly empty.
    grid.tilesX = (cellsX + settings.tileSize - 1) / settings.tileSize;
    grid.tilesZ = (cellsZ + settings.tileSize - 1) / settings.tileSize;
    grid.tileWorldSize = static_cast<float>(settings.tileSize) * cs;
    // Cells added around each tile so that shrinking by the agent radius sees the neighbouring
    // geometry and tile edges match. A radius of 0.5 m with 0.25 m cells gives 2 + 3 = 5.
    grid.borderCells = static_cast<int>(std::ceil(settings.agentRadius / cs)) + 3;
    // Widened before multiplying, because a large area with small cells could overflow an int
    // before the limit is checked.
    long long tiles = static_cast<long long>(grid.tilesX) * grid.tilesZ * settings.maxLayersPerTile;
    if (tiles > (1ll << (kReferenceBits - kMinPolygonBits)))
        return fmt::format("the area of {:.1f} x {:.1f} m needs {} tile layers, more than {}; raise tileSize or "
                           "cellSize, or lower maxLayersPerTile",
                           boundsMax.x - boundsMin.x, boundsMax.z - boundsMin.z, tiles,
                           1 << (kReferenceBits - kMinPolygonBits));
    grid.maxTiles = static_cast<int>(tiles);
    return {};
}

// Creates the empty tile cache, mesh and query from the settings and grid, so MakeTileGrid must
// have succeeded first. The cache keeps pointers to the allocator, compressor and process members
// of `built`, and the query keeps one to the mesh, so the BuiltMesh must stay at its address.
// Handing over its unique_ptr, as Install does, leaves it there.
std::string InitBuiltMesh(BuiltMesh& built) {
    const NavBuildSettings& s = built.settings;
    const TileGrid& grid = built.grid;

    dtTileCacheParams cacheParams{};
    dtVcopy(cacheParams.orig, Ptr(grid.boundsMin));
    cacheParams.cs = s.cellSize;
    cacheParams.ch = s.cellHeight;
    cacheParams.width = s.tileSize;
    cacheParams.height = s.tileSize;
    cacheParams.walkableHeight = s.agentHeight;
    cacheParams.walkableRadius = s.agentRadius;
    cacheParams.walkableClimb = s.agentMaxClimb;
    cacheParams.maxSimplificationError = s.edgeMaxError;
    cacheParams.maxTiles = grid.maxTiles;
    cacheParams.maxObstacles = s.maxObstacles;
    built.cache.reset(dtAllocTileCache());
    if (!built.cache ||
        dtStatusFailed(built.cache->init(&cacheParams, &built.allocator, &built.compressor, &built.process)))
        return "the tile cache could not be created";

    // Tile numbers take just the bits they need and polygons get the rest: 1000 tile layers need
    // 10 bits, leaving 12 bits or 4096 polygons per tile. The 10 bits left in the reference are
    // the fewest Detour accepts for its salt, which exposes stale references.
    int tileBits = CeilLog2(static_cast<unsigned int>(grid.maxTiles));
    dtNavMeshParams meshParams{};
    dtVcopy(meshParams.orig, Ptr(grid.boundsMin));
    meshParams.tileWidth = grid.tileWorldSize;
    meshParams.tileHeight = grid.tileWorldSize;
    meshParams.maxTiles = grid.maxTiles;
    meshParams.maxPolys = 1 << (kReferenceBits - tileBits);
    built.nav.reset(dtAllocNavMesh());
    if (!built.nav || dtStatusFailed(built.nav->init(&meshParams))) return "the Detour mesh could not be created";

    built.query.reset(dtAllocNavMeshQuery());
    if (!built.query || dtStatusFailed(built.query->init(built.nav.get(), kQueryNodes)))
        return "the mesh query could not be created";
    return {};
}

// Turns the layers stored in the tile cache into Detour polygons, one grid column at a time with
// all its layers. The cache must already hold its layers, which is why Bake runs the tile builder
// first.
std::string BuildAllNavTiles(BuiltMesh& built) {
    for (int z = 0; z < built.grid.tilesZ; ++z) {
        for (int x = 0; x < built.grid.tilesX; ++x) {
            if (dtStatusFailed(built.cache->buildNavMeshTilesAt(x, z, built.nav.get())))
                return fmt::format("tile ({}, {}): building its polygons failed", x, z);
        }
    }
    return {};
}

}  // namespace navdetail

// ---- Impl -------------------------------------------------------------------------------------------------

void NavMesh::Impl::Install(std::unique_ptr<BuiltMesh> mesh) {
    built = std::move(mesh);
    ++generation;
    ++carveRevision;
    for (ObstacleRecord& record : obstacles) {
        // The old references were issued by the previous cache and mean nothing to the new one, so
        // they are dropped before the obstacle is pushed again.
        record.refs.clear();
        if (record.used && record.enabled) PushObstacle(record);
    }
    FlushCarving();
}

// Queues the obstacle's box in the tile cache as one or more pieces and stores their references in
// the record. The polygons stay as they are until FlushCarving runs. Without a mesh it does
// nothing, and Install carves the record later.
void NavMesh::Impl::PushObstacle(ObstacleRecord& record) {
    if (!built) return;
    const NavBuildSettings& s = built->settings;
    const navdetail::TileGrid& grid = built->grid;
    // Widen by the agent radius (walkable space was already shrunk from walls by it) and reach down by the
    // agent height so the hole covers any floor the agent could not walk under it on.
    Vec3 half = record.halfExtents + Vec3(s.agentRadius, s.agentHeight * 0.5f, s.agentRadius);
    // Half the agent height is added to the half extent and taken off the centre, so the top stays
    // put. With a 2 m agent, a box from 0 to 2 m has its centre moved from 1 to 0 and its half
    // height raised from 1 to 2, and so spans -2 to 2.
    Vec3 centre = record.centre - Vec3(0.0f, s.agentHeight * 0.5f, 0.0f);
    // The tile cache only rebuilds 8 tiles per obstacle, so big boxes go in as pieces under a tile wide.
    const float maxPiece = grid.tileWorldSize * 0.7f;
    // With 16 m tiles a piece may be 11.2 m long, so a 20 m side is cut into 2 pieces of half
    // length 5, centred at -5 and +5 along the box's own axis.
    int piecesX = std::clamp(static_cast<int>(std::ceil(2.0f * half.x / maxPiece)), 1, 64);
    int piecesZ = std::clamp(static_cast<int>(std::ceil(2.0f * half.z / maxPiece)), 1, 64);
    Vec3 pieceHalf(half.x / static_cast<float>(piecesX), half.y, half.z / static_cast<float>(piecesZ));
    Quat turn = math::AngleAxis(record.yawDegrees, math::Up);
    const float yawRadians = record.yawDegrees * math::kDeg2Rad;
    // Radius of the circle around a piece seen from above. It holds for every yaw, so the bounds
    // test below may keep a piece that just misses the space but drops none that touches it.
    const float reach = std::sqrt(pieceHalf.x * pieceHalf.x + pieceHalf.z * pieceHalf.z);
    for (int i = 0; i < piecesX; ++i) {
        for (int k = 0; k < piecesZ; ++k) {
            Vec3 offset(-half.x + (2.0f * static_cast<float>(i) + 1.0f) * pieceHalf.x, 0.0f,
                        -half.z + (2.0f * static_cast<float>(k) + 1.0f) * pieceHalf.z);
            Vec3 c = centre + turn * offset;
            // Pieces wholly outside the baked space would only use up obstacle slots.
            if (c.x + reach < grid.boundsMin.x || c.x - reach > grid.boundsMax.x || c.z + reach < grid.boundsMin.z ||
                c.z - reach > grid.boundsMax.z || c.y + half.y < grid.boundsMin.y || c.y - half.y > grid.boundsMax.y)
                continue;
            dtObstacleRef ref = 0;
            dtStatus status = built->cache->addBoxObstacle(Ptr(c), Ptr(pieceHalf), yawRadians, &ref);
            // This status means the cache's fixed request queue is full, not its obstacle pool.
            // Flushing works through the queue, after which the same request can be made again.
            if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
                FlushCarving();
                status = built->cache->addBoxObstacle(Ptr(c), Ptr(pieceHalf), yawRadians, &ref);
            }
            if (dtStatusFailed(status)) {
                log::Warning("navigation: obstacle not carved, more than maxObstacles ({}) pieces are enabled",
                             s.maxObstacles);
                // Pieces added before this one stay in record.refs, so PullObstacle can still take
                // them out.
                return;
            }
            record.refs.push_back(ref);
            carvePending = true;
        }
    }
}

// Queues the removal of every piece of the obstacle, with the same flush and retry on a full queue
// as PushObstacle. A disabled obstacle has no references, so pulling it changes nothing.
void NavMesh::Impl::PullObstacle(ObstacleRecord& record) {
    if (built) {
        for (dtObstacleRef ref : record.refs) {
            dtStatus status = built->cache->removeObstacle(ref);
            if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
                FlushCarving();
                built->cache->removeObstacle(ref);
            }
            carvePending = true;
        }
    }
    record.refs.clear();
}

// Applies the queued obstacle changes to the mesh before returning, so the next query sees them.
// It does nothing when no change is queued, so callers may call it freely.
void NavMesh::Impl::FlushCarving() {
    if (!built || !carvePending) return;
    bool upToDate = false;
    // Each update call rebuilds at most one tile, so it is repeated until the cache reports that
    // it is up to date. The bound keeps a cache that never gets there from hanging the caller.
    for (int i = 0; i < 100000 && !upToDate; ++i) {
        if (dtStatusFailed(built->cache->update(0.0f, built->nav.get(), &upToDate))) {
            log::Error("navigation: rebuilding tiles under obstacles failed");
            break;
        }
    }
    // Rebuilt tiles have new polygon references, and the raised revision tells holders of old ones
    // to look them up again.
    carvePending = false;
    ++carveRevision;
}

// Finds the record an id stands for, or null when the slot is free or has been given to another
// obstacle since. The pointer is into a vector, so a later AddObstacle may invalidate it.
ObstacleRecord* NavMesh::Impl::FindObstacle(NavObstacleId id) {
    if (!id) return nullptr;
    // Undoes the packing of MakeObstacleId: 65539 gives slot 2 and generation 1. A low half of
    // zero wraps round to a huge index, which the size check turns away.
    std::size_t index = (id.value & 0xFFFFu) - 1;
    auto wanted = static_cast<std::uint16_t>(id.value >> 16);
    if (index >= obstacles.size()) return nullptr;
    ObstacleRecord& record = obstacles[index];
    return record.used && record.generation == wanted ? &record : nullptr;
}

const ObstacleRecord* NavMesh::Impl::FindObstacle(NavObstacleId id) const {
    return const_cast<Impl*>(this)->FindObstacle(id);
}

// ---- NavMesh ----------------------------------------------------------------------------------------------

NavMesh::NavMesh() : impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it. The
// same goes for the move operations.
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&& other) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&& other) noexcept = default;

// Every step works on a local BuiltMesh, so any early return drops the unfinished mesh and leaves
// the current one, with its carving and revisions, untouched.
NavResult NavMesh::Bake(const NavGeometry& geometry, const NavBuildSettings& settings) {
    if (std::string error = settings.Validate(); !error.empty()) return NavResult::Fail("bake settings: " + error);
    if (std::string error = geometry.Validate(); !error.empty()) return NavResult::Fail("bake geometry: " + error);

    auto built = std::make_unique<BuiltMesh>();
    built->settings = settings;
    Vec3 lo, hi;
    geometry.Bounds(lo, hi);
    if (std::string error = navdetail::MakeTileGrid(settings, lo, hi, built->grid); !error.empty())
        return NavResult::Fail("bake: " + error);
    if (std::string error = navdetail::InitBuiltMesh(*built); !error.empty()) return NavResult::Fail("bake: " + error);

    navdetail::TileBuilder builder(geometry, settings, built->grid);
    if (std::string error = builder.BuildAll(*built); !error.empty()) return NavResult::Fail("bake: " + error);
    if (std::string error = navdetail::BuildAllNavTiles(*built); !error.empty())
        return NavResult::Fail("bake: " + error);

    int polygons = 0;
    const dtNavMesh& nav = *built->nav;
    // The mesh has a fixed number of tile slots, and a slot without a header is empty. A bake that
    // leaves no polygon at all is refused, since no query on it could succeed.
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        if (tile && tile->header) polygons += tile->header->polyCount;
    }
    if (polygons == 0) return NavResult::Fail("bake: the geometry has no walkable surface for these agent settings");

    impl->Install(std::move(built));
    return NavResult::Ok();
}

// Drops the mesh but keeps the obstacle records, pose and area costs. The records lose their
// references together with the cache that issued them, and the next Install carves the enabled
// ones again.
void NavMesh::Clear() {
    impl->built.reset();
    ++impl->generation;
    ++impl->carveRevision;
    for (ObstacleRecord& record : impl->obstacles) record.refs.clear();
}

bool NavMesh::IsBaked() const { return impl->built != nullptr; }

const NavBuildSettings& NavMesh::Settings() const {
    return impl->built ? impl->built->settings : impl->defaultSettings;
}

// Counts filled slots. Each layer of a grid column has a slot of its own, so a bridge over a floor
// can make one column count twice.
int NavMesh::TileCount() const {
    if (!impl->built) return 0;
    int count = 0;
    const dtNavMesh& nav = *impl->built->nav;
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

int NavMesh::PolygonCount() const {
    if (!impl->built) return 0;
    int count = 0;
    const dtNavMesh& nav = *impl->built->nav;
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

void NavMesh::LocalBounds(Vec3& min, Vec3& max) const {
    if (!impl->built) {
        min = max = Vec3(0.0f);
        return;
    }
    min = impl->built->grid.boundsMin;
    max = impl->built->grid.boundsMax;
}

std::uint64_t NavMesh::Generation() const { return impl->generation; }

std::uint64_t NavMesh::SourceStamp() const { return impl->built ? impl->built->sourceStamp : 0; }

// The stamp is stored in the baked mesh, so it has to be set after Bake. Without a mesh the call
// has no effect, and the next bake replaces the mesh together with its stamp.
void NavMesh::SetSourceStamp(std::uint64_t stamp) {
    if (impl->built) impl->built->sourceStamp = stamp;
}
std::uint64_t NavMesh::CarveRevision() const { return impl->carveRevision; }

// Moves the mesh without touching a polygon: the geometry and obstacles are stored in the mesh
// frame, so the obstacles move along and nothing is carved again.
void NavMesh::SetPose(const Vec3& position, float yawDegrees) {
    impl->position = position;
    impl->yawDegrees = yawDegrees;
    impl->rotation = math::AngleAxis(yawDegrees, math::Up);
}

void NavMesh::Translate(const Vec3& delta) { impl->position += delta; }
const Vec3& NavMesh::Position() const { return impl->position; }
float NavMesh::Yaw() const { return impl->yawDegrees; }
// The conjugate of a unit quaternion is its inverse, so this undoes ToWorld: the offset comes off
// first, then the turn.
Vec3 NavMesh::ToLocal(const Vec3& world) const { return glm::conjugate(impl->rotation) * (world - impl->position); }
Vec3 NavMesh::ToWorld(const Vec3& local) const { return impl->rotation * local + impl->position; }
Vec3 NavMesh::DirectionToWorld(const Vec3& localDirection) const { return impl->rotation * localDirection; }
Vec3 NavMesh::DirectionToLocal(const Vec3& worldDirection) const {
    return glm::conjugate(impl->rotation) * worldDirection;
}

Vec3 NavMesh::QueryExtents() const {
    const NavBuildSettings& s = Settings();
    float horizontal = std::max(s.agentRadius * 2.0f, s.cellSize * 4.0f);
    float vertical = std::max(s.agentHeight, s.agentMaxClimb * 2.0f);
    return {horizontal, vertical, horizontal};
}

// Borrowed pointer that Bake and Clear invalidate. Generation changes whenever that happens.
dtNavMesh* NavMesh::NativeMesh() const { return impl->built ? impl->built->nav.get() : nullptr; }
dtNavMeshQuery* NavMesh::NativeQuery() const { return impl->built ? impl->built->query.get() : nullptr; }

// Builds the filter from the mask and the current costs. Queries here call it each time, so a new
// area cost counts from the next one on. A mask of 0 lets no polygon through.
void NavMesh::FillFilter(dtQueryFilter& filter, std::uint32_t areaMask) const {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & kNavAllAreas));
    filter.setExcludeFlags(0);
    for (int a = 0; a < kNavAreaCount; ++a)
        filter.setAreaCost(navdetail::RecastArea(static_cast<NavAreaId>(a)), impl->areaCosts[static_cast<std::size_t>(a)]);
}

std::optional<NavHit> NavMesh::SamplePosition(const Vec3& point, float maxDistance, std::uint32_t areaMask) const {
    // Written as a negated comparison so that NaN is refused as well as zero and negative
    // distances.
    if (!impl->built || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    Vec3 local = ToLocal(point);
    Vec3 nearest(0.0f);
    const dtPolyRef ref = NearestPoly(*impl->built->query, filter, local, Vec3(maxDistance), nearest);
    if (ref == 0) return std::nullopt;
    float distance = math::Distance(local, nearest);
    // The search covers a box, whose corners are further away than maxDistance. With a limit of 1
    // m, a point 0.9 m away along both x and z is inside the box but 1.27 m off.
    if (distance > maxDistance) return std::nullopt;
    NavHit hit;
    hit.position = ToWorld(nearest);
    hit.distance = distance;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(impl->built->nav->getTileAndPolyByRef(ref, &tile, &poly)))
        hit.area = navdetail::AreaFromRecast(poly->getArea());
    return hit;
}

NavPath NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask) const {
    NavPath path;
    CalculatePath(from, to, path, areaMask);
    return path;
}

// Snaps both ends to the mesh, finds the polygon route between them, then pulls it tight into
// corners. The path is cleared first, so after a false return it holds nothing from an earlier
// call.
bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path, std::uint32_t areaMask) const {
    path.Clear();
    if (!impl->built) return false;
    const dtNavMeshQuery& query = *impl->built->query;
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    Vec3 extents = QueryExtents();

    Vec3 start = ToLocal(from);
    Vec3 end = ToLocal(to);
    Vec3 startPoint(0.0f);
    const dtPolyRef startRef = NearestPoly(query, filter, start, extents, startPoint);
    if (startRef == 0) return false;

    // An end off the mesh heads for the nearest mesh point, searched ever wider, and can only be partial.
    dtPolyRef endRef = 0;
    Vec3 endPoint(0.0f);
    bool endOnMesh = true;
    // With a 1 m search box the tries reach 1, 4, 16 and 64 m. Small boxes go first because large
    // ones look at many more polygons.
    for (float widen : {1.0f, 4.0f, 16.0f, 64.0f}) {
        endRef = NearestPoly(query, filter, end, extents * widen, endPoint);
        if (endRef != 0) break;
        endOnMesh = false;
    }
    // With no mesh near the target the path is just the start point, marked partial, and the call
    // still returns true.
    if (endRef == 0) {
        path.status = NavPathStatus::Partial;
        path.corners.push_back(ToWorld(startPoint));
        return true;
    }

    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    dtStatus status = query.findPath(startRef, endRef, Ptr(startPoint), Ptr(endPoint), &filter, polys.data(),
                                     &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // The last test also catches a route cut off by the size of the polygon buffer, which Detour
    // does not flag as a partial result.
    bool partial = !endOnMesh || dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
    // The route stops short of the target polygon, so the end is moved to the nearest point of the
    // last polygon reached. Otherwise the corners would aim at a point outside the route.
    if (partial && polys[static_cast<std::size_t>(polyCount - 1)] != endRef) {
        Vec3 clamped(0.0f);
        if (dtStatusSucceed(query.closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], Ptr(endPoint),
                                                     Ptr(clamped), nullptr)))
            endPoint = clamped;
    }

    std::array<float, kMaxCorners * 3> corners{};
    std::array<unsigned char, kMaxCorners> flags{};
    std::array<dtPolyRef, kMaxCorners> refs{};
    int cornerCount = 0;
    query.findStraightPath(Ptr(startPoint), Ptr(endPoint), polys.data(), polyCount, corners.data(), flags.data(),
                           refs.data(), &cornerCount, kMaxCorners);
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        auto at = static_cast<std::size_t>(i) * 3;
        path.corners.push_back(ToWorld(Vec3(corners[at], corners[at + 1], corners[at + 2])));
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

// Runs the whole path search, corners included, so it costs as much as CalculatePath.
bool NavMesh::HasCompletePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask) const {
    return CalculatePath(from, to, areaMask).HasCompletePath();
}

NavRaycastHit NavMesh::Raycast(const Vec3& from, const Vec3& to, std::uint32_t areaMask) const {
    NavRaycastHit result;
    // Starts out as a hit at `from`, so each early return below reports a blocked ray that went
    // nowhere.
    result.hit = true;
    result.position = from;
    if (!impl->built) return result;
    const dtNavMeshQuery& query = *impl->built->query;
    dtQueryFilter filter;
    FillFilter(filter, areaMask);
    Vec3 extents = QueryExtents();
    Vec3 start = ToLocal(from);
    Vec3 end = ToLocal(to);
    Vec3 startPoint(0.0f);
    const dtPolyRef startRef = NearestPoly(query, filter, start, extents, startPoint);
    if (startRef == 0) return result;

    float t = 0.0f;
    Vec3 normal(0.0f);
    std::array<dtPolyRef, kMaxPathPolys> visited{};
    int visitedCount = 0;
    if (dtStatusFailed(query.raycast(startRef, Ptr(startPoint), Ptr(end), &filter, &t, Ptr(normal), visited.data(),
                                     &visitedCount, kMaxPathPolys)))
        return result;
    // Detour gives the hit as a fraction of the way and a huge value when the end was reached.
    // From x = 0 to x = 10, t = 0.3 stops at x = 3, while a free ray stops at the end itself.
    result.hit = t <= 1.0f;
    Vec3 stop = result.hit ? startPoint + (end - startPoint) * t : end;
    // The ray is traced in the ground plane, so the height along the straight line may be off the
    // surface. It is taken from the last polygon crossed, and the straight-line height stays if
    // that fails.
    if (visitedCount > 0) {
        float height = stop.y;
        if (dtStatusSucceed(query.getPolyHeight(visited[static_cast<std::size_t>(visitedCount - 1)], Ptr(stop), &height)))
            stop.y = height;
    }
    result.position = ToWorld(stop);
    result.normal = result.hit ? DirectionToWorld(normal) : Vec3(0.0f);
    Vec3 walked = stop - startPoint;
    // Distance in the ground plane from the snapped start, leaving out any climb or drop.
    result.distance = std::sqrt(walked.x * walked.x + walked.z * walked.z);
    return result;
}

// Accepts finite costs from 0.001 up and leaves the old value in place otherwise. The revision
// goes up on every accepted call, even when the cost is the same.
void NavMesh::SetAreaCost(NavAreaId area, float cost) {
    if (area >= kNavAreaCount || !std::isfinite(cost) || cost < 1e-3f) {
        log::Warning("navigation: area cost {} for area {} ignored (areas 0..{}, cost > 0)", cost, area,
                     kNavAreaCount - 1);
        return;
    }
    impl->areaCosts[area] = cost;
    ++impl->costRevision;
}

float NavMesh::AreaCost(NavAreaId area) const { return area < kNavAreaCount ? impl->areaCosts[area] : 0.0f; }
std::uint64_t NavMesh::CostRevision() const { return impl->costRevision; }

// Stores the box in the mesh frame and, when enabled, carves it before returning. It also works
// before a bake: the record waits for Install.
NavObstacleId NavMesh::AddObstacle(const Vec3& centre, const Vec3& halfExtents, float yawDegrees, bool enabled) {
    // The size test is negated as a whole so that NaN extents fail it too.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) ||
        !(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f) || !std::isfinite(yawDegrees)) {
        log::Warning("navigation: obstacle with a non-finite or negative size ignored");
        return {};
    }
    std::size_t index = 0;
    while (index < impl->obstacles.size() && impl->obstacles[index].used) ++index;
    if (index == impl->obstacles.size()) impl->obstacles.emplace_back();
    // Slot 0xFFFF would need 0x10000 in the low half of the id and spill into the generation bits.
    if (index >= 0xFFFFu) return {};
    ObstacleRecord& record = impl->obstacles[index];
    record.used = true;
    record.enabled = enabled;
    record.centre = ToLocal(centre);
    record.halfExtents = halfExtents;
    record.yawDegrees = yawDegrees - impl->yawDegrees;
    record.refs.clear();
    if (enabled) {
        impl->PushObstacle(record);
        impl->FlushCarving();
    }
    return MakeObstacleId(index, record.generation);
}

bool NavMesh::SetObstacleEnabled(NavObstacleId id, bool enabled) {
    ObstacleRecord* record = impl->FindObstacle(id);
    if (!record) return false;
    // Asking for the state it already has is a success and rebuilds no tiles.
    if (record->enabled == enabled) return true;
    record->enabled = enabled;
    if (enabled)
        impl->PushObstacle(*record);
    else
        impl->PullObstacle(*record);
    impl->FlushCarving();
    return true;
}

// Takes the old pieces out before the record changes, then adds the new ones, and flushes once for
// both. The id stays valid, and a disabled obstacle just remembers its new place.
bool NavMesh::MoveObstacle(NavObstacleId id, const Vec3& centre, const Vec3& halfExtents, float yawDegrees) {
    ObstacleRecord* record = impl->FindObstacle(id);
    if (!record) return false;
    impl->PullObstacle(*record);
    record->centre = ToLocal(centre);
    record->halfExtents = glm::max(halfExtents, Vec3(0.0f));
    record->yawDegrees = yawDegrees - impl->yawDegrees;
    if (record->enabled) impl->PushObstacle(*record);
    impl->FlushCarving();
    return true;
}

bool NavMesh::RemoveObstacle(NavObstacleId id) {
    ObstacleRecord* record = impl->FindObstacle(id);
    if (!record) return false;
    impl->PullObstacle(*record);
    impl->FlushCarving();
    record->used = false;
    record->enabled = false;
    // A new generation makes old ids of this slot fail in FindObstacle once the slot is used
    // again. After 0xFFFF it goes on at 1, so it never returns to 0.
    record->generation = static_cast<std::uint16_t>(record->generation == 0xFFFFu ? 1 : record->generation + 1);
    return true;
}

bool NavMesh::IsObstacleEnabled(NavObstacleId id) const {
    const ObstacleRecord* record = impl->FindObstacle(id);
    return record && record->enabled;
}

bool NavMesh::HasObstacle(NavObstacleId id) const { return impl->FindObstacle(id) != nullptr; }

// Counts used slots, since removed obstacles leave theirs in the vector for reuse.
std::size_t NavMesh::ObstacleCount() const {
    return static_cast<std::size_t>(
        std::count_if(impl->obstacles.begin(), impl->obstacles.end(), [](const ObstacleRecord& r) { return r.used; }));
}

}  // namespace engine
