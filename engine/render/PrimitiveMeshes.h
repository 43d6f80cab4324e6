#pragma once
// The engine's primitive meshes as indexed triangle lists, at the unit sizes the physics module's
// PrimitiveMesh documents: cube 1 × 1 × 1, sphere radius 0.5, capsule and cylinder height 2 radius 0.5
// along Y, plane 10 × 10 in XZ facing +Y, quad 1 × 1 in XY facing −Z. Triangles wind counter-clockwise
// seen from outside. Built once and shared.
#include "engine/base/Math.h"
#include "engine/physics/MeshCollider.h"

#include <cstdint>
#include <vector>

namespace engine::render {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;  // triples
};

const MeshData& CubeMesh();
const MeshData& SphereMesh();
const MeshData& CylinderMesh();
const MeshData& PlaneMesh();
const MeshData& QuadMesh();
// A capsule of any proportions: radius and total height (both caps included) along Y, centred.
MeshData MakeCapsule(float radius, float height);
// The unit mesh for a primitive (the capsule at its unit size); empty for PrimitiveMesh::None.
const MeshData& PrimitiveMeshData(PrimitiveMesh primitive);

}  // namespace engine::render
