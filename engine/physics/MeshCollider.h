#pragma once
// A collider made of triangles: either a triangle list (m_Vertices, m_Triangles as index triples) or a
// reference to one of the engine's primitive meshes. Convex mesh colliders use the hull of the vertices;
// concave ones are static or kinematic only (a moving body gets the hull, with a warning).
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

// The render module's primitive meshes, with their unit sizes.
enum class PrimitiveMesh {
    None = 0,      // use m_Vertices / m_Triangles
    Cube = 1,      // 1 × 1 × 1
    Sphere = 2,    // radius 0.5
    Capsule = 3,   // height 2, radius 0.5, along Y
    Cylinder = 4,  // height 2, radius 0.5, along Y
    Plane = 5,     // 10 × 10 in XZ, facing +Y
    Quad = 6,      // 1 × 1 in XY, facing −Z
};

class MeshCollider : public Collider {
    DORVANE_OBJECT(MeshCollider, Collider)

public:
    const std::vector<Vec3>& Vertices() const { return m_Vertices; }
    const std::vector<int>& Triangles() const { return m_Triangles; }
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    PrimitiveMesh Primitive() const { return m_Primitive; }
    void SetPrimitive(PrimitiveMesh primitive);
    bool Convex() const { return m_Convex; }
    void SetConvex(bool convex);

    static void Reflect(TypeBuilder<MeshCollider>& t);

protected:
    bool BuildShape(detail::ShapeBuild& out) const override;

private:
    bool BuildTriangles(detail::ShapeBuild& out, const std::vector<Vec3>& vertices,
                        const std::vector<int>& triangles, bool dynamicBody) const;

    PrimitiveMesh m_Primitive = PrimitiveMesh::None;
    std::vector<Vec3> m_Vertices;
    std::vector<int> m_Triangles;
    bool m_Convex = false;
};

}  // namespace engine
