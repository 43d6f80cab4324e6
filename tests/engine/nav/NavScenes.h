#pragma once
// Small walkable layouts shared by the navigation tests.
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace navtest {

using engine::NavGeometry;
using engine::NavMesh;
using engine::Vec2;
using engine::Vec3;

// A flat square floor centred on `centre`.
inline NavGeometry Floor(float halfSize, const Vec3& centre = Vec3(0.0f)) {
    NavGeometry g;
    g.AddQuad(centre, Vec2(halfSize, halfSize));
    return g;
}

// The 20 x 20 floor plus a separate 4 x 4 island 10 m off its +x edge, unreachable from it.
inline NavGeometry FloorWithIsland() {
    NavGeometry g = Floor(10.0f);
    g.AddQuad(Vec3(22.0f, 0.0f, 0.0f), Vec2(2.0f, 2.0f));
    return g;
}

inline NavMesh Bake(const NavGeometry& geometry, const engine::NavBuildSettings& settings = {}) {
    NavMesh mesh;
    engine::NavResult result = mesh.Bake(geometry, settings);
    EXPECT_TRUE(result.IsOk()) << result.error;
    return mesh;
}

// A scratch file removed when the test ends.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : path((std::filesystem::temp_directory_path() /
                ("dorvane_nav_" + std::to_string(::getpid()) + "_" + name)).string()) {}
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string path;
};

}  // namespace navtest
