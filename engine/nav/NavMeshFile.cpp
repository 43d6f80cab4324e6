// Saving and loading a baked NavMesh. The file holds the bake settings, the baked bounds and the tile cache
// layers; the tile grid and Detour polygons are rebuilt from them on load. Every size and value is checked
// before Detour sees it, and a checksum over the whole file catches damage the checks cannot see.
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshImpl.h"

#include <fmt/format.h>

#include <DetourCommon.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>

namespace engine {

namespace {

// Load compares these bytes before the version and the checksum, so a file of another kind is
// reported as that and not as a damaged mesh.
constexpr char kMagic[4] = {'D', 'V', 'N', 'M'};
// 2: the source stamp follows the settings.
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kChecksumSize = sizeof(std::uint64_t);

// Each byte is mixed in before the multiply, so the order of the bytes counts as well as their
// values. Save, Load and NavSourceStamp share this function: changing either constant makes
// existing files fail their checksum.
std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Appends values as raw bytes in the machine's own byte order, with no tags or type marks. A
// reader must therefore ask for the same types in the same order.
class Writer {
public:
    template <typename T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        buffer.insert(buffer.end(), bytes, bytes + sizeof(T));
    }
    void PutBytes(const unsigned char* data, std::size_t size) { buffer.insert(buffer.end(), data, data + size); }
    std::vector<unsigned char> buffer;
};

// Reads up to limit, which Load sets just before the trailing checksum. pos never passes limit, so
// limit - pos cannot wrap below zero, and a failed read leaves pos and the output untouched. The
// vector is held by reference and must outlive the reader.
class Reader {
public:
    Reader(const std::vector<unsigned char>& data, std::size_t end) : bytes(data), limit(end) {}
    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (limit - pos < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + pos, sizeof(T));
        pos += sizeof(T);
        return true;
    }
    bool GetBytes(unsigned char* out, std::size_t size) {
        // Compares with what is left instead of testing pos + size, which could overflow for a
        // huge size.
        if (limit - pos < size) return false;
        std::memcpy(out, bytes.data() + pos, size);
        pos += size;
        return true;
    }
    std::size_t Remaining() const { return limit - pos; }

private:
    const std::vector<unsigned char>& bytes;
    std::size_t limit;
    std::size_t pos = 0;
};

// This order is both the file layout and the start of the data hashed by NavSourceStamp. A field
// added, removed or moved here needs the same change in GetSettings and a new kVersion, and it
// changes every stamp. The int settings are written as 32 bits so their width in the file is
// fixed.
void PutSettings(Writer& w, const NavBuildSettings& s) {
    w.Put(s.agentRadius);
    w.Put(s.agentHeight);
    w.Put(s.agentMaxClimb);
    w.Put(s.agentMaxSlope);
    w.Put(s.cellSize);
    w.Put(s.cellHeight);
    w.Put(static_cast<std::int32_t>(s.tileSize));
    w.Put(s.minRegionArea);
    w.Put(s.mergeRegionArea);
    w.Put(s.edgeMaxLength);
    w.Put(s.edgeMaxError);
    w.Put(static_cast<std::int32_t>(s.maxLayersPerTile));
    w.Put(static_cast<std::int32_t>(s.maxObstacles));
}

// The chain stops at the first short read. Fields after that point keep their old values and
// unread counts become 0, so s is meaningful only when the result is true.
bool GetSettings(Reader& r, NavBuildSettings& s) {
    std::int32_t tileSize = 0, maxLayers = 0, maxObstacles = 0;
    bool ok = r.Get(s.agentRadius) && r.Get(s.agentHeight) && r.Get(s.agentMaxClimb) && r.Get(s.agentMaxSlope) &&
              r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(tileSize) && r.Get(s.minRegionArea) &&
              r.Get(s.mergeRegionArea) && r.Get(s.edgeMaxLength) && r.Get(s.edgeMaxError) && r.Get(maxLayers) &&
              r.Get(maxObstacles);
    s.tileSize = tileSize;
    s.maxLayersPerTile = maxLayers;
    s.maxObstacles = maxObstacles;
    return ok;
}

bool Finite(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Empty when the stored layer can be handed to the tile cache; otherwise what is wrong with it.
std::string CheckLayer(const std::vector<unsigned char>& data, const navdetail::TileGrid& grid,
                       const NavBuildSettings& settings) {
    // The size is tested before the header is copied out, and the header before the cell arrays
    // are indexed, so each step relies on limits the earlier ones have established.
    const std::size_t headerSize = static_cast<std::size_t>(dtAlign4(sizeof(dtTileCacheLayerHeader)));
    if (data.size() < headerSize) return fmt::format("{} bytes is shorter than a layer header", data.size());
    dtTileCacheLayerHeader h{};
    std::memcpy(&h, data.data(), sizeof(h));
    if (h.magic != DT_TILECACHE_MAGIC) return "layer magic is wrong";
    if (h.version != DT_TILECACHE_VERSION) return fmt::format("layer version {} is not supported", h.version);
    if (h.tx < 0 || h.tx >= grid.tilesX || h.ty < 0 || h.ty >= grid.tilesZ)
        return fmt::format("tile ({}, {}) is outside the {} x {} grid", h.tx, h.ty, grid.tilesX, grid.tilesZ);
    if (h.tlayer < 0 || h.tlayer >= settings.maxLayersPerTile)
        return fmt::format("layer {} is not below maxLayersPerTile {}", h.tlayer, settings.maxLayersPerTile);
    // A layer may be as wide as a tile with its border on both sides: tileSize 48 and borderCells
    // 4 allow 48 + 2 * 4 = 56 cells.
    const int maxCells = settings.tileSize + 2 * grid.borderCells;
    if (h.width == 0 || h.height == 0 || h.width > maxCells || h.height > maxCells)
        return fmt::format("layer size {} x {} is not within 1..{}", h.width, h.height, maxCells);
    // The used region includes both of its ends, so each maximum must stay below the width or
    // height.
    if (h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy || h.maxy >= h.height || h.hmin > h.hmax)
        return "layer used region is out of its bounds";
    if (!Finite(h.bmin) || !Finite(h.bmax)) return "layer bounds are not finite";
    // With boundsMin.x 0 and tileWorldSize 10, a layer with tx 3 must start at x = 30, give or
    // take one cell. The header's ty counts tiles along z.
    const float expectX = grid.boundsMin.x + static_cast<float>(h.tx) * grid.tileWorldSize;
    const float expectZ = grid.boundsMin.z + static_cast<float>(h.ty) * grid.tileWorldSize;
    if (std::fabs(h.bmin[0] - expectX) > settings.cellSize || std::fabs(h.bmin[2] - expectZ) > settings.cellSize)
        return "layer bounds do not match its tile position";
    const std::size_t cells = static_cast<std::size_t>(h.width) * h.height;
    // Three grids of one byte per cell follow the header, with areas second and connections third.
    // A 48 x 48 layer has 2304 cells and needs headerSize + 6912 bytes; the exact match keeps the
    // indexing below inside the buffer.
    if (data.size() != headerSize + cells * 3)
        return fmt::format("{} bytes where a {} x {} layer needs {}", data.size(), h.width, h.height,
                           headerSize + cells * 3);
    const unsigned char* areas = data.data() + headerSize + cells;
    const unsigned char* cons = areas + cells;
    for (int y = 0; y < h.height; ++y) {
        for (int x = 0; x < h.width; ++x) {
            std::size_t i = static_cast<std::size_t>(x + y * h.width);
            if (areas[i] > kNavAreaCount) return fmt::format("cell ({}, {}) has area {}", x, y, areas[i]);
            // Connections may not lead off the layer grid (directions: -x, +z, +x, -z).
            unsigned c = cons[i];
            // In a layer 48 cells wide, a cell at x = 47 with bit 4 set would lead to x = 48, so
            // it is refused.
            if (((c & 1u) && x == 0) || ((c & 2u) && y == h.height - 1) || ((c & 4u) && x == h.width - 1) ||
                ((c & 8u) && y == 0))
                return fmt::format("cell ({}, {}) connects outside the layer", x, y);
        }
    }
    return {};
}

}  // namespace

// Hashes the settings and the geometry in the order given, so the same triangles collected in
// another order give another stamp. Each array is preceded by its length, which keeps a value from
// passing as part of the neighbouring array.
std::uint64_t NavSourceStamp(const NavGeometry& geometry, const NavBuildSettings& settings) {
    Writer w;
    PutSettings(w, settings);
    w.Put(static_cast<std::uint64_t>(geometry.vertices.size()));
    // Coordinates are rounded to 1/10000 of a unit so tiny float differences rarely change the
    // stamp: 1.23456 and 1.23458 both become 12346.
    for (const Vec3& v : geometry.vertices)
        for (float c : {v.x, v.y, v.z}) w.Put(static_cast<std::int64_t>(std::llround(static_cast<double>(c) * 10000.0)));
    w.Put(static_cast<std::uint64_t>(geometry.indices.size()));
    for (std::uint32_t i : geometry.indices) w.Put(i);
    w.Put(static_cast<std::uint64_t>(geometry.areas.size()));
    for (NavAreaId a : geometry.areas) w.Put(a);
    const std::uint64_t stamp = Checksum(w.buffer.data(), w.buffer.size());
    return stamp == 0 ? 1 : stamp;  // 0 means "unknown"
}

NavResult NavMesh::Save(const std::string& path) const {
    if (!impl->built) return NavResult::Fail(fmt::format("nav mesh file '{}': nothing baked to save", path));
    const navdetail::BuiltMesh& built = *impl->built;
    Writer w;
    w.PutBytes(reinterpret_cast<const unsigned char*>(kMagic), sizeof(kMagic));
    w.Put(kVersion);
    PutSettings(w, built.settings);
    w.Put(built.sourceStamp);
    for (float v : {built.grid.boundsMin.x, built.grid.boundsMin.y, built.grid.boundsMin.z, built.grid.boundsMax.x,
                    built.grid.boundsMax.y, built.grid.boundsMax.z})
        w.Put(v);
    // Tile slots can be empty, so the filled ones are gathered first; their number has to be
    // written ahead of them.
    std::vector<const dtCompressedTile*> tiles;
    for (int i = 0; i < built.cache->getTileCount(); ++i) {
        const dtCompressedTile* tile = built.cache->getTile(i);
        if (tile && tile->header && tile->data) tiles.push_back(tile);
    }
    w.Put(static_cast<std::uint32_t>(tiles.size()));
    for (const dtCompressedTile* tile : tiles) {
        w.Put(static_cast<std::uint32_t>(tile->dataSize));
        w.PutBytes(tile->data, static_cast<std::size_t>(tile->dataSize));
    }
    // The argument is computed before Put appends it, so the checksum covers everything ahead of
    // itself. Nothing may be written after this, because Load takes the last eight bytes as the
    // checksum.
    w.Put(Checksum(w.buffer.data(), w.buffer.size()));

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return NavResult::Fail(fmt::format("nav mesh file '{}': cannot be opened for writing", path));
    out.write(reinterpret_cast<const char*>(w.buffer.data()), static_cast<std::streamsize>(w.buffer.size()));
    // Closing flushes the stream, so an error such as a full disk that shows up only in the last
    // buffered bytes is still caught by the test below.
    out.close();
    if (!out) return NavResult::Fail(fmt::format("nav mesh file '{}': writing failed", path));
    return NavResult::Ok();
}

// Everything is read into a local BuiltMesh and handed to impl in the last step, so a failed load
// leaves the mesh held before it in place.
NavResult NavMesh::Load(const std::string& path) {
    auto fail = [&](const std::string& what) { return NavResult::Fail(fmt::format("nav mesh file '{}': {}", path, what)); };

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("reading failed");
    if (bytes.size() < sizeof(kMagic) + sizeof(kVersion) + kChecksumSize) return fail("too short to be a nav mesh");
    if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return fail("not a nav mesh file (magic)");

    const std::size_t bodySize = bytes.size() - kChecksumSize;
    Reader r(bytes, bodySize);
    char magic[4];
    std::uint32_t version = 0;
    // The results need no test: the length check above guarantees at least 16 bytes, which leaves
    // 8 in the body for the magic and the version.
    r.GetBytes(reinterpret_cast<unsigned char*>(magic), sizeof(magic));
    r.Get(version);
    // Tested ahead of the checksum, so a file of another version is named as that even if its
    // checksum does not match.
    if (version != kVersion) return fail(fmt::format("version: {} is not supported (expected {})", version, kVersion));
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bodySize, kChecksumSize);
    if (stored != Checksum(bytes.data(), bodySize)) return fail("checksum: the file is damaged or truncated");

    auto built = std::make_unique<navdetail::BuiltMesh>();
    if (!GetSettings(r, built->settings)) return fail("settings: truncated");
    if (!r.Get(built->sourceStamp)) return fail("source stamp: truncated");
    if (std::string error = built->settings.Validate(); !error.empty()) return fail("settings: " + error);
    float b[6];
    for (float& v : b)
        if (!r.Get(v)) return fail("bounds: truncated");
    // The finite tests are needed beside the comparison because a NaN compares false and would
    // pass it. A box with equal minimum and maximum on an axis is accepted.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b[i]) || !std::isfinite(b[i + 3]) || b[i] > b[i + 3])
            return fail("bounds: not a finite box");
    // InitBuiltMesh sizes the Detour objects from this grid, and the layers below are checked
    // against it, so the order of grid, init and tiles is fixed.
    if (std::string error = navdetail::MakeTileGrid(built->settings, Vec3(b[0], b[1], b[2]), Vec3(b[3], b[4], b[5]),
                                                    built->grid);
        !error.empty())
        return fail("bounds: " + error);
    if (std::string error = navdetail::InitBuiltMesh(*built); !error.empty()) return fail(error);

    std::uint32_t tileCount = 0;
    if (!r.Get(tileCount)) return fail("tile count: truncated");
    if (tileCount > static_cast<std::uint32_t>(built->grid.maxTiles))
        return fail(fmt::format("tile count: {} is more than the grid holds ({})", tileCount, built->grid.maxTiles));
    std::vector<unsigned char> layer;
    for (std::uint32_t i = 0; i < tileCount; ++i) {
        std::uint32_t size = 0;
        // The size is held against the remaining bytes before the resize, so a wrong value cannot
        // ask for gigabytes of memory.
        if (!r.Get(size) || size > r.Remaining()) return fail(fmt::format("tiles[{}]: truncated", i));
        layer.resize(size);
        r.GetBytes(layer.data(), size);
        if (std::string error = CheckLayer(layer, built->grid, built->settings); !error.empty())
            return fail(fmt::format("tiles[{}]: {}", i, error));
        // The cache releases this block with dtFree because of DT_COMPRESSEDTILE_FREE_DATA, so it
        // must come from dtAlloc and not from new or a vector. Ownership passes only when addTile
        // succeeds; on failure the block is still ours to free.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (!data) return fail("out of memory");
        std::memcpy(data, layer.data(), size);
        if (dtStatusFailed(built->cache->addTile(data, static_cast<int>(size), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            return fail(fmt::format("tiles[{}]: repeats a tile position or overflows the cache", i));
        }
    }
    if (r.Remaining() != 0) return fail(fmt::format("{} unexpected bytes after the tiles", r.Remaining()));
    // Polygons are built once all layers are in the cache.
    if (std::string error = navdetail::BuildAllNavTiles(*built); !error.empty()) return fail(error);

    impl->Install(std::move(built));
    return NavResult::Ok();
}

}  // namespace engine
