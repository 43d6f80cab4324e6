/*
 * Builds and checks the triangle lists a navigation mesh is baked from. Quads and boxes come down
 * to AddTriangle, which adds three new vertices per call, while Append copies another set's
 * vertices as they are shared and shifts its indices. Both keep the area list either empty or one
 * entry per triangle, the state AreaOf depends on. The fields are public and can be filled by
 * hand, so Validate reports the first broken rule.
 */
#include "engine/nav/NavGeometry.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>

namespace engine {

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, NavAreaId area) {
    // The per-triangle list stays empty while every triangle is walkable, and dense from the first that is not.
    bool dense = !areas.empty() || area != kNavAreaWalkable;
    // Has to run before the new indices go in, while TriangleCount() is still the old count. With
    // four walkable triangles and a first unwalkable one, this pads the list to four and the
    // push_back below makes it five.
    if (dense) areas.resize(TriangleCount(), kNavAreaWalkable);
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    if (dense) areas.push_back(area);
}

// The two triangles share the p00-p11 diagonal. For halfSize (1, 1) the first has edges (0, 0, 2)
// and (2, 0, 2), whose cross product is (0, 4, 0), so it faces up. A single negative half size
// would turn both faces down.
void NavGeometry::AddQuad(const Vec3& centre, const Vec2& halfSize, NavAreaId area) {
    Vec3 p00 = centre + Vec3(-halfSize.x, 0.0f, -halfSize.y);
    Vec3 p10 = centre + Vec3(halfSize.x, 0.0f, -halfSize.y);
    Vec3 p01 = centre + Vec3(-halfSize.x, 0.0f, halfSize.y);
    Vec3 p11 = centre + Vec3(halfSize.x, 0.0f, halfSize.y);
    // Wound so the face normal points up.
    AddTriangle(p00, p01, p11, area);
    AddTriangle(p00, p11, p10, area);
}

void NavGeometry::AddBox(const Vec3& centre, const Vec3& halfExtents, float yawDegrees, NavAreaId area) {
    Quat turn = math::AngleAxis(yawDegrees, math::Up);
    auto corner = [&](float sx, float sy, float sz) {
        return centre + turn * Vec3(sx * halfExtents.x, sy * halfExtents.y, sz * halfExtents.z);
    };
    // Each face as four corners; the winding is fixed below so every normal points outwards.
    const std::array<std::array<Vec3, 4>, 6> faces{{
        {corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)},        // +y
        {corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)},    // -y
        {corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1)},    // -z
        {corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1)},        // +z
        {corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1)},    // -x
        {corner(1, -1, -1), corner(1, -1, 1), corner(1, 1, 1), corner(1, 1, -1)},        // +x
    }};
    for (const auto& q : faces) {
        // The box is convex, so the direction from its centre to a face's centre points outwards.
        // On an unturned box with half extents of 1, the +y corners give a normal of (0, -4, 0)
        // against an offset of (0, 1, 0), so that face takes the swapped branch.
        Vec3 faceCentre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        Vec3 normal = glm::cross(q[1] - q[0], q[2] - q[0]);
        bool outward = glm::dot(normal, faceCentre - centre) >= 0.0f;
        if (outward) {
            AddTriangle(q[0], q[1], q[2], area);
            AddTriangle(q[0], q[2], q[3], area);
        } else {
            AddTriangle(q[0], q[2], q[1], area);
            AddTriangle(q[0], q[3], q[2], area);
        }
    }
}

void NavGeometry::Append(const NavGeometry& other, const Mat4& transform) {
    if (other.Empty()) return;
    bool dense = !areas.empty() || !other.areas.empty();
    // Pads this set's own triangles first, before any index is appended; the other set's areas
    // follow at the end in the same triangle order.
    if (dense) areas.resize(TriangleCount(), kNavAreaWalkable);
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + other.vertices.size());
    // The resulting w is dropped without a divide, so the transform must be affine.
    for (const Vec3& v : other.vertices) vertices.push_back(Vec3(transform * Vec4(v, 1.0f)));
    // A mirror turns every face inside out; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Leftover indices that make no full triangle are not copied, which matches how TriangleCount
    // rounds down and keeps the areas below in step.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    if (dense) {
        for (std::size_t t = 0; t < other.TriangleCount(); ++t) areas.push_back(other.AreaOf(t));
    }
}

std::string NavGeometry::Validate() const {
    if (indices.empty()) return "geometry has no triangles";
    if (indices.size() % 3 != 0) return fmt::format("indices: {} is not a multiple of 3", indices.size());
    if (indices.size() / 3 > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return "geometry is too large";
    // TriangleCount rounds down, so this comparison relies on the multiple-of-three check above.
    if (!areas.empty() && areas.size() != TriangleCount())
        return fmt::format("areas: {} entries for {} triangles", areas.size(), TriangleCount());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size())
            return fmt::format("indices[{}]: vertex {} out of range ({} vertices)", i, indices[i], vertices.size());
    }
    // Checks every vertex, even those no triangle uses.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fmt::format("vertices[{}]: not a finite position", i);
    }
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (areas[t] != kNavAreaNotWalkable && areas[t] >= kNavAreaCount)
            return fmt::format("areas[{}]: area {} is not below {}", t, areas[t], kNavAreaCount);
    }
    return {};
}

void NavGeometry::Bounds(Vec3& min, Vec3& max) const {
    // Starts inside out so the first vertex sets both ends. With no usable index the result stays
    // that way, min above max, and callers must expect it.
    min = Vec3(std::numeric_limits<float>::max());
    max = Vec3(std::numeric_limits<float>::lowest());
    for (std::uint32_t i : indices) {
        // Bad indices are skipped, so bounds can be taken before Validate has passed.
        if (i >= vertices.size()) continue;
        min = glm::min(min, vertices[i]);
        max = glm::max(max, vertices[i]);
    }
}

}  // namespace engine
