/*
 * Checks that a baked mesh survives a trip through a file and that Load turns down damaged ones.
 * The round-trip test compares a reloaded mesh with its source by counts and path corners. The
 * damage test saves one good file, edits a fresh copy of its bytes for each case, and loads the
 * result over a live mesh. Edits meant to get past the checksum must recompute it last, and their
 * offsets depend on the layout constants below.
 */
#include "engine/nav/NavMesh.h"

#include "tests/engine/nav/NavScenes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using engine::NavMesh;
using engine::Vec3;
using navtest::Bake;
using navtest::FloorWithIsland;
using navtest::TempFile;

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector, not an error; the size assertion in the
// damage test catches that.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file ends in an FNV-1a hash of everything before it; hostile edits re-seal it so the value checks
// behind the checksum are what gets tested.
void Reseal(Bytes& bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    // Adding 8 to i, instead of subtracting it from the size, keeps the unsigned comparison from
    // wrapping. The store below still needs at least 8 bytes.
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    std::memcpy(bytes.data() + bytes.size() - 8, &hash, 8);
}

// Writes sizeof(T) bytes in host byte order, so callers spell T out to match the field:
// Poke<std::uint32_t>(b, 4, 7) replaces bytes 4 to 7. The range is not checked.
template <typename T>
void Poke(Bytes& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Layout: magic, version, 13 settings fields, the source stamp, 6 bounds, tile count, then per tile its
// size and layer.
constexpr std::size_t kSettingsAt = 8;
// 13 settings, the 8-byte source stamp, then the six bounds.
constexpr std::size_t kTileCountAt = kSettingsAt + 13 * 4 + 8 + 6 * 4;
// 8 + 52 + 8 + 24 puts the tile count at byte 92 and the first tile at byte 96.
constexpr std::size_t kFirstTileAt = kTileCountAt + 4;
constexpr std::size_t kCells = 64 * 64;  // default tile size

// The stored size covers a header and three planes of one byte per cell, so taking off 3 * 4096 =
// 12288 leaves the header.
std::size_t FirstLayerHeaderSize(const Bytes& bytes) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes.data() + kFirstTileAt, 4);
    return size - 3 * kCells;
}

TEST(NavMeshFile, SaveThenLoadGivesTheSameMesh) {
    TempFile file("roundtrip.nav");
    NavMesh original = Bake(FloorWithIsland());
    ASSERT_TRUE(original.Save(file.path).IsOk());

    NavMesh loaded;
    engine::NavResult result = loaded.Load(file.path);
    ASSERT_TRUE(result.IsOk()) << result.error;
    EXPECT_EQ(loaded.TileCount(), original.TileCount());
    EXPECT_EQ(loaded.PolygonCount(), original.PolygonCount());
    EXPECT_EQ(loaded.Settings().cellSize, original.Settings().cellSize);

    engine::NavPath a = original.CalculatePath(Vec3(-8, 0, -8), Vec3(8, 0, 3));
    engine::NavPath b = loaded.CalculatePath(Vec3(-8, 0, -8), Vec3(8, 0, 3));
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (std::size_t i = 0; i < a.corners.size(); ++i) EXPECT_EQ(a.corners[i], b.corners[i]);
    EXPECT_EQ(loaded.CalculatePath(Vec3(0, 0, 0), Vec3(22, 0, 0)).status, engine::NavPathStatus::Partial);

    // Obstacles work on a loaded mesh too.
    loaded.AddObstacle(Vec3(0, 0.5f, 0), Vec3(1, 0.5f, 1));
    EXPECT_FALSE(loaded.SamplePosition(Vec3(0, 0, 0), 0.2f));
}

TEST(NavMeshFile, DamagedOrHostileFilesAreErrorsThatNameTheFault) {
    TempFile good("good.nav");
    ASSERT_TRUE(Bake(FloorWithIsland()).Save(good.path).IsOk());
    const Bytes clean = ReadAll(good.path);
    // With more than 196 bytes, the 100-byte cut and the pokes up to byte 111 stay inside the
    // buffer.
    ASSERT_GT(clean.size(), kFirstTileAt + 100);

    struct Case {
        const char* name;
        const char* fragment;
        std::function<void(Bytes&)> damage;
    };
    // The first five cases leave the hash stale. Magic and version must still be reported by name,
    // so Load has to judge them before the checksum.
    const Case cases[] = {
        {"empty", "too short", [](Bytes& b) { b.clear(); }},
        {"not ours", "magic", [](Bytes& b) { b[0] = 'X'; }},
        {"newer version", "version", [](Bytes& b) { Poke<std::uint32_t>(b, 4, 7); }},
        {"truncated", "checksum", [](Bytes& b) { b.resize(b.size() - 100); }},
        {"flipped bit", "checksum", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }},
        {"cell size", "settings: cellSize",
         [](Bytes& b) {
             // Byte 24 is the fifth 4-byte settings field.
             Poke<float>(b, kSettingsAt + 4 * 4, -1.0f);
             Reseal(b);
         }},
        {"tile count", "tile count",
         [](Bytes& b) {
             Poke<std::uint32_t>(b, kTileCountAt, 1u << 30);
             Reseal(b);
         }},
        {"tile size", "tiles[0]: truncated",
         [](Bytes& b) {
             Poke<std::uint32_t>(b, kFirstTileAt, 0x7FFFFFFFu);
             Reseal(b);
         }},
        {"tile position", "outside the",
         [](Bytes& b) {
             Poke<std::int32_t>(b, kFirstTileAt + 4 + 8, 99);  // the layer's tile x
             Reseal(b);
         }},
        {"cell leading off the layer", "connects outside",
         [](Bytes& b) {
             // Skips the size word, the header and two planes to reach cell (0, 0) of the third.
             std::size_t cons = kFirstTileAt + 4 + FirstLayerHeaderSize(b) + 2 * kCells;
             b[cons] |= 1;  // cell (0, 0) claims a neighbour at x = -1
             Reseal(b);
         }},
        {"trailing bytes", "unexpected bytes",
         [](Bytes& b) {
             // Goes in before the hash, so the last 8 bytes are still the hash and Reseal covers
             // the extra three.
             b.insert(b.end() - 8, {1, 2, 3});
             Reseal(b);
         }},
    };
    for (const Case& c : cases) {
        TempFile bad(std::string("bad_") + std::to_string(&c - cases) + ".nav");
        Bytes bytes = clean;
        c.damage(bytes);
        WriteAll(bad.path, bytes);

        // A live mesh is loaded over, so the sample at the end can show that a failed Load left it
        // in place.
        NavMesh mesh = Bake(navtest::Floor(3.0f));
        engine::NavResult result = mesh.Load(bad.path);
        ASSERT_FALSE(result.IsOk()) << c.name;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(bad.path), std::string::npos) << result.error;
        EXPECT_TRUE(mesh.SamplePosition(Vec3(0, 0, 0), 0.3f)) << c.name << ": previous mesh lost";
    }
}

TEST(NavMeshFile, MissingFileAndNothingToSaveAreErrors) {
    NavMesh mesh;
    engine::NavResult missing = mesh.Load("/nonexistent/dir/level.nav");
    EXPECT_FALSE(missing.IsOk());
    EXPECT_NE(missing.error.find("/nonexistent/dir/level.nav"), std::string::npos);
    EXPECT_NE(missing.error.find("cannot be opened"), std::string::npos);
    TempFile file("unbaked.nav");
    // This mesh was never baked, and the failed Load above gave it nothing to save.
    EXPECT_FALSE(mesh.Save(file.path).IsOk());
    EXPECT_FALSE(Bake(navtest::Floor(2.0f)).Save("/nonexistent/dir/level.nav").IsOk());
}

}  // namespace
