#pragma once
// Triangle geometry a navigation mesh is baked from: shared vertices, three indices per triangle and one
// area id per triangle (walkable kind, or kNavAreaNotWalkable for solid geometry nothing stands on).
#include "engine/base/Math.h"
#include "engine/nav/NavTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<NavAreaId> areas;  // one per triangle; empty means every triangle is kNavAreaWalkable

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    NavAreaId AreaOf(std::size_t triangle) const { return areas.empty() ? kNavAreaWalkable : areas[triangle]; }

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, NavAreaId area = kNavAreaWalkable);
    // A flat rectangle at height `centre.y`, facing up, `halfSize` along x and z.
    void AddQuad(const Vec3& centre, const Vec2& halfSize, NavAreaId area = kNavAreaWalkable);
    // A closed box (all six faces, normals outwards) turned `yawDegrees` about the vertical. Every face gets
    // `area`; the slope limit leaves only the faces that point up walkable.
    void AddBox(const Vec3& centre, const Vec3& halfExtents, float yawDegrees = 0.0f,
                NavAreaId area = kNavAreaWalkable);
    // Appends another set, its vertices moved by `transform` (a mirroring transform keeps faces pointing out).
    void Append(const NavGeometry& other, const Mat4& transform = Mat4(1.0f));

    // Empty when usable; otherwise what is wrong, naming the first bad index, vertex or area.
    std::string Validate() const;
    // Axis-aligned bounds of every referenced vertex.
    void Bounds(Vec3& min, Vec3& max) const;
};

}  // namespace engine
