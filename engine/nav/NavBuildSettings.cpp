/*
 * Checks bake settings before use: each field against its own range, then two limits that depend
 * on several fields together. The result is the first problem as text, or an empty string.
 */
#include "engine/nav/NavBuildSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

namespace {

std::string CheckRange(const char* field, float value, float min, float max) {
    // NaN compares false with both bounds, so it needs the isfinite test to be rejected.
    if (!std::isfinite(value) || value < min || value > max)
        return fmt::format("{}: {} is outside [{}, {}]", field, value, min, max);
    return {};
}

std::string CheckRange(const char* field, int value, int min, int max) {
    if (value < min || value > max) return fmt::format("{}: {} is outside [{}, {}]", field, value, min, max);
    return {};
}

}  // namespace

std::string NavBuildSettings::Validate() const {
    std::string error;
    // Keeps the first message; later failures are dropped.
    auto check = [&](std::string e) {
        if (error.empty() && !e.empty()) error = std::move(e);
    };
    check(CheckRange("cellSize", cellSize, 0.01f, 10.0f));
    check(CheckRange("cellHeight", cellHeight, 0.01f, 10.0f));
    check(CheckRange("agentRadius", agentRadius, 0.0f, 50.0f));
    check(CheckRange("agentHeight", agentHeight, 0.01f, 100.0f));
    check(CheckRange("agentMaxClimb", agentMaxClimb, 0.0f, 100.0f));
    check(CheckRange("agentMaxSlope", agentMaxSlope, 0.0f, 89.9f));
    check(CheckRange("tileSize", tileSize, 8, 240));
    check(CheckRange("minRegionArea", minRegionArea, 0.0f, 1e6f));
    check(CheckRange("mergeRegionArea", mergeRegionArea, 0.0f, 1e6f));
    check(CheckRange("edgeMaxLength", edgeMaxLength, 0.0f, 1e4f));
    check(CheckRange("edgeMaxError", edgeMaxError, 0.1f, 100.0f));
    check(CheckRange("maxLayersPerTile", maxLayersPerTile, 1, 64));
    check(CheckRange("maxObstacles", maxObstacles, 1, 4096));
    // The checks below divide by cellSize and cellHeight, which are known to be at least 0.01 only
    // once the ranges have passed.
    if (!error.empty()) return error;
    // A tile plus its border must fit the 8-bit layer grid of the tile cache.
    int border = static_cast<int>(std::ceil(agentRadius / cellSize)) + 3;
    // With the defaults the border is ceil(0.5 / 0.2) + 3 = 6 cells, and 64 + 12 = 76 fits.
    if (tileSize + 2 * border > 255)
        return fmt::format("tileSize: {} plus a border of {} cells for agentRadius {} exceeds 255 cells", tileSize,
                           border, agentRadius);
    // Two values in range can still fail together: 100 / 0.01 is 10000 cells.
    if (agentHeight / cellHeight > 8000.0f) return "cellHeight: too small for agentHeight";
    return {};
}

}  // namespace engine
