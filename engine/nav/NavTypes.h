#pragma once
// Values shared by the navigation classes: area ids, query results and the result of a bake or file load.
#include "engine/base/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Walkable area kinds. Up to 16 (bits of an area mask); a triangle tagged kNavAreaNotWalkable still blocks
// (it is solid geometry) but nothing can stand on it.
using NavAreaId = std::uint8_t;
inline constexpr int kNavAreaCount = 16;
inline constexpr NavAreaId kNavAreaWalkable = 0;
inline constexpr NavAreaId kNavAreaNotWalkable = 0xFF;
inline constexpr std::uint32_t kNavAllAreas = 0xFFFFu;

// A handle to something the navigation keeps (a mesh, an obstacle, an agent); 0 is none. The tag keeps the
// kinds apart.
template <typename Tag, typename Value = std::uint32_t>
struct NavHandle {
    Value value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(NavHandle, NavHandle) = default;
};

// Result of a bake, a load or a save: ok, or a message that names the file and the field at fault.
struct NavResult {
    std::string error;
    static NavResult Ok() { return {}; }
    static NavResult Fail(std::string message) { return {std::move(message)}; }
    bool IsOk() const { return error.empty(); }
    explicit operator bool() const { return IsOk(); }
};

// The nearest point of a mesh to a sampled point.
struct NavHit {
    Vec3 position{0.0f};
    float distance = 0.0f;
    NavAreaId area = kNavAreaWalkable;
};

enum class NavPathStatus {
    Complete,  // reaches the requested end
    Partial,   // ends at the reachable point nearest to the requested end
    Invalid,   // no path: the start is not on the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;  // the start, every turn, the end

    // A partial path counts as no path for callers that need to get there.
    bool HasCompletePath() const { return status == NavPathStatus::Complete && !corners.empty(); }
    // Sum of the straight legs between corners.
    float Length() const {
        float length = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i) length += math::Distance(corners[i - 1], corners[i]);
        return length;
    }
    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

// A walk along the mesh surface from a start point towards an end point.
struct NavRaycastHit {
    bool hit = false;         // the walk was stopped by a mesh edge before the end
    Vec3 position{0.0f};      // where the walk stopped (the end when nothing was hit)
    Vec3 normal{0.0f};        // the edge normal at the hit
    float distance = 0.0f;    // horizontal distance walked
};

}  // namespace engine
