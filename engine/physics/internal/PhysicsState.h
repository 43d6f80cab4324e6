#pragma once
// Internal to engine/physics: the Bullet objects behind the public components and the bookkeeping that
// ties them together. Only the module's .cpp files include this; public headers never name Bullet.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class World;
class Scene;
class Collider;
class Rigidbody;
class ConfigurableJoint;
class CharacterController;
class Component;

namespace detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

struct BodyProxy;
struct JointProxy;

enum class ProxyKind { Collider, Body, Query };

// Every btCollisionObject we create points at one of these through its user pointer.
struct ProxyBase {
    explicit ProxyBase(ProxyKind k) : kind(k) {}
    ProxyKind kind;
};

// What a collider's BuildShape fills in.
struct ShapeBuild {
    Vec3 scale{1.0f};          // the collider object's lossy scale (input)
    bool dynamicBody = false;  // the collider moves with a non-kinematic body (input)
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangle data the shape points into, if any
    std::unique_ptr<btCollisionShape> shape;
    Vec3 offset{0.0f};    // shape centre in the collider object's frame, scale applied
    float volume = 0.0f;  // share of the body's mass
};

struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
};

struct ColliderProxy : ProxyBase {
    ColliderProxy() : ProxyBase(ProxyKind::Collider) {}
    Collider* collider = nullptr;
    std::uint32_t serial = 0;
    std::size_t slot = 0;
    bool dirty = true;
    bool built = false;
    bool trigger = false;
    bool controller = false;
    int layer = 0;
    SceneObject* parentAtBuild = nullptr;
    Vec3 scale{1.0f};

    std::unique_ptr<btStridingMeshInterface> mesh;  // declared first: the shape points into it
    std::unique_ptr<btCollisionShape> shape;
    Vec3 offset{0.0f};
    float volume = 0.0f;

    BodyProxy* body = nullptr;  // the body this collider belongs to (solid child or following trigger)
    int childIndex = -1;        // index in the body's compound (solid colliders only)
    btTransform childLocal = btTransform::getIdentity();  // pose in the body's object frame
    std::unique_ptr<btCollisionObject> object;  // own object: static, trigger or controller
    bool inWorld = false;
    Pose lastPose;  // object pose when last synced (own objects)
};

struct BodyProxy : ProxyBase {
    BodyProxy() : ProxyBase(ProxyKind::Body) {}
    Rigidbody* rigidbody = nullptr;
    std::size_t slot = 0;
    int depth = 0;
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    bool direct = false;  // the body uses its only collider's shape instead of the compound
    int layer = 0;
    SceneObject* parentAtBuild = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> solids;
    std::vector<ColliderProxy*> triggers;
    Vec3 com{0.0f};  // centre of mass in the object's frame (rotation and position, scale applied)
    Pose lastPose;   // object pose when last synced
    Pose previous;   // object poses after the last two steps, for interpolation
    Pose current;
    bool kinematicMoved = false;  // MovePosition/MoveRotation ran this step: write the pose back
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.0f};
    Quat moveRotation{1, 0, 0, 0};
    Vec3 preStepVelocity{0.0f};
};

struct JointProxy {
    ConfigurableJoint* joint = nullptr;
    std::size_t slot = 0;
    bool dirty = true;
    bool framesCaptured = false;
    bool broken = false;
    bool warned = false;
    btTransform frameInA = btTransform::getIdentity();  // in body A's object frame
    btTransform frameInB = btTransform::getIdentity();  // in body B's object frame, or world
    bool toWorld = true;
    BodyProxy* bodyA = nullptr;
    BodyProxy* bodyB = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
};

// One touching collider pair, kept across steps. `a` has the lower serial.
struct ContactPair {
    std::uint64_t key = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    bool trigger = false;
    bool seen = false;   // reported by this step
    bool fresh = true;   // first seen this step
    bool entered = false;  // its enter has been dispatched
    bool ended = false;  // moved to the removal exits
    Collision forA;      // what a's side receives (describes b)
    Collision forB;
};

enum class ContactPhase { Enter, Stay, Exit };

struct LayerFilter;

struct PhysicsState {
    explicit PhysicsState(World* world);
    ~PhysicsState();

    World* world = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<LayerFilter> filter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;
    std::vector<BodyProxy*> bodyOrder;  // parents before children
    bool bodyOrderDirty = false;
    bool anyDirty = false;

    std::array<std::uint32_t, kLayerCount> layerMatrix{};
    std::unordered_set<std::uint64_t> ignoredPairs;
    bool queriesHitTriggers = true;
    bool exactQueries = true;  // closed-form narrow phase and culled ray walks; off: Bullet's general path
    std::uint32_t nextSerial = 1;
    std::uint64_t stepCount = 0;
    double frameTime = 0.0;
    float lastStep = 0.02f;
    const Scene* unloadingScene = nullptr;

    std::unordered_map<std::uint64_t, std::shared_ptr<ContactPair>> pairs;
    std::vector<std::shared_ptr<ContactPair>> removalExits;
    std::vector<std::pair<std::shared_ptr<ContactPair>, ContactPhase>> records;
    std::vector<std::unique_ptr<std::vector<Ref<Component>>>> scratch;  // one component snapshot per dispatch depth
    int dispatchDepth = 0;

    ProxyBase queryTag{ProxyKind::Query};
    std::unique_ptr<btSphereShape> querySphere;
    std::unique_ptr<btCollisionObject> queryObject;

    // ---- registration ----
    ColliderProxy* AddCollider(Collider& collider);
    void RemoveCollider(ColliderProxy& proxy, bool sendExits);
    BodyProxy* AddBody(Rigidbody& rigidbody);
    void RemoveBody(BodyProxy& proxy);
    JointProxy* AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(JointProxy& proxy);
    void MarkDirty(ColliderProxy& proxy);
    void MarkDirty(BodyProxy& proxy);
    void MarkDirty(JointProxy& proxy);
    void MarkSubtreeCollidersDirty(SceneObject& root);

    // ---- rebuilding and syncing ----
    void SyncDirty();
    void SyncTransforms(float step, bool forStep);
    void RefreshBroadphase(ColliderProxy& proxy);
    void RefreshAllBroadphase();
    void RebuildCollider(ColliderProxy& proxy);
    void DetachCollider(ColliderProxy& proxy);
    void RebuildBody(BodyProxy& proxy);
    void RebuildJoint(JointProxy& proxy);
    void DropJointsOf(BodyProxy& proxy);
    void PlaceOwnObject(ColliderProxy& proxy, const Pose& objectPose);
    void SyncAttachedTriggers(BodyProxy& proxy);
    void WriteBack();
    void Interpolate();
    void CheckBrokenJoints(std::vector<Ref<ConfigurableJoint>>& broken);
    BodyProxy* FindBodyFor(Collider& collider) const;

    // ---- stepping ----
    void Step(float step);

    // ---- contacts ----
    void CollectContacts();
    void DispatchContacts();
    void EndPairsOf(ColliderProxy& proxy, bool sendExits);
    void FlushRemovalExits(const Collider& collider);
    void DispatchRecord(ContactPair& pair, ContactPhase phase, bool removal);
    void DeliverSide(ContactPair& pair, ContactPhase phase, bool removal, bool sideA);

    // ---- filtering ----
    bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    bool PairIgnored(std::uint32_t serialA, std::uint32_t serialB) const;
    // The collider a point on `object` belongs to (child index from Bullet, -1 if unknown).
    ColliderProxy* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    ColliderProxy* ResolveCollider(const btCollisionObjectWrapper* wrapper) const;
    bool QueryAccepts(const ColliderProxy& proxy, std::uint32_t mask, bool hitTriggers) const;
    bool QueryMayAccept(const btCollisionObject* object, std::uint32_t mask, bool hitTriggers) const;
    Vec3 VelocityOf(const ColliderProxy& proxy) const;
    bool HitTriggers(QueryTriggers triggers) const {
        return triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
    }
};

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

Pose ObjectPose(const SceneObject& object);
bool SamePose(const Pose& a, const Pose& b);
// The object pose of a body from its Bullet (centre of mass) transform.
Pose BodyObjectPose(const BodyProxy& proxy);
btTransform BodyComTransform(const BodyProxy& proxy, const Pose& objectPose);

}  // namespace detail
}  // namespace engine
