#pragma once
// PhysicsWorld: the world system that owns the Bullet simulation. Add it once with
// world.AddSystem<PhysicsWorld>(); colliders, bodies, joints and character controllers find it through
// GetWorld().GetSystem<PhysicsWorld>() when they are enabled.
//
// Each fixed step (after the components' FixedUpdate hooks) it:
//   1. rebuilds whatever a setter marked dirty (shape, trigger flag, mass, kinematic flag, joints);
//   2. follows transforms that gameplay moved (static colliders, kinematic bodies, teleports);
//   3. steps Bullet once by `step`;
//   4. writes body poses back to their transforms, parents before children;
//   5. collects the step's contacts as begin/stay/end records keyed by weak handles, then
//   6. dispatches them: first exits of colliders that were disabled or deactivated since the last step,
//      then the step's records in a stable order. Each record goes to every component of the receiving
//      collider's object (and of its body's object when that is another object), enabled or not, so a
//      disabled behaviour can switch itself on from a contact. Both sides are re-checked after every
//      handler, so a handler may destroy anything.
// A collider destroyed while touching something sends its exits at once, from its destroy hook, to the
// sides that survive it.
//
// Layers: 32, with a symmetric collision matrix and per-collider-pair ignores. Every mask is a
// std::uint32_t with bit n for layer n. Queries take the mask explicitly.
#include "engine/core/WorldSystem.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class World;
class Collider;
class Rigidbody;
class ConfigurableJoint;
class CharacterController;

namespace detail {
struct PhysicsState;
}

class PhysicsWorld : public WorldSystem {
public:
    // Uses the current world's clock for interpolation.
    PhysicsWorld();
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of `world`, or null when it has none.
    static PhysicsWorld* Of(World& world);

    // ---- settings ----
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    // Layers that `layer` collides with.
    std::uint32_t LayerCollisionMask(int layer) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;
    // What QueryTriggers::UseGlobal means (default: triggers are hit).
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    // Rays and character moves test boxes, spheres and capsules in closed form and stop walking the
    // broadphase at the nearest hit (default). Off, they run Bullet's general convex casts everywhere:
    // slower, and what the fast path is checked against.
    bool ExactShapeQueries() const;
    void SetExactShapeQueries(bool exact);
    int SolverIterations() const;
    void SetSolverIterations(int iterations);

    // ---- stepping (the world calls these) ----
    void BeforeFrame() override;
    void FixedStep(float step) override;
    void OnSceneUnloading(Scene& scene) override;
    // Applies pending rebuilds and moved transforms now, so queries see this frame's changes.
    void SyncTransforms();
    std::uint64_t StepCount() const;

    // ---- queries (each takes an explicit layer mask) ----
    std::optional<RaycastHit> RaycastSingle(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t mask, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Fills `hits` (cleared first) with one hit per collider, nearest first; returns the count.
    std::size_t RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t mask,
                           std::vector<RaycastHit>& hits, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The first collider between two points.
    std::optional<RaycastHit> Linecast(const Vec3& start, const Vec3& end, std::uint32_t mask,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // A sphere of `radius` swept from `origin`; colliders it overlaps at the start are not reported.
    std::optional<RaycastHit> SphereCastSingle(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, std::uint32_t mask,
                                               QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::size_t SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              std::uint32_t mask, std::vector<RaycastHit>& hits,
                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Writes up to `capacity` distinct colliders touching the sphere into `buffer`; returns how many.
    // Allocates nothing.
    std::size_t OverlapSphere(const Vec3& center, float radius, std::uint32_t mask, Collider** buffer,
                              std::size_t capacity, QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool CheckSphere(const Vec3& center, float radius, std::uint32_t mask,
                     QueryTriggers triggers = QueryTriggers::UseGlobal);

    // ---- inspection ----
    std::size_t ColliderCount() const;
    // Every collider the world holds (the renderer draws the scene from them).
    void ForEachCollider(const std::function<void(Collider&)>& visit) const;
    std::size_t BodyCount() const;
    std::size_t JointCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class ConfigurableJoint;
    friend class CharacterController;

    detail::PhysicsState& State() { return *m_state; }

    std::unique_ptr<detail::PhysicsState> m_state;
};

}  // namespace engine
