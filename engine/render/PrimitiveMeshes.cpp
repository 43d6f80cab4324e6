/*
 * Builds the primitive meshes from a few helpers that append vertices and indices to a MeshData.
 * Each helper notes the current vertex count as its base and offsets its indices by it, so pieces
 * can be joined in any order, as the cylinder and capsule do. Fixed shapes are built on first
 * request and then shared as constants; MakeCapsule builds a new mesh on each call.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <cmath>

namespace engine::render {

namespace {

// The first and last column of a ring coincide, so a ring has 17 vertices.
constexpr int kSegments = 16;  // around the Y axis
// Must stay even: the capsule splits the sphere at kRings / 2, which has to be the equator.
constexpr int kRings = 10;     // pole to pole

// Corners go counter-clockwise seen from the front; the quad is split along a–c.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData BuildCube() {
    MeshData m;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // The helper axis must not be parallel to n, or the cross product would be zero. For +X, u
        // is +Y and v is +Z, and Y × Z points back along +X, which makes the corner order below
        // face outwards.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 v = glm::cross(n, u);  // u × v = n
        // Faces share no vertices, giving 24 in all.
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const Vec3 c = n * 0.5f;
        m.positions.push_back(c - u * 0.5f - v * 0.5f);
        m.positions.push_back(c + u * 0.5f - v * 0.5f);
        m.positions.push_back(c + u * 0.5f + v * 0.5f);
        m.positions.push_back(c - u * 0.5f + v * 0.5f);
        AddQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

// Rings of a sphere of `radius` between polar angles, offset along Y (capsule halves use it).
void AddSphereBand(MeshData& m, float radius, float yOffset, int ringFrom, int ringTo) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int r = ringFrom; r <= ringTo; ++r) {
        const float polar = math::kPi * static_cast<float>(r) / static_cast<float>(kRings);
        const float y = std::cos(polar) * radius;
        // In floats sin(π) is not quite 0, which would leave a tiny hole at the bottom pole.
        const float ringRadius = r == 0 || r == kRings ? 0.0f : std::sin(polar) * radius;  // exact poles
        for (int s = 0; s <= kSegments; ++s) {
            const float az = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(kSegments);
            // z is negated so that columns run left to right seen from outside, as the winding
            // below needs.
            m.positions.emplace_back(std::cos(az) * ringRadius, y + yOffset, -std::sin(az) * ringRadius);
        }
    }
    const std::uint32_t stride = kSegments + 1;
    for (int r = 0; r < ringTo - ringFrom; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            // Goes down, across, then up. At a pole one of the two triangles has no area, because
            // the ring's vertices coincide there.
            AddQuad(m, a, a + stride, a + stride + 1, a + 1);
        }
}

MeshData BuildSphere() {
    MeshData m;
    AddSphereBand(m, 0.5f, 0.0f, 0, kRings);
    return m;
}

void AddTube(MeshData& m, float radius, float yTop, float yBottom) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= kSegments; ++s) {
        const float az = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(kSegments);
        const float x = std::cos(az) * radius, z = -std::sin(az) * radius;
        m.positions.emplace_back(x, yTop, z);
        m.positions.emplace_back(x, yBottom, z);
    }
    for (int s = 0; s < kSegments; ++s) {
        // Vertices alternate top and bottom, so column s starts at base + 2s; a + 1 is below a,
        // and a + 2 is the next top.
        const std::uint32_t a = base + static_cast<std::uint32_t>(s) * 2;
        AddQuad(m, a, a + 1, a + 3, a + 2);
    }
}

void AddDisc(MeshData& m, float radius, float y, bool up) {
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    m.positions.emplace_back(0.0f, y, 0.0f);
    for (int s = 0; s <= kSegments; ++s) {
        const float az = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(kSegments);
        m.positions.emplace_back(std::cos(az) * radius, y, -std::sin(az) * radius);
    }
    for (int s = 0; s < kSegments; ++s) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
        // The rim runs counter-clockwise seen from above, so the downward disc swaps two indices
        // to face −Y.
        if (up) m.indices.insert(m.indices.end(), {centre, a, a + 1});
        else m.indices.insert(m.indices.end(), {centre, a + 1, a});
    }
}

MeshData BuildCylinder() {
    MeshData m;
    // Tube and discs each bring their own rim vertices: 34 + 18 + 18 = 70.
    AddTube(m, 0.5f, 1.0f, -1.0f);
    AddDisc(m, 0.5f, 1.0f, true);
    AddDisc(m, 0.5f, -1.0f, false);
    return m;
}

MeshData BuildPlane() {
    MeshData m;
    // This corner order makes the face normal point to +Y.
    m.positions = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    AddQuad(m, 0, 1, 2, 3);
    return m;
}

MeshData BuildQuad() {
    MeshData m;
    m.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    // Facing −Z: counter-clockwise seen from −Z.
    AddQuad(m, 0, 3, 2, 1);
    return m;
}

}  // namespace

// Function-local statics are initialised once even when threads race for the first call, and the
// references stay usable until static destruction.
const MeshData& CubeMesh() { static const MeshData m = BuildCube(); return m; }
const MeshData& SphereMesh() { static const MeshData m = BuildSphere(); return m; }
const MeshData& CylinderMesh() { static const MeshData m = BuildCylinder(); return m; }
const MeshData& PlaneMesh() { static const MeshData m = BuildPlane(); return m; }
const MeshData& QuadMesh() { static const MeshData m = BuildQuad(); return m; }

MeshData MakeCapsule(float radius, float height) {
    radius = std::max(radius, 0.0f);
    // Radius 0.5 and height 2 give 0.5, so the caps end at ±1. A height below twice the radius
    // gives 0: the result is a sphere, taller than asked for.
    const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    MeshData m;
    // The upper half ends at the equator ring, level with the tube's top edge; the lower half
    // starts at the same ring, moved down.
    AddSphereBand(m, radius, half, 0, kRings / 2);
    AddTube(m, radius, half, -half);
    AddSphereBand(m, radius, -half, kRings / 2, kRings);
    return m;
}

const MeshData& PrimitiveMeshData(PrimitiveMesh primitive) {
    // Built on the first call, whichever primitive is asked for.
    static const MeshData capsule = MakeCapsule(0.5f, 2.0f);
    static const MeshData none;
    switch (primitive) {
        case PrimitiveMesh::Cube: return CubeMesh();
        case PrimitiveMesh::Sphere: return SphereMesh();
        case PrimitiveMesh::Capsule: return capsule;
        case PrimitiveMesh::Cylinder: return CylinderMesh();
        case PrimitiveMesh::Plane: return PlaneMesh();
        case PrimitiveMesh::Quad: return QuadMesh();
        case PrimitiveMesh::None: break;
    }
    // Also reached by a value outside the enum, which gets the empty mesh.
    return none;
}

}  // namespace engine::render
