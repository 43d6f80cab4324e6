// Registration and rebuilding: how components become Bullet objects.
#include "engine/physics/internal/PhysicsState.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

// Layer matrix, ignored pairs and the engine's rules for which kinds of objects meet at all.
struct LayerFilter : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsState& owner) : state(owner) {}
    // Bullet asks this when it is about to add a pair to its pair cache. With a filter callback
    // set, Bullet's own group and mask test is not used, so ShouldCollide alone decides.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return state.ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsState& state;
};

namespace {

// A body may fall asleep once its linear and angular speeds have both stayed below these limits
// for Bullet's waiting time.
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.2f;
// Bullet's solver lets resting capsules (ragdoll bones above all) creep into an ever faster roll; a
// trace of rolling and spinning friction stops that without slowing real rolling noticeably. It costs
// three solver rows per contact point, so only bodies with a round shape get it.
constexpr float kRollingFriction = 0.002f;

// One round solid is enough to make the whole body count as rolling, since Bullet holds the
// rolling friction per body, not per child shape.
bool Rolls(const std::vector<ColliderProxy*>& solids) {
    for (const ColliderProxy* c : solids) {
        const int type = c->shape->getShapeType();
        if (type == CAPSULE_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CYLINDER_SHAPE_PROXYTYPE ||
            type == CONE_SHAPE_PROXYTYPE || type == CONVEX_HULL_SHAPE_PROXYTYPE)
            return true;
    }
    return false;
}

// A root object has depth 0, its child 1, its grandchild 2. SyncDirty sorts bodies by this number
// so that parents come before their descendants.
int DepthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) ++depth;
    return depth;
}

template <typename P>
void SwapRemove(std::vector<std::unique_ptr<P>>& items, P& proxy) {
    // Removal in constant time that does not keep the order: taking slot 1 out of four moves the
    // item from slot 3 into slot 1 and updates its `slot`. It relies on each proxy's `slot`
    // matching its index.
    const std::size_t slot = proxy.slot;
    // Holds the removed proxy until the function returns, so `proxy` stays valid in here. After
    // the call the caller's reference is dead.
    auto doomed = std::move(items[slot]);
    if (slot + 1 != items.size()) {
        items[slot] = std::move(items.back());
        items[slot]->slot = slot;
    }
    items.pop_back();
}

// Rotates a diagonal inertia by `basis` and keeps the diagonal of the result.
btVector3 RotatedDiagonal(const btMatrix3x3& basis, const btVector3& diagonal) {
    // Computes the diagonal of R * D * transpose(R), where each entry is a sum of squared row
    // elements times the old moments. A quarter turn about z takes (1, 2, 3) to (2, 1, 3).
    // Off-diagonal terms are dropped, as Bullet takes a diagonal inertia.
    btVector3 out(0, 0, 0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[row] += basis[row][col] * basis[row][col] * diagonal[col];
    return out;
}

}  // namespace

// Scale is left out on purpose of the type: a pose is position and rotation, and the shapes
// receive the scale through ShapeBuild.
Pose ObjectPose(const SceneObject& object) {
    const Transform& t = object.GetTransform();
    return {t.Position(), t.Rotation()};
}

bool SamePose(const Pose& a, const Pose& b) {
    const Vec3 d = a.position - b.position;
    // This is a squared distance, so the tolerance is 1e-5 units of length.
    if (glm::dot(d, d) > 1e-10f) return false;
    // q and -q are the same rotation, hence the absolute value. The limit corresponds to a turn of
    // roughly 0.16 degrees.
    return std::fabs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-6f;
}

// Bullet places a body by its centre of mass, the engine by the object's origin. With the object
// at (5, 0, 0), no rotation and a centre of mass at (0, 1, 0), the Bullet origin is (5, 1, 0).
// BodyObjectPose goes the other way.
btTransform BodyComTransform(const BodyProxy& proxy, const Pose& objectPose) {
    return btTransform(ToBt(objectPose.rotation), ToBt(objectPose.position + objectPose.rotation * proxy.com));
}

Pose BodyObjectPose(const BodyProxy& proxy) {
    const btTransform& t = proxy.body->getWorldTransform();
    // Normalized so that rounding from Bullet's matrix does not end up in the object's rotation.
    const Quat rotation = glm::normalize(ToQuat(t.getRotation()));
    return {ToVec3(t.getOrigin()) - rotation * proxy.com, rotation};
}

// Builds the Bullet world from its parts, which it refers to by plain pointer and does not own;
// they have to outlive `dynamics`. The filter must be installed before objects are added, so that
// their first pairs already go through it.
PhysicsState::PhysicsState(World* owner) : world(owner) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders sleep and are refreshed only when they move.
    dynamics->setForceUpdateAllAabbs(false);
    filter = std::make_unique<LayerFilter>(*this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    layerMatrix.fill(kAllLayers);
    // One sphere and one object serve OverlapSphere, which sets their radius and position for each
    // call. The object is never added to the world.
    querySphere = std::make_unique<btSphereShape>(1.0f);
    queryObject = std::make_unique<btCollisionObject>();
    queryObject->setCollisionShape(querySphere.get());
    queryObject->setUserPointer(&queryTag);
}

PhysicsState::~PhysicsState() {
    // Constraints leave first because they refer to bodies, then bodies, then collider objects.
    // The components' back pointers are cleared too, as a component may outlive this state and
    // must not reach a freed proxy.
    for (auto& joint : joints) {
        if (joint->constraint) dynamics->removeConstraint(joint->constraint.get());
        joint->joint->m_proxy = nullptr;
        joint->joint->m_physics = nullptr;
    }
    for (auto& body : bodies) {
        if (body->inWorld) dynamics->removeRigidBody(body->body.get());
        body->rigidbody->m_proxy = nullptr;
        body->rigidbody->m_physics = nullptr;
    }
    for (auto& collider : colliders) {
        if (collider->inWorld) dynamics->removeCollisionObject(collider->object.get());
        collider->collider->m_proxy = nullptr;
        collider->collider->m_physics = nullptr;
    }
    joints.clear();
    bodies.clear();
    colliders.clear();
    // Released by hand while the dispatcher, broadphase and solver it points to still exist.
    dynamics.reset();
}

// ---------------------------------------------------------------- registration

ColliderProxy* PhysicsState::AddCollider(Collider& collider) {
    auto proxy = std::make_unique<ColliderProxy>();
    // The serial is stored in the component and given once, so a collider that is removed and
    // added again keeps its number. 0 means none has been given yet.
    if (collider.m_serial == 0) collider.m_serial = nextSerial++;
    proxy->collider = &collider;
    proxy->serial = collider.m_serial;
    proxy->controller = collider.IsCharacterController();
    proxy->slot = colliders.size();
    ColliderProxy* raw = proxy.get();
    colliders.push_back(std::move(proxy));
    // Nothing is built yet. Shape and Bullet object appear at the next SyncDirty, so several
    // changes before it cost one rebuild.
    MarkDirty(*raw);
    return raw;
}

void PhysicsState::RemoveCollider(ColliderProxy& proxy, bool sendExits) {
    // Pairs are ended while the proxy is still complete, then it leaves Bullet, and only then is
    // it destroyed. The reference must not be used after this method.
    EndPairsOf(proxy, sendExits);
    DetachCollider(proxy);
    SwapRemove(colliders, proxy);
}

BodyProxy* PhysicsState::AddBody(Rigidbody& rigidbody) {
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rigidbody = &rigidbody;
    proxy->slot = bodies.size();
    proxy->depth = DepthOf(rigidbody.GetObject());
    // Bullet wants a shape at construction, so the body starts with an empty compound that
    // RebuildBody replaces.
    proxy->compound = std::make_unique<btCompoundShape>(false, 0);
    // Bullet treats a mass of zero as a static body, so the mass is kept above it.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rigidbody.m_Mass, 1e-7f), nullptr, proxy->compound.get(),
                                                  btVector3(1, 1, 1));
    proxy->body = std::make_unique<btRigidBody>(info);
    // The cast to ProxyBase comes before the pointer turns into void*, since it is read back as
    // ProxyBase* and the two addresses need not be equal.
    proxy->body->setUserPointer(static_cast<ProxyBase*>(proxy.get()));
    // Velocities kept in the component while it had no body are handed over. RemoveBody stores
    // them there again.
    proxy->body->setLinearVelocity(ToBt(rigidbody.m_pendingVelocity));
    proxy->body->setAngularVelocity(ToBt(rigidbody.m_pendingAngularVelocity));
    BodyProxy* raw = proxy.get();
    bodies.push_back(std::move(proxy));
    bodyOrderDirty = true;
    MarkDirty(*raw);
    // Colliders below this object may now belong to the new body. FindBodyFor recognises a body by
    // its component's `m_proxy`, so the returned pointer has to be stored there before the next
    // SyncDirty.
    MarkSubtreeCollidersDirty(rigidbody.GetObject());
    return raw;
}

void PhysicsState::RemoveBody(BodyProxy& proxy) {
    // Joints go first because their constraints refer to the btRigidBody that is freed below.
    DropJointsOf(proxy);
    // The colliders stay registered without a body. Marked dirty, each looks for the next body
    // above it at the following SyncDirty, and a solid that finds none becomes a static object.
    for (ColliderProxy* c : proxy.solids) {
        c->body = nullptr;
        c->childIndex = -1;
        MarkDirty(*c);
    }
    for (ColliderProxy* c : proxy.triggers) {
        c->body = nullptr;
        MarkDirty(*c);
    }
    proxy.solids.clear();
    proxy.triggers.clear();
    if (proxy.inWorld) dynamics->removeRigidBody(proxy.body.get());
    proxy.inWorld = false;
    proxy.rigidbody->m_pendingVelocity = ToVec3(proxy.body->getLinearVelocity());
    proxy.rigidbody->m_pendingAngularVelocity = ToVec3(proxy.body->getAngularVelocity());
    // Taken out of the sorted list at once: SwapRemove frees the proxy, and the list is otherwise
    // rebuilt only in SyncDirty.
    bodyOrder.erase(std::remove(bodyOrder.begin(), bodyOrder.end(), &proxy), bodyOrder.end());
    SwapRemove(bodies, proxy);
    bodyOrderDirty = true;
}

JointProxy* PhysicsState::AddJoint(ConfigurableJoint& joint) {
    auto proxy = std::make_unique<JointProxy>();
    proxy->joint = &joint;
    proxy->slot = joints.size();
    JointProxy* raw = proxy.get();
    joints.push_back(std::move(proxy));
    MarkDirty(*raw);
    return raw;
}

void PhysicsState::RemoveJoint(JointProxy& proxy) {
    // Bullet keeps a plain pointer to the constraint, so it has to leave the world before it is
    // freed.
    if (proxy.constraint) dynamics->removeConstraint(proxy.constraint.get());
    proxy.constraint.reset();
    SwapRemove(joints, proxy);
}

// Two flags work together: the proxy's own flag says what to rebuild, and the shared one lets
// SyncDirty return at once when nothing changed.
void PhysicsState::MarkDirty(ColliderProxy& proxy) {
    proxy.dirty = true;
    anyDirty = true;
}

void PhysicsState::MarkDirty(BodyProxy& proxy) {
    proxy.dirty = true;
    anyDirty = true;
}

void PhysicsState::MarkDirty(JointProxy& proxy) {
    proxy.dirty = true;
    anyDirty = true;
}

// Marks colliders under nested bodies as well. They find the same nearest body again, so this
// costs a rebuild but does not change their owner.
void PhysicsState::MarkSubtreeCollidersDirty(SceneObject& root) {
    root.ForEachInHierarchy([this](SceneObject& o) {
        for (const auto& c : o.Components())
            if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->m_proxy)
                MarkDirty(*collider->m_proxy);
    });
}

// The nearest body wins, starting on the collider's own object. A Rigidbody without a proxy is
// passed over and the search goes on with its ancestors.
BodyProxy* PhysicsState::FindBodyFor(Collider& collider) const {
    for (SceneObject* o = &collider.GetObject(); o != nullptr; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->m_proxy) return rb->m_proxy;
    return nullptr;
}

// ---------------------------------------------------------------- rebuilding

void PhysicsState::SyncDirty() {
    // Called at the start of queries, so the unchanged case has to cost next to nothing.
    if (!anyDirty) return;
    // Colliders first (they join bodies), then bodies (joints hang on them), then joints.
    for (std::size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->dirty) RebuildCollider(*colliders[i]);
    // Rebuilding a collider can mark its body, and rebuilding a body marks its joints. In this
    // order such marks are handled within the same call; another order would leave them behind
    // when the flag below is cleared.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->dirty) RebuildBody(*bodies[i]);
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i]->dirty) RebuildJoint(*joints[i]);
    // Cleared after the passes, not before, because the rebuilds themselves set it through
    // MarkDirty.
    anyDirty = false;
    if (bodyOrderDirty) {
        bodyOrder.clear();
        for (auto& b : bodies) bodyOrder.push_back(b.get());
        std::stable_sort(bodyOrder.begin(), bodyOrder.end(),
                         [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
        bodyOrderDirty = false;
    }
}

// Undoes what RebuildCollider set up and can be called on a collider that was never built. It
// leaves `shape` alone, which the caller replaces or destroys afterwards.
void PhysicsState::DetachCollider(ColliderProxy& proxy) {
    if (BodyProxy* body = proxy.body) {
        auto solid = std::find(body->solids.begin(), body->solids.end(), &proxy);
        if (solid != body->solids.end()) {
            // Out of the compound now: the shape may be freed before the body is rebuilt.
            if (proxy.shape) body->compound->removeChildShape(proxy.shape.get());
            // A body with one centred collider uses that collider's shape directly. It is switched
            // back to its compound before the shape can go away.
            if (body->body->getCollisionShape() == proxy.shape.get()) body->body->setCollisionShape(body->compound.get());
            body->direct = false;
            body->solids.erase(solid);
            MarkDirty(*body);
        }
        auto trigger = std::find(body->triggers.begin(), body->triggers.end(), &proxy);
        if (trigger != body->triggers.end()) body->triggers.erase(trigger);
    }
    proxy.body = nullptr;
    proxy.childIndex = -1;
    // Only triggers, character controllers and colliders without a body have an object of their
    // own. Solids of a body live in its compound.
    if (proxy.object) {
        if (proxy.inWorld) dynamics->removeCollisionObject(proxy.object.get());
        proxy.object.reset();
    }
    proxy.inWorld = false;
    proxy.built = false;
}

void PhysicsState::PlaceOwnObject(ColliderProxy& proxy, const Pose& objectPose) {
    if (!proxy.object) return;
    btTransform t;
    // A trigger on a body follows the simulated body. The body's transform sits at the centre of
    // mass, so shifting by -com returns to the object's origin, where `childLocal` starts. With
    // com (0, 1, 0) and an unrotated body at (5, 1, 0), that origin is (5, 0, 0).
    if (proxy.body) {
        t = proxy.body->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(proxy.body->com)) *
            proxy.childLocal;
    } else if (proxy.controller) {
        // A character capsule stays upright whatever its object's rotation.
        t = btTransform(btQuaternion::getIdentity(), ToBt(objectPose.position + objectPose.rotation * proxy.offset));
    } else {
        t = btTransform(ToBt(objectPose.rotation), ToBt(objectPose.position + objectPose.rotation * proxy.offset));
    }
    proxy.object->setWorldTransform(t);
    // Set together with the world transform so that Bullet sees no motion left between the two.
    proxy.object->setInterpolationWorldTransform(t);
    // The constructor turned off the refresh of sleeping objects, so a moved static collider must
    // update its own box or the broadphase would keep finding it at the old place. Before the
    // object is added there is no box to update.
    if (proxy.inWorld) dynamics->updateSingleAabb(proxy.object.get());
}

void PhysicsState::RebuildCollider(ColliderProxy& proxy) {
    // Runs before the body is looked up again, because the collider may have moved to another body
    // and the old one must give up the shape while it still exists.
    DetachCollider(proxy);
    proxy.dirty = false;
    Collider& collider = *proxy.collider;
    SceneObject& object = collider.GetObject();
    // These record what the build was based on, including the parent, on which the choice of body
    // depends.
    proxy.layer = object.Layer();
    proxy.parentAtBuild = object.Parent();
    proxy.scale = object.GetTransform().LossyScale();
    proxy.controller = collider.IsCharacterController();
    // A character controller never counts as a trigger and never joins a body, even with a
    // Rigidbody above it.
    proxy.trigger = !proxy.controller && collider.IsTrigger();
    BodyProxy* body = proxy.controller ? nullptr : FindBodyFor(collider);

    ShapeBuild build;
    build.scale = proxy.scale;
    // Tells BuildShape whether the shape will be simulated on a moving body. Kinematic bodies and
    // triggers do not count.
    build.dynamicBody = body != nullptr && !body->rigidbody->IsKinematic() && !proxy.trigger;
    proxy.shape.reset();
    proxy.mesh.reset();
    // Without a shape the collider stays out of the world and unbuilt. Its dirty flag is already
    // clear, so it is tried again only after a new MarkDirty.
    if (!collider.BuildShape(build) || !build.shape) return;
    proxy.mesh = std::move(build.mesh);
    proxy.shape = std::move(build.shape);
    proxy.shape->setUserPointer(&proxy);
    proxy.offset = build.offset;
    // The floor keeps RebuildBody's total volume above zero, since it divides by it.
    proxy.volume = std::max(build.volume, 1e-9f);
    proxy.body = body;
    proxy.built = true;

    // A solid of a body gets no object of its own. It is listed with the body, and RebuildBody
    // puts it into the compound later in the same SyncDirty.
    if (body && !proxy.trigger) {
        body->solids.push_back(&proxy);
        MarkDirty(*body);
        return;
    }
    proxy.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *proxy.object;
    o.setCollisionShape(proxy.shape.get());
    o.setUserPointer(static_cast<ProxyBase*>(&proxy));
    o.setFriction(collider.Friction());
    o.setRestitution(collider.Bounciness());
    int flags = o.getCollisionFlags();
    // Contacts with a trigger are still detected but push nothing.
    if (proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // What moves with a body or a character is kinematic and kept awake. What is left counts as
    // static and sleeps until it is placed again.
    if (body || proxy.controller) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.forceActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    const Pose pose = ObjectPose(object);
    if (body) {
        body->triggers.push_back(&proxy);
        const Pose bodyPose = ObjectPose(body->rigidbody->GetObject());
        // The trigger's pose relative to the body's object, not to the centre of mass, so it stays
        // right when other colliders shift that centre.
        proxy.childLocal = ToBt(bodyPose.position, bodyPose.rotation).inverse() *
                           ToBt(pose.position + pose.rotation * proxy.offset, pose.rotation);
    }
    // Placed before it is added, so the box Bullet computes on adding is already at the right
    // spot.
    PlaceOwnObject(proxy, pose);
    dynamics->addCollisionObject(&o, -1, -1);
    proxy.inWorld = true;
    proxy.lastPose = pose;
}

// Derives centre of mass, inertia, shape, flags and limits from the component and the attached
// solids. The body is taken out of the world for this and added again at the end, so Bullet
// registers it with its new shape and flags. The btRigidBody itself is kept, so its velocities are
// not reset here.
void PhysicsState::RebuildBody(BodyProxy& proxy) {
    proxy.dirty = false;
    Rigidbody& rb = *proxy.rigidbody;
    SceneObject& object = rb.GetObject();
    btRigidBody& body = *proxy.body;
    if (proxy.inWorld) dynamics->removeRigidBody(&body);
    proxy.inWorld = false;
    proxy.layer = object.Layer();
    proxy.parentAtBuild = object.Parent();
    const int depth = DepthOf(object);
    if (depth != proxy.depth) {
        proxy.depth = depth;
        bodyOrderDirty = true;
    }

    // Child poses in the body's frame, then the centre of mass they imply.
    const Pose pose = ObjectPose(object);
    const btTransform toBody = ToBt(pose.position, pose.rotation).inverse();
    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (ColliderProxy* c : proxy.solids) {
        // A collider on the body's own object sits exactly at the body: going through the world pose and
        // back would leave rounding in the basis, turning a lone sphere into a compound that is never swept.
        if (&c->collider->GetObject() == &object) {
            c->childLocal = btTransform(btQuaternion::getIdentity(), ToBt(c->offset));
        } else {
            const Pose cp = ObjectPose(c->collider->GetObject());
            c->childLocal = toBody * ToBt(cp.position + cp.rotation * c->offset, cp.rotation);
        }
        // The centre of mass is the volume-weighted mean of the collider centres, as if the
        // density were uniform. Volumes 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3.
        totalVolume += c->volume;
        weighted += c->childLocal.getOrigin() * c->volume;
    }
    const btVector3 com = totalVolume > 0.0f ? weighted / totalVolume : btVector3(0, 0, 0);
    proxy.com = ToVec3(com);

    const float mass = std::max(rb.m_Mass, 1e-7f);
    btVector3 inertia(0, 0, 0);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(proxy.solids.size()));
    for (std::size_t i = 0; i < proxy.solids.size(); ++i) {
        ColliderProxy* c = proxy.solids[i];
        btTransform local = c->childLocal;
        // Child positions are counted from the centre of mass, because that is where Bullet puts
        // the body's origin.
        local.setOrigin(local.getOrigin() - com);
        compound->addChildShape(local, c->shape.get());
        // Children are added in the order of `solids`, so a child index in the compound and an
        // index in that list name the same collider.
        c->childIndex = static_cast<int>(i);
        // Mass is shared out by volume: with mass 10 and volumes 1 and 4 the shares are 2 and 8.
        const float share = mass * c->volume / totalVolume;
        btVector3 own(0, 0, 0);
        c->shape->calculateLocalInertia(share, own);
        btVector3 rotated = RotatedDiagonal(local.getBasis(), own);
        const btVector3 d = local.getOrigin();
        // Parallel axis rule: a part away from the centre of mass adds its mass times the squared
        // distance from each axis. A share of 2 at (3, 0, 0) adds (0, 18, 18).
        rotated += btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y()) * share;
        inertia += rotated;
    }
    // A body without solids has no shape to derive inertia from. Zero would mean in Bullet that it
    // cannot be turned at all.
    if (proxy.solids.empty()) inertia = btVector3(1, 1, 1);
    // This frees the old compound, to which the body may still point until setCollisionShape
    // below. Nothing in between may use the body's shape.
    proxy.compound = std::move(compound);
    // A lone collider centred on the body is used as it is: Bullet sweeps fast bodies (continuous
    // detection) only when their shape is convex, which a compound never is.
    proxy.direct = proxy.solids.size() == 1 && proxy.solids.front()->shape->isConvex() &&
                   proxy.compound->getChildTransform(0).getBasis() == btMatrix3x3::getIdentity() &&
                   proxy.compound->getChildTransform(0).getOrigin().length2() < 1e-12f;
    // An offset alone does not rule out direct use: a lone collider at (0, 1, 0) moves the centre
    // of mass there, which leaves its local origin at zero. A rotated child object does rule it
    // out.
    body.setCollisionShape(proxy.direct ? proxy.solids.front()->shape.get() : proxy.compound.get());

    proxy.kinematic = rb.m_IsKinematic;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (proxy.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(mass, inertia);
        // The state is forced because Bullet's ordinary setter does not leave
        // DISABLE_DEACTIVATION, which the body has if it was kinematic before.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    // Must follow setMassProps, which marks a body of zero mass as static. Writing the prepared
    // flags afterwards leaves a kinematic body with the kinematic flag alone.
    body.setCollisionFlags(flags);
    body.setDamping(0.0f, 0.0f);
    const float rolling = Rolls(proxy.solids) ? kRollingFriction : 0.0f;
    body.setRollingFriction(rolling);
    body.setSpinningFriction(rolling);
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    // Bullet has one friction and one bounciness per body, so the first solid's values apply to
    // the whole body.
    if (!proxy.solids.empty()) {
        body.setFriction(proxy.solids.front()->collider->Friction());
        body.setRestitution(proxy.solids.front()->collider->Bounciness());
    }
    const RigidbodyConstraints k = rb.m_Constraints;
    // A factor of 0 removes the solver's effect along that world axis, 1 leaves it free.
    body.setLinearFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    if (rb.m_CollisionDetection == CollisionDetectionMode::Continuous && !proxy.solids.empty()) {
        // The swept sphere must fit inside the body, or the sweep reports hits the body never makes.
        btVector3 lo, hi;
        proxy.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = (hi - lo) * 0.5f;
        // Half the thinnest side, and at least 0.001. A box of 2 x 1 x 4 gives 0.5, hence a motion
        // threshold of 0.25 and a swept radius of 0.4.
        const float inner = std::max(1e-3f, std::min({extent.x(), extent.y(), extent.z()}));
        body.setCcdMotionThreshold(inner * 0.5f);
        body.setCcdSweptSphereRadius(inner * 0.8f);
    } else {
        // A threshold of zero switches Bullet's sweep off for this body.
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
    // Comes after the mass and the centre of mass are set: the transform is built from `com`, and
    // Bullet recomputes the world-space inertia in this call.
    body.setCenterOfMassTransform(BodyComTransform(proxy, pose));
    if (rb.m_UseGravity) body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    dynamics->addRigidBody(&body, -1, -1);
    // Set after adding, because Bullet gives a body the world's gravity on adding unless the flag
    // forbids it. The explicit zero also clears what a body kept from when it used gravity.
    body.setGravity(rb.m_UseGravity ? dynamics->getGravity() : btVector3(0, 0, 0));
    proxy.inWorld = true;
    proxy.lastPose = pose;
    // All stored poses are made equal, so the rebuild leaves no movement between the previous and
    // the current one.
    proxy.previous = proxy.current = pose;
    SyncAttachedTriggers(proxy);

    // Constraint frames are measured from the centre of mass, which may have moved. This also
    // wakes joints that gave up earlier because this body was not yet in the world.
    for (auto& joint : joints) {
        ConfigurableJoint& j = *joint->joint;
        if (j.GetComponent<Rigidbody>() == &rb || j.m_ConnectedBody.Get() == &rb) MarkDirty(*joint);
    }
}

void PhysicsState::SyncAttachedTriggers(BodyProxy& proxy) {
    // Each collider listed here has its body set, so PlaceOwnObject works from the body's
    // transform and does not use the pose passed.
    for (ColliderProxy* c : proxy.triggers) PlaceOwnObject(*c, c->lastPose);
}

// Removes the constraints but keeps the joint proxies and their captured frames, so a joint can be
// rebuilt with the same rest pose when the body returns.
void PhysicsState::DropJointsOf(BodyProxy& proxy) {
    for (auto& joint : joints) {
        if (joint->bodyA != &proxy && joint->bodyB != &proxy) continue;
        if (joint->constraint) dynamics->removeConstraint(joint->constraint.get());
        joint->constraint.reset();
        joint->bodyA = joint->bodyB = nullptr;
        MarkDirty(*joint);
    }
}

namespace {

// Builds a right-angled frame with x along the axis and y as the part of `secondary` perpendicular
// to it. Axis (1, 0, 0) with secondary (1, 1, 0) gives y = (0, 1, 0) and z = (0, 0, 1).
btMatrix3x3 JointBasis(const Vec3& axis, const Vec3& secondary) {
    Vec3 x = math::Normalize(axis);
    // A unit vector has squared length 1, so a result below 0.5 means the axis could not be
    // normalized.
    if (glm::dot(x, x) < 0.5f) x = math::Right;
    Vec3 y = secondary - x * glm::dot(secondary, x);
    // When `secondary` is zero or parallel to x, nothing perpendicular remains. Up takes its
    // place, or forward when x itself is nearly vertical.
    if (glm::dot(y, y) < 1e-8f) y = std::fabs(x.y) < 0.9f ? math::Up - x * x.y : math::Forward - x * x.z;
    y = math::Normalize(y);
    const Vec3 z = glm::cross(x, y);
    // The constructor takes the values row by row, so x, y and z end up as the columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Axes 0 to 2 are translations and 3 to 5 rotations, in the numbering of Bullet's six-axis
// constraint.
void SetAxis(btGeneric6DofSpring2Constraint& c, int axis, JointMotion motion, float low, float high) {
    switch (motion) {
        case JointMotion::Locked: c.setLimit(axis, 0.0f, 0.0f); break;
        case JointMotion::Limited: c.setLimit(axis, low, high); break;
        case JointMotion::Free: c.setLimit(axis, 1.0f, -1.0f); break;  // lower above upper: free
    }
}

}  // namespace

// Replaces the constraint from the component's settings. When it returns early the joint has no
// constraint and is no longer dirty; RebuildBody marks it again once one of its bodies is rebuilt.
void PhysicsState::RebuildJoint(JointProxy& proxy) {
    proxy.dirty = false;
    if (proxy.constraint) dynamics->removeConstraint(proxy.constraint.get());
    proxy.constraint.reset();
    proxy.bodyA = proxy.bodyB = nullptr;
    // A broken joint stays broken through rebuilds, however its bodies change.
    if (proxy.broken) return;
    ConfigurableJoint& j = *proxy.joint;
    Rigidbody* own = j.GetComponent<Rigidbody>();
    if (!own) {
        // The flag limits the warning to one per joint proxy, since a joint can be rebuilt many
        // times.
        if (!proxy.warned) log::Warning("physics: {}: ConfigurableJoint needs a Rigidbody on the same object", j.GetObject().Path());
        proxy.warned = true;
        return;
    }
    Rigidbody* other = j.m_ConnectedBody.Get();
    if (other == own) {
        if (!proxy.warned) log::Warning("physics: {}: ConfigurableJoint.m_ConnectedBody is its own body", j.GetObject().Path());
        proxy.warned = true;
        return;
    }
    BodyProxy* a = own->m_proxy;
    BodyProxy* b = other ? other->m_proxy : nullptr;
    if (!a || !a->inWorld) return;
    if (other && (!b || !b->inWorld)) return;  // waits until the connected body is simulated

    // The frames are taken once, at the first successful build. Later rebuilds, for instance after
    // a mass change, reuse them; taking them again would turn the current, perhaps bent, pose into
    // the new rest pose.
    if (!proxy.framesCaptured) {
        const Pose pa = ObjectPose(own->GetObject());
        // Poses carry no scale, so the anchor is scaled here: anchor (0, 1, 0) on an object scaled
        // by 2 sits at (0, 2, 0).
        const Vec3 anchor = j.m_Anchor * own->GetTransform().LossyScale();
        proxy.frameInA = btTransform(JointBasis(j.m_Axis, j.m_SecondaryAxis), ToBt(anchor));
        const btTransform anchorWorld = ToBt(pa.position, pa.rotation) * proxy.frameInA;
        if (b) {
            const Pose pb = ObjectPose(other->GetObject());
            // The same world anchor seen from the other body. Both frames coincide at capture, so
            // the joint starts with zero offset and zero angle.
            proxy.frameInB = ToBt(pb.position, pb.rotation).inverse() * anchorWorld;
        } else {
            proxy.frameInB = anchorWorld;
        }
        proxy.toWorld = b == nullptr;
        proxy.framesCaptured = true;
    }
    // The stored frames start at the objects' origins while Bullet counts from the centres of
    // mass. The shift is made at each rebuild because `com` can change between them.
    const btTransform inA = btTransform(btQuaternion::getIdentity(), -ToBt(a->com)) * proxy.frameInA;
    const btTransform inB = b ? btTransform(btQuaternion::getIdentity(), -ToBt(b->com)) * proxy.frameInB : proxy.frameInB;
    // Without a connected body the joint is tied to Bullet's shared immovable body, and frame B is
    // then in world space.
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    proxy.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, bodyB, inA, inB, RO_XYZ);
    btGeneric6DofSpring2Constraint& c = *proxy.constraint;
    const float lin = std::fabs(j.m_LinearLimit);
    SetAxis(c, 0, j.m_XMotion, -lin, lin);
    SetAxis(c, 1, j.m_YMotion, -lin, lin);
    SetAxis(c, 2, j.m_ZMotion, -lin, lin);
    const float d2r = math::kDeg2Rad;
    // Limits entered the wrong way round are put in order: low 40 and high -20 give -20 to 40.
    // That matters because SetAxis treats a lower limit above the upper one as free.
    const float lowX = std::clamp(std::min(j.m_LowAngularXLimit, j.m_HighAngularXLimit), -180.0f, 180.0f) * d2r;
    const float highX = std::clamp(std::max(j.m_LowAngularXLimit, j.m_HighAngularXLimit), -180.0f, 180.0f) * d2r;
    // The middle axis of an XYZ joint must stay short of a right angle.
    const float y = std::clamp(std::fabs(j.m_AngularYLimit), 0.0f, 89.0f) * d2r;
    const float z = std::clamp(std::fabs(j.m_AngularZLimit), 0.0f, 180.0f) * d2r;
    SetAxis(c, 3, j.m_AngularXMotion, lowX, highX);
    SetAxis(c, 4, j.m_AngularYMotion, -y, y);
    SetAxis(c, 5, j.m_AngularZMotion, -z, z);
    // Bullet compares impulses, not forces, so the force is multiplied by the step time: 500 at a
    // step of 0.02 becomes 10.
    if (j.m_BreakForce < ConfigurableJoint::kUnbreakable) c.setBreakingImpulseThreshold(j.m_BreakForce * lastStep);
    // Bullet's argument asks whether to disable collisions between the linked bodies, hence the
    // negation.
    dynamics->addConstraint(&c, !j.m_EnableCollision);
    proxy.bodyA = a;
    proxy.bodyB = b;
    // A sleeping body would not react to the new constraint until something else woke it.
    a->body->activate(true);
    if (b) b->body->activate(true);
    // Done last, with the new constraint in place, since that one starts without the joint's drive
    // settings.
    j.ApplyDrive();
}

}  // namespace engine::detail
