#pragma once
// How a navigation mesh is baked: the agent it is made for and the voxel grid it is sampled on.
#include <string>

namespace engine {

struct NavBuildSettings {
    // The agent the walkable space is shrunk and cleared for.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;      // step height
    float agentMaxSlope = 45.0f;     // degrees
    // Voxel grid: smaller cells follow walls more closely and cost more to bake.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int tileSize = 64;               // cells per tile side; obstacles rebuild whole tiles
    // Region and outline simplification.
    float minRegionArea = 2.0f;      // square metres; smaller islands are dropped
    float mergeRegionArea = 8.0f;    // square metres
    float edgeMaxLength = 12.0f;     // metres
    float edgeMaxError = 1.3f;       // cells
    int maxLayersPerTile = 8;        // stacked floors per tile
    int maxObstacles = 256;          // enabled obstacles at one time

    // Empty when usable; otherwise the name of the first bad field and why.
    std::string Validate() const;
};

}  // namespace engine
