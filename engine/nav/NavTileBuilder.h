#pragma once
// Internal to engine/nav: turns triangles into tile cache layers with Recast, one tile at a time.
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshImpl.h"

#include <string>
#include <vector>

namespace engine::navdetail {

class TileBuilder {
public:
    TileBuilder(const NavGeometry& geometry, const NavBuildSettings& settings, const TileGrid& grid);

    // Adds the layers of every tile to `built.cache`; empty on success.
    std::string BuildAll(BuiltMesh& built);

private:
    std::string BuildTile(BuiltMesh& built, int tx, int tz);

    const NavBuildSettings& settings;
    const TileGrid& grid;
    std::vector<float> vertices;               // x, y, z per vertex
    std::vector<int> triangles;                // three vertex indices per triangle
    std::vector<unsigned char> recastAreas;    // per triangle, 0 where nothing can stand
    std::vector<std::vector<int>> tileTriangles;  // triangle numbers overlapping each tile and its border
};

}  // namespace engine::navdetail
