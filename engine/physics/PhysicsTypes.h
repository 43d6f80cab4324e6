#pragma once
// Value types shared by the physics components and queries: layer masks, force modes and the small
// result records that queries and contact hooks hand out.
#include "engine/base/Math.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// ---- layers ----
inline constexpr int kLayerCount = 32;
// The layer that default ray casts skip (trigger volumes usually live there).
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
}
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~LayerBit(kIgnoreRaycastLayer);
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Whether a query reports trigger colliders. UseGlobal follows PhysicsWorld::QueriesHitTriggers().
enum class QueryTriggers { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How AddForce and friends interpret their vector.
enum class ForceMode {
    Force = 0,           // mass × distance / s², applied over the step
    Acceleration = 5,    // distance / s², over the step, ignoring mass
    Impulse = 1,         // mass × distance / s, at once
    VelocityChange = 2,  // distance / s, at once, ignoring mass
};

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

// Axes a body may not move or turn about (bit flags).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
inline constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
inline constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

// Which parts of a character controller touched something during its last move (bit flags).
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
inline constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min, max); }
    bool Contains(const Vec3& p) const { return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max)); }
};

// One hit of a ray or sphere cast. The pointers are valid until something is destroyed; read what you
// need right away.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if it has one
    SceneObject* object = nullptr;   // the collider's object
    // The hit object's tag and layer (empty / -1 without an object).
    const std::string& Tag() const;
    int Layer() const;
};

// One point of a collision, as the receiving side sees it: the normal points from the other collider
// towards this one.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float separation = 0.0f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the other side of the contact. The same record object is
// handed to a pair's handlers for as long as the contact lasts (its contents change every step).
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its body, if any
    SceneObject* object = nullptr;     // its object
    Collider* thisCollider = nullptr;  // the receiving side's own collider
    std::vector<ContactPoint> contacts;  // empty on exit
    Vec3 relativeVelocity{0.0f};  // the other side's velocity minus this side's, before the step
    Vec3 impulse{0.0f};           // total impulse the solver applied to this side in the step

    std::size_t ContactCount() const { return contacts.size(); }
    const ContactPoint& GetContact(std::size_t index) const { return contacts[index]; }
};

}  // namespace engine
