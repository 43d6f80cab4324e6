// The closed-form ray and sweep tests against Bullet's general path: the seeded crowd arena of the
// benchmark runs twice, once each way, and every line-of-sight ray and every character's position after
// its move must agree.
#include "bench/physics/PhysicsArena.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;
using physics_arena::Arena;

// Bullet's general ray cast stops up to a centimetre short of the surface (and so also reports rays that
// pass within a centimetre of it); its sweeps stop within a millimetre.
constexpr float kBulletRaySlack = 0.012f;
constexpr float kMoveTolerance = 0.003f;
// Overlap tests see a box's edges rounded by its 4 cm margin, which rays do not.
constexpr float kNearHitPoint = kBulletRaySlack + 0.03f;

std::string Describe(const Arena& arena, const std::optional<RaycastHit>& hit) {
    if (!hit) return "nothing";
    return hit->object->Name() + " #" + std::to_string(arena.IndexOf(hit->object)) + " distance " + std::to_string(hit->distance);
}

// Whether the fast world's counterpart of what Bullet hit lies within Bullet's slack of its hit point.
bool NearInFastWorld(Arena& fast, int object, const RaycastHit& reference) {
    Collider* touching[16];
    const std::size_t count = fast.physics.OverlapSphere(reference.point, kNearHitPoint, kDefaultRaycastLayers, touching, 16);
    for (std::size_t i = 0; i < count; ++i)
        if (fast.IndexOf(&touching[i]->GetObject()) == object) return true;
    return false;
}

// Whether character i's line of sight in the fast world passes within Bullet's slack of `object`.
bool PassesNear(Arena& fast, std::size_t i, int object) {
    const Vec3 eye = fast.walkers[i].controller->GetTransform().Position() + Vec3(0.0f, 0.6f, 0.0f);
    const Vec3 line = physics_arena::kPlayerPoint - eye;
    std::vector<RaycastHit> hits;
    fast.physics.SphereCastAll(eye, kNearHitPoint, line, glm::length(line), kDefaultRaycastLayers, hits);
    for (const RaycastHit& hit : hits)
        if (fast.IndexOf(hit.object) == object) return true;
    return false;
}

TEST(ExactQueries, CrowdArenaMatchesBulletsGeneralQueries) {
    constexpr int kCharacters = 16;
    constexpr int kFrames = 240;
    Arena fast(kCharacters, 77u);
    Arena reference(kCharacters, 77u);
    ASSERT_TRUE(fast.physics.ExactShapeQueries());
    reference.physics.SetExactShapeQueries(false);

    int hits = 0;
    int grazes = 0;  // rays Bullet reports as blocked that pass within its slack of the surface
    int frame = 0;
    // The reference steps first; each fast ray is checked against it while the fast world is as the ray saw it.
    fast.afterRay = [&](std::size_t i) {
        const auto& rayA = fast.rays[i];
        const auto& rayB = reference.rays[i];
        const std::string where = "character " + std::to_string(i) + " frame " + std::to_string(frame) + ": " +
                                  Describe(fast, rayA) + " / " + Describe(reference, rayB);
        if (!rayB) {
            EXPECT_FALSE(rayA.has_value()) << where;
            return;
        }
        ++hits;
        // Bullet's hit is real (within its slack), or the ray passes within that slack of what it names
        // (Bullet then reports a point somewhere down the ray), and the exact ray never stops short of it.
        const int hitB = reference.IndexOf(rayB->object);
        EXPECT_TRUE(NearInFastWorld(fast, hitB, *rayB) || PassesNear(fast, i, hitB)) << where;
        if (!rayA) {
            ++grazes;
            return;
        }
        EXPECT_GT(rayA->distance, rayB->distance - 0.003f) << where;
        if (fast.IndexOf(rayA->object) != hitB) {
            ++grazes;
            return;
        }
        // Same surface: Bullet's point lies within its slack of the exact hit's tangent plane.
        const Vec3 direction = glm::normalize(physics_arena::kPlayerPoint - rayA->point);
        EXPECT_LT((rayA->distance - rayB->distance) * std::fabs(glm::dot(direction, rayA->normal)), kBulletRaySlack) << where;
        EXPECT_LT(glm::dot(direction, rayA->normal), 0.0f) << where;
    };
    for (; frame < kFrames; ++frame) {
        // Both worlds start each frame with the characters where the fast one left them: pushing round a
        // curved obstacle magnifies any difference, and Bullet's sweeps stop up to a millimetre short.
        for (std::size_t i = 0; i < fast.walkers.size(); ++i)
            reference.walkers[i].controller->GetTransform().SetPosition(fast.walkers[i].controller->GetTransform().Position());
        reference.physics.SyncTransforms();
        reference.Frame();
        fast.Frame();
        for (std::size_t i = 0; i < fast.walkers.size(); ++i) {
            const Vec3 a = fast.walkers[i].controller->GetTransform().Position();
            const Vec3 b = reference.walkers[i].controller->GetTransform().Position();
            ASSERT_LT(glm::length(a - b), kMoveTolerance) << "character " << i << " frame " << frame;
        }
    }
    EXPECT_GT(hits, kFrames);  // the line of sight really is blocked, by more than the odd pillar
    EXPECT_LT(grazes, hits / 50) << grazes << " of " << hits;
}

}  // namespace
