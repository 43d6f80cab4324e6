// The closed-form ray and sweep tests against Bullet's general path: the seeded crowd arena of the
// benchmark runs twice, once each way, and every line-of-sight ray and every character's position after
// its move must agree.
#include "bench/physics/PhysicsArena.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

// Bullet's ray cast takes a ray that starts within its slack of a surface for one that starts inside.
bool StartsWithinSlack(const RaycastHit& hit, const Vec3& line) {
    return hit.distance * std::fabs(glm::dot(glm::normalize(line), hit.normal)) < kBulletRaySlack;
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
            EXPECT_TRUE(!rayA || StartsWithinSlack(*rayA, physics_arena::kPlayerPoint - rayA->point)) << where;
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
        // The two worlds' characters (and so the rays' origins) differ by Bullet's sweep slack.
        const float shift = glm::length(fast.walkers[i].controller->GetTransform().Position() -
                                        reference.walkers[i].controller->GetTransform().Position());
        EXPECT_GT(rayA->distance, rayB->distance - 0.003f - 2.0f * shift) << where;
        if (fast.IndexOf(rayA->object) != hitB) {
            ++grazes;
            return;
        }
        // Same surface: Bullet's point lies within its slack of the exact hit's tangent plane.
        const Vec3 direction = glm::normalize(physics_arena::kPlayerPoint - rayA->point);
        EXPECT_LT((rayA->distance - rayB->distance) * std::fabs(glm::dot(direction, rayA->normal)), kBulletRaySlack + 2.0f * shift)
            << where;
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


// Single shapes, each in two worlds (closed form and Bullet's general path): seeded rays at it and a
// character walking into it from several sides, compared as in the arena.
enum class ShapeKind { Sphere, TurnedBox, TiltedBox, StandingCapsule, LyingCapsule };

struct ShapeCase {
    std::string name;
    ShapeKind kind;
};

class ShapeWorld {
public:
    ShapeWorld(ShapeKind kind, bool exact) : physics(world.AddSystem<PhysicsWorld>(world)) {
        world.CreateScene("Shape");
        world.GetTime().SetFixedDeltaTime(physics_arena::kStep);
        physics.SetExactShapeQueries(exact);
        SceneObject& floor = world.CreateObject("Floor");
        floor.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
        SceneObject& o = world.CreateObject("Shape");
        o.GetTransform().SetPosition(Vec3(0, 1, 0));
        switch (kind) {
            case ShapeKind::Sphere: o.AddComponent<SphereCollider>()->SetRadius(0.8f); break;
            case ShapeKind::TurnedBox:
                o.GetTransform().SetRotation(glm::angleAxis(0.6f, math::Up));
                o.AddComponent<BoxCollider>()->SetSize(Vec3(1.6f, 2.0f, 0.9f));
                break;
            case ShapeKind::TiltedBox:
                o.GetTransform().SetRotation(glm::angleAxis(0.5f, glm::normalize(Vec3(1, 0, 1))));
                o.AddComponent<BoxCollider>()->SetSize(Vec3(1.2f));
                break;
            case ShapeKind::StandingCapsule:
            case ShapeKind::LyingCapsule: {
                auto* capsule = o.AddComponent<CapsuleCollider>();
                capsule->SetRadius(0.5f);
                capsule->SetHeight(2.0f);
                if (kind == ShapeKind::LyingCapsule) {
                    capsule->SetDirection(CapsuleDirection::X);
                    o.GetTransform().SetRotation(glm::angleAxis(0.4f, math::Up));
                }
                break;
            }
        }
        shape = &o;
        SceneObject& c = world.CreateObject("Character");
        controller = c.AddComponent<CharacterController>();
        controller->SetRadius(0.35f);
        controller->SetHeight(1.8f);
        world.Frame(static_cast<double>(physics_arena::kStep));
    }

    World world;
    PhysicsWorld& physics;
    SceneObject* shape = nullptr;
    CharacterController* controller = nullptr;
};

class ExactShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ExactShapes, RaysAndMovesMatchBulletsGeneralQueries) {
    ShapeWorld fast(GetParam().kind, true);
    ShapeWorld reference(GetParam().kind, false);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Vec3 from = Vec3(0, 1, 0) + math::Normalize(Vec3(unit(rng), 0.6f * unit(rng), unit(rng))) * 4.0f;
        const Vec3 to = Vec3(0, 1, 0) + Vec3(unit(rng), unit(rng), unit(rng)) * 1.3f;
        const auto a = fast.physics.Linecast(from, to, kDefaultRaycastLayers);
        const auto b = reference.physics.Linecast(from, to, kDefaultRaycastLayers);
        const std::string where = "ray " + std::to_string(i);
        if (!b) {
            EXPECT_TRUE(!a || StartsWithinSlack(*a, to - from)) << where;
            continue;
        }
        ++hits;
        if (!a || a->object->Name() != b->object->Name()) {
            // Bullet's near miss: the ray passes within its slack of what it names.
            std::vector<RaycastHit> near;
            fast.physics.SphereCastAll(from, kNearHitPoint, to - from, glm::length(to - from), kDefaultRaycastLayers, near);
            bool passes = false;
            for (const RaycastHit& h : near) passes = passes || h.object->Name() == b->object->Name();
            EXPECT_TRUE(passes) << where;
            continue;
        }
        const Vec3 direction = glm::normalize(to - from);
        EXPECT_GT(a->distance, b->distance - 0.003f) << where;
        EXPECT_LT((a->distance - b->distance) * std::fabs(glm::dot(direction, a->normal)), kBulletRaySlack) << where;
        EXPECT_LT(glm::dot(direction, a->normal), 0.0f) << where;
    }
    EXPECT_GT(hits, 100);

    for (int side = 0; side < 8; ++side) {
        const float angle = static_cast<float>(side) * 0.785f + 0.1f;
        const Vec3 start(2.6f * std::cos(angle), 1.0f, 2.6f * std::sin(angle));
        // Aimed a little beside the centre, so it slides round the shape.
        const Vec3 aim = Vec3(0.3f * std::sin(angle), 1.0f, -0.3f * std::cos(angle));
        for (ShapeWorld* w : {&fast, &reference}) w->controller->GetTransform().SetPosition(start);
        for (int frame = 0; frame < 60; ++frame) {
            reference.controller->GetTransform().SetPosition(fast.controller->GetTransform().Position());
            for (ShapeWorld* w : {&fast, &reference}) {
                Vec3 toward = aim - w->controller->GetTransform().Position();
                toward.y = 0.0f;
                w->controller->Move(math::Normalize(toward) * (physics_arena::kWalkSpeed * physics_arena::kStep));
            }
            const Vec3 a = fast.controller->GetTransform().Position();
            const Vec3 b = reference.controller->GetTransform().Position();
            ASSERT_LT(glm::length(a - b), kMoveTolerance) << "side " << side << " frame " << frame;
        }
        // It really met the shape rather than walking through or stopping short.
        EXPECT_LT(glm::length(Vec3(fast.controller->GetTransform().Position().x, 0, fast.controller->GetTransform().Position().z)), 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExactShapes,
                         ::testing::Values(ShapeCase{"Sphere", ShapeKind::Sphere}, ShapeCase{"TurnedBox", ShapeKind::TurnedBox},
                                           ShapeCase{"TiltedBox", ShapeKind::TiltedBox},
                                           ShapeCase{"StandingCapsule", ShapeKind::StandingCapsule},
                                           ShapeCase{"LyingCapsule", ShapeKind::LyingCapsule}),
                         [](const ::testing::TestParamInfo<ShapeCase>& item) { return item.param.name; });

}  // namespace
