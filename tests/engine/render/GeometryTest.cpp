/*
 * Checks the geometry handed to the GPU by plain arithmetic, with no window or GL context. Meshes
 * are tested for their bounds and for the way their triangles face, and UI fills by comparing the
 * drawn triangle fan with the area where Image accepts hits. Aspect fitting is checked on known
 * rectangles, and the sprite batch on how it splits vertices into draw commands. InFan is the
 * point test that links the fan with HitTest.
 */
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace engine::render;

// min and max are the exact bounds expected of the mesh, not limits it may stay within.
struct MeshCase {
    std::string name;
    MeshData mesh;
    Vec3 min, max;
    bool convex;  // every face looks away from the centre
};

TEST(PrimitiveMeshes, UnitSizesAndOutwardFaces) {
    const std::vector<MeshCase> cases = {
        {"cube", CubeMesh(), Vec3(-0.5f), Vec3(0.5f), true},
        {"sphere", SphereMesh(), Vec3(-0.5f), Vec3(0.5f), true},
        {"cylinder", CylinderMesh(), {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
        {"plane", PlaneMesh(), {-5, 0, -5}, {5, 0, 5}, false},
        {"quad", QuadMesh(), {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
        {"capsule", MakeCapsule(0.3f, 1.6f), {-0.3f, -0.8f, -0.3f}, {0.3f, 0.8f, 0.3f}, true},
        {"squat capsule", MakeCapsule(0.5f, 0.4f), Vec3(-0.5f), Vec3(0.5f), true},  // too short: a sphere
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.mesh.indices.empty());
        // Triangle lists: each three indices make one face, so a remainder would leave a broken
        // triangle.
        ASSERT_EQ(c.mesh.indices.size() % 3, 0u);
        // The bounds start inside out, so the first vertex replaces both.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : c.mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << "axis " << a;
            EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << "axis " << a;
        }
        for (std::size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            ASSERT_LT(c.mesh.indices[i + 2], c.mesh.positions.size());
            const Vec3 a = c.mesh.positions[c.mesh.indices[i]], b = c.mesh.positions[c.mesh.indices[i + 1]],
                       d = c.mesh.positions[c.mesh.indices[i + 2]];
            // The winding order sets the direction of this normal; swapping two indices of a
            // triangle would flip it.
            const Vec3 normal = glm::cross(b - a, d - a);
            if (glm::length(normal) < 1e-9f) continue;  // the pole rows of a sphere
            if (c.convex) {
                // These meshes are centred on the origin, so a face's own centroid points
                // outwards. On the cube's top the centroid has y = 0.5 and the normal must point
                // up, giving a positive product.
                EXPECT_GT(glm::dot(normal, (a + b + d) / 3.0f), 0.0f) << "triangle " << i / 3;
            }
        }
    }
    // The flat ones face where the physics module says: the plane up, the quad towards -Z.
    const auto& q = QuadMesh();
    EXPECT_LT(glm::cross(q.positions[q.indices[1]] - q.positions[q.indices[0]], q.positions[q.indices[2]] - q.positions[q.indices[0]]).z, 0.0f);
    const auto& p = PlaneMesh();
    EXPECT_GT(glm::cross(p.positions[p.indices[1]] - p.positions[p.indices[0]], p.positions[p.indices[2]] - p.positions[p.indices[0]]).y, 0.0f);
}

// Tests p against the triangles (0, i, i + 1) of the fan. The three cross products tell on which
// side of each edge p lies; it is inside when no two of them have opposite signs, whichever way
// the fan winds, and a point on an edge counts as inside. With fewer than three vertices the loop
// does not run and the answer is false, which is what an empty fill needs.
bool InFan(const std::vector<Vec2>& fan, Vec2 p) {
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 a = fan[0], b = fan[i], c = fan[i + 1];
        auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
        const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

struct FillCase {
    engine::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
};

// What shows is what takes hits: the drawn fan agrees with Image::HitTest everywhere but on its edges.
TEST(FillFan, MatchesWhatTheImageTakesHitsOn) {
    using engine::FillMethod;
    // 8 amounts × (2 origins × 2 straight methods + 4 origins × 2 directions) = 96 cases.
    // Direction matters only to the radial fill, so the straight ones use one value.
    std::vector<FillCase> cases;
    for (float amount : {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 0.999f, 1.0f}) {
        for (int origin : {0, 1}) {
            cases.push_back({FillMethod::Horizontal, origin, true, amount});
            cases.push_back({FillMethod::Vertical, origin, true, amount});
        }
        for (int origin : {0, 1, 2, 3})
            for (bool clockwise : {true, false}) cases.push_back({FillMethod::Radial360, origin, clockwise, amount});
    }
    // With a unit rect at the origin, points for HitTest and fan coordinates are the same numbers.
    const engine::UiRect rect(0, 0, 1, 1);
    for (const FillCase& c : cases) {
        engine::Image image;
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        const auto fan = FillFan(c.method, c.origin, c.clockwise, c.amount);
        int mismatches = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // The uneven offsets keep samples off the straight fill edges: an amount of 0.4
                // ends at 16 / 40, between the samples at 15.37 / 40 and 16.37 / 40.
                const Vec2 p((static_cast<float>(x) + 0.37f) / 40.0f, (static_cast<float>(y) + 0.61f) / 40.0f);
                if (InFan(fan, p) != image.HitTest(p, rect)) ++mismatches;
            }
        // A grid point may sit within rounding of a sector edge; a wrong sector misses hundreds.
        EXPECT_LE(mismatches, 2) << "method " << static_cast<int>(c.method) << " origin " << c.origin << " clockwise " << c.clockwise
                                 << " amount " << c.amount;
    }
}

// The second argument is width over height, and the result is centred in the space left over.
// Aspect 1 in 200 × 100 gives 100 × 100, moved right by (200 - 100) / 2 to x = 60; aspect 4 gives
// a height of 200 / 4 = 50, moved up by 25 to y = 45.
TEST(FillFan, PreservedAspectFitsInsideTheRect) {
    const engine::UiRect wide(10, 20, 200, 100);
    const engine::UiRect square = PreserveAspect(wide, 1.0f);
    EXPECT_EQ(square, engine::UiRect(60, 20, 100, 100));
    const engine::UiRect tall = PreserveAspect(wide, 4.0f);
    EXPECT_EQ(tall, engine::UiRect(10, 45, 200, 50));
    EXPECT_EQ(PreserveAspect(wide, 0.0f), wide);  // an empty sprite leaves the rect as it is
}

TEST(SpriteBatch, ANewCommandOnlyWhereTheStateChanges) {
    SpriteBatch batch;
    // The vertex contents play no part here; only the counts and the command boundaries are
    // checked.
    SpriteVertex v{};
    SpriteState a;
    a.texture = 1;
    batch.SetState(a);
    batch.Quad(v, v, v, v);
    batch.Triangle(v, v, v);
    SpriteState clipped = a;
    clipped.clip = true;
    clipped.clipRect[2] = clipped.clipRect[3] = 10;
    batch.SetState(clipped);
    batch.Quad(v, v, v, v);
    // Copied from a, not from clipped, so the clip is off again.
    SpriteState mask = a;
    mask.shader = SpriteShader::RadialMask;
    mask.maskRadius = 5;
    batch.SetState(mask);
    batch.Quad(v, v, v, v);
    mask.maskRadius = 6;  // a mask with another opening is another draw
    batch.SetState(mask);
    batch.Quad(v, v, v, v);
    // The same state as the first command, but it opens a fifth one: joining the first would
    // change the drawing order.
    batch.SetState(a);
    batch.Quad(v, v, v, v);
    ASSERT_EQ(batch.Commands().size(), 5u);
    // A quad is stored as two triangles, so quad and triangle share one command of 6 + 3 = 9
    // vertices, and the next starts at 9.
    EXPECT_EQ(batch.Commands()[0].count, 9u);
    EXPECT_EQ(batch.Commands()[1].first, 9u);
    EXPECT_EQ(batch.Vertices().size(), 9u + 6u * 4u);
}

}  // namespace
