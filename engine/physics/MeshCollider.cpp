/*
 * Turns a mesh description into a Bullet shape and an approximate volume. Solid primitives map to
 * analytic Bullet shapes, while flat primitives and custom vertex lists go through a common
 * triangle path that validates its input first. That path yields a convex hull when convexity is
 * asked for or the body is dynamic, and a static triangle tree otherwise. Setters only change
 * fields and mark the shape dirty.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One NaN or infinite coordinate would spread into the bounds, the volume and the shape itself.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("m_Primitive", &MeshCollider::m_Primitive);
    t.Field("m_Vertices", &MeshCollider::m_Vertices);
    t.Field("m_Triangles", &MeshCollider::m_Triangles);
    t.Field("m_Convex", &MeshCollider::m_Convex);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    m_Vertices = std::move(vertices);
    m_Triangles = std::move(triangles);
    // BuildShape looks at the primitive first, so a leftover value here would hide the new
    // vertices.
    m_Primitive = PrimitiveMesh::None;
    MarkShapeDirty();
}

void MeshCollider::SetPrimitive(PrimitiveMesh primitive) {
    // The custom vertices and triangles are kept, so setting None brings them back into use.
    m_Primitive = primitive;
    MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
    m_Convex = convex;
    MarkShapeDirty();
}

bool MeshCollider::BuildShape(detail::ShapeBuild& out) const {
    // Analytic shapes need positive sizes, so mirrored scales are made positive here.
    // BuildTriangles uses the signed scale instead.
    const Vec3 s = glm::abs(out.scale);
    switch (m_Primitive) {
        case PrimitiveMesh::Cube: {
            // The floor keeps a flattened cube from having zero thickness: scale (2, 1, 0) gives
            // half extents (1, 0.5, 0.0001) and a volume of 0.0004.
            const Vec3 half = glm::max(s * 0.5f, Vec3(1e-4f));
            out.shape = std::make_unique<btBoxShape>(detail::ToBt(half));
            out.volume = 8.0f * half.x * half.y * half.z;
            return true;
        }
        case PrimitiveMesh::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: scale (1, 3, 2) gives
            // radius 1.5.
            const float r = std::max(0.5f * std::max({s.x, s.y, s.z}), 1e-4f);
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.0f / 3.0f * math::kPi * r * r * r;
            return true;
        }
        case PrimitiveMesh::Capsule: {
            const float r = std::max(0.5f * std::max(s.x, s.z), 1e-4f);
            // Bullet takes the height between the cap centres. Unit scale gives 2 - 1 = 1, for 2
            // in total; scale (4, 1, 1) gives radius 2 and 2 - 4, clamped to 0, which leaves a
            // sphere.
            const float cylinder = std::max(2.0f * s.y - 2.0f * r, 0.0f);
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            out.volume = math::kPi * r * r * cylinder + 4.0f / 3.0f * math::kPi * r * r * r;
            return true;
        }
        case PrimitiveMesh::Cylinder: {
            // The primitive is 2 high, so its half height is s.y itself, while the 0.5 radius
            // halves x and z.
            const btVector3 half(std::max(0.5f * s.x, 1e-4f), std::max(s.y, 1e-4f), std::max(0.5f * s.z, 1e-4f));
            out.shape = std::make_unique<btCylinderShape>(half);
            out.volume = math::kPi * half.x() * half.z() * 2.0f * half.y();
            return true;
        }
        case PrimitiveMesh::Plane:
            // The index order gives the facing: corners 0, 2, 1 have edges (10, 0, 10) and (10, 0,
            // 0), whose cross product points to +Y.
            return BuildTriangles(out, {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}, out.dynamicBody);
        case PrimitiveMesh::Quad:
            return BuildTriangles(out, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
                                  {0, 2, 1, 0, 3, 2}, out.dynamicBody);
        case PrimitiveMesh::None: break;
    }
    return BuildTriangles(out, m_Vertices, m_Triangles, out.dynamicBody);
}

bool MeshCollider::BuildTriangles(detail::ShapeBuild& out, const std::vector<Vec3>& vertices,
                                  const std::vector<int>& triangles, bool dynamicBody) const {
    const std::string path = GetObject().Path();
    if (vertices.empty()) {
        log::Error("physics: {}: MeshCollider.m_Vertices is empty; the collider is left out", path);
        return false;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!Finite(vertices[i])) {
            log::Error("physics: {}: MeshCollider.m_Vertices[{}] is not finite; the collider is left out", path, i);
            return false;
        }
    }
    // A hull is made from the vertices alone, so the triangle checks are skipped for it and a bad
    // triangle list does not reject the collider.
    const bool convex = m_Convex || dynamicBody;
    if (!convex) {
        if (triangles.empty() || triangles.size() % 3 != 0) {
            log::Error("physics: {}: MeshCollider.m_Triangles holds {} indices, not a positive multiple of 3; the collider is left out",
                       path, triangles.size());
            return false;
        }
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            // The negative test comes before the cast, which would turn -1 into a huge unsigned
            // value. With 4 vertices, indices 0 to 3 pass.
            if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size()) {
                log::Error("physics: {}: MeshCollider.m_Triangles[{}] = {} is outside the {} vertices; the collider is left out",
                           path, i, triangles[i], vertices.size());
                return false;
            }
        }
    }
    Vec3 lo = vertices.front() * out.scale;
    Vec3 hi = lo;
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v * out.scale);
        hi = glm::max(hi, v * out.scale);
    }
    // The volume is that of the bounding box, with each side at least 0.001: the Plane at unit
    // scale gives 10 × 0.001 × 10 = 0.1.
    const Vec3 extent = glm::max(hi - lo, Vec3(1e-3f));
    out.volume = extent.x * extent.y * extent.z;
    if (convex) {
        if (!m_Convex) log::Warning("physics: {}: a concave MeshCollider on a moving body collides as its convex hull", path);
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which is then done once after the last point;
        // without that call the hull would keep stale bounds.
        for (const Vec3& v : vertices) hull->addPoint(detail::ToBt(v * out.scale), false);
        hull->recalcLocalAabb();
        out.shape = std::move(hull);
        return true;
    }
    // 32-bit indices, and three-component vertices.
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        mesh->addTriangle(detail::ToBt(vertices[static_cast<std::size_t>(triangles[i])] * out.scale),
                          detail::ToBt(vertices[static_cast<std::size_t>(triangles[i + 1])] * out.scale),
                          detail::ToBt(vertices[static_cast<std::size_t>(triangles[i + 2])] * out.scale), false);
    }
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The tree shape refers to the mesh without copying or owning it, so the mesh is handed over
    // too and must outlive the shape.
    out.mesh = std::move(mesh);
    return true;
}

}  // namespace engine
