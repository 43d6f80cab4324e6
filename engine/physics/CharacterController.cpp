// The character controller's move: out of any overlap first, then three swept passes of the capsule
// (up by the step offset, across with sliding, down by the step offset plus any fall). The objects the
// whole move can reach are gathered from the broadphase once; each sweep then tests only those, with
// closed-form tests for boxes, spheres and upright capsules and Bullet's convex sweep for the rest.
#include "engine/physics/CharacterController.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BroadphaseWalk.h"
#include "engine/physics/internal/ExactShapes.h"
#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::ColliderProxy;
using detail::PhysicsState;
using detail::ToBt;
using detail::ToVec3;
namespace exact = detail::exact;

// World-space size of the capsule for one move, with scale already applied. It stays upright
// whatever the object's rotation; only the offset turns with the object.
struct CharacterController::Capsule {
    Vec3 offset{0.0f};  // from the object's position to the capsule centre
    float radius = 0.5f;
    float halfSegment = 0.5f;  // centre to each cap's centre
};

namespace {

constexpr int kSlideIterations = 5;
constexpr int kDepenetrationIterations = 4;

enum class Pass { Up, Side, Down };

// What blocks a controller: solids on layers its layer collides with, other than itself.
bool Blocks(const PhysicsState& state, const ColliderProxy& self, const btCollisionObject* object) {
    if (object == self.object.get()) return false;
    const auto* base = static_cast<const detail::ProxyBase*>(object->getUserPointer());
    // Objects without a proxy behind them, and query-only ones, never stop a controller.
    if (!base || base->kind == detail::ProxyKind::Query) return false;
    int layer = 0;
    if (base->kind == detail::ProxyKind::Collider) {
        const auto& c = static_cast<const ColliderProxy&>(*base);
        if (c.trigger) return false;
        layer = c.layer;
    } else {
        layer = static_cast<const detail::BodyProxy&>(*base).layer;
    }
    return (state.layerMatrix[static_cast<std::size_t>(self.layer)] & LayerBit(layer)) != 0;
}

struct SweepResult {
    bool hit = false;
    float fraction = 1.0f;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
    ColliderProxy* collider = nullptr;
};

// Keeps the nearest acceptable hit of one sweep. Bullet's sweeps arrive through addSingleResult
// and the closed-form ones call Offer directly, so both kinds pass the same filters and share one
// closest fraction.
struct ControllerSweep : btCollisionWorld::ConvexResultCallback {
    ControllerSweep(const PhysicsState& s, const ColliderProxy& me, const Vec3& dir) : state(s), self(me), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(state, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a compound shape Bullet reports the child's index in m_triangleIndex and sets
        // m_shapePart to -1; a real mesh triangle has another part number and gives -1 here.
        const int child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex : -1;
        Offer(r.m_hitFraction, n, r.m_hitPointLocal, r.m_hitCollisionObject, child);
        // A hit that Offer rejected leaves this fraction as it was, so surfaces behind it can
        // still be found.
        return m_closestHitFraction;
    }
    void Offer(btScalar fraction, const btVector3& n, const btVector3& point, const btCollisionObject* object, int child) {
        const Vec3 normal = math::Normalize(ToVec3(n));
        // A surface we are moving away from (or along) does not stop us.
        if (glm::dot(normal, direction) > -1e-4f) return;
        ColliderProxy* c = state.ResolveCollider(object, child);
        if (!c || c->trigger || state.PairIgnored(self.serial, c->serial)) return;
        if (fraction < m_closestHitFraction) {
            m_closestHitFraction = fraction;
            result = {true, fraction, normal, ToVec3(point), c};
        }
    }
    const PhysicsState& state;
    const ColliderProxy& self;
    Vec3 direction;
    SweepResult result;
};

// Keeps only the deepest contact of a contact test, as a direction out of the other object and a
// depth.
struct Penetration : btCollisionWorld::ContactResultCallback {
    Penetration(const PhysicsState& s, const ColliderProxy& me) : state(s), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(state, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float distance = cp.getDistance();
        // Distance is negative while overlapping. With a depth of 0.02 already held, a contact at
        // -0.05 replaces it and one at -0.01 is dropped; overlaps of up to 0.0001 count as
        // touching.
        if (distance >= -1e-4f || -distance <= depth) return 0.0f;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self.object.get() ? w1 : w0;
        ColliderProxy* c = state.ResolveCollider(other);
        if (!c || c->trigger || state.PairIgnored(self.serial, c->serial)) return 0.0f;
        // The normal points from body 1 to body 0: out of the other surface when we are body 0.
        const Vec3 n = ToVec3(cp.m_normalWorldOnB);
        push = w0->getCollisionObject() == self.object.get() ? n : -n;
        depth = -distance;
        return 0.0f;
    }
    const PhysicsState& state;
    const ColliderProxy& self;
    Vec3 push{0.0f};
    float depth = 0.0f;
};

// What one move can run into: the blocking objects whose boxes overlap everything the move may sweep.
struct Nearby {
    const btCollisionObject* object = nullptr;
    btVector3 lo;  // the object's box grown by the capsule's half extents
    btVector3 hi;
    exact::Shape shape;
    bool described = false;
};

// Growing each box by the capsule's half extents lets the later checks treat the capsule as a
// single point, its centre, and a sweep as a line segment. The shape is described once here and
// reused by every sweep of the move.
void GatherNearby(const PhysicsState& state, const ColliderProxy& self, const btVector3& lo, const btVector3& hi,
                  const btVector3& grow, std::vector<Nearby>& out) {
    out.clear();
    detail::WalkBox(*state.broadphase, lo, hi, [&](const btCollisionObject* object, const btVector3& min, const btVector3& max) {
        if (!Blocks(state, self, object)) return;
        Nearby n;
        n.object = object;
        n.lo = min - grow;
        n.hi = max + grow;
        n.described = exact::Describe(*object, n.shape);
        out.push_back(n);
    });
}

// Whether nothing near the capsule at `centre` can be overlapping it (so a contact test would find nothing).
bool ClearOf(const std::vector<Nearby>& nearby, const exact::Upright& capsule, const btVector3& centre) {
    constexpr btScalar kSlack = btScalar(1e-3);
    const btVector3 lo = centre - btVector3(kSlack, kSlack, kSlack);
    const btVector3 hi = centre + btVector3(kSlack, kSlack, kSlack);
    for (const Nearby& n : nearby) {
        if (n.hi.x() < lo.x() || n.lo.x() > hi.x() || n.hi.y() < lo.y() || n.lo.y() > hi.y() || n.hi.z() < lo.z() ||
            n.lo.z() > hi.z())
            continue;
        btScalar distance = 0;
        // Without a usable closed-form distance, falls back to the object's bounding sphere. That
        // sphere encloses the shape, so the distance can come out too small but not too large: a
        // wrong guess costs a contact test and does not hide an overlap.
        if (!n.described || exact::Separation(n.shape, capsule, centre, distance) != exact::Outcome::Hit) {
            btVector3 sphereCentre;
            btScalar sphereRadius = 0;
            n.object->getCollisionShape()->getBoundingSphere(sphereCentre, sphereRadius);
            const btVector3 c = n.object->getWorldTransform()(sphereCentre);
            // Height by which the sphere's centre lies beyond the capsule's inner segment. With a
            // halfSegment of 0.5, a centre 0.8 higher gives 0.3, and one 0.4 higher gives 0.
            const btScalar gap = std::max(btScalar(0), std::fabs(c.y() - centre.y()) - capsule.halfSegment);
            const btScalar dx = c.x() - centre.x();
            const btScalar dz = c.z() - centre.z();
            distance = std::sqrt(dx * dx + dz * dz + gap * gap) - sphereRadius - capsule.radius;
        }
        if (distance < kSlack) return false;
    }
    return true;
}

}  // namespace

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.Field("m_Height", &CharacterController::m_Height);
    t.Field("m_Radius", &CharacterController::m_Radius);
    t.Field("m_SlopeLimit", &CharacterController::m_SlopeLimit);
    t.Field("m_StepOffset", &CharacterController::m_StepOffset);
    t.Field("m_SkinWidth", &CharacterController::m_SkinWidth);
    t.Field("m_MinMoveDistance", &CharacterController::m_MinMoveDistance);
}

void CharacterController::SetHeight(float height) {
    m_Height = height;
    // The shape is only marked here; Move calls SyncDirty before it uses the proxy.
    MarkShapeDirty();
}

void CharacterController::SetRadius(float radius) {
    m_Radius = radius;
    MarkShapeDirty();
}

CharacterController::Capsule CharacterController::MakeCapsule() const {
    const Transform& t = GetTransform();
    const Vec3 scale = glm::abs(t.LossyScale());
    Capsule c;
    // The wider horizontal scale wins, since a capsule has one radius, and the minimum keeps a
    // zero scale from giving an empty shape.
    c.radius = std::max(std::fabs(m_Radius) * std::max(scale.x, scale.z), 1e-3f);
    // The height cannot drop below the two caps, so halfSegment is never negative. Height 2 and
    // radius 0.5 give 0.5 at scale 1; at scale (2, 1, 1) the radius becomes 1 and halfSegment 0, a
    // sphere.
    const float height = std::max(std::fabs(m_Height) * scale.y, 2.0f * c.radius);
    c.halfSegment = height * 0.5f - c.radius;
    c.offset = t.Rotation() * (Center() * t.LossyScale());
    return c;
}

bool CharacterController::BuildShape(detail::ShapeBuild& out) const {
    if (!std::isfinite(m_Height) || !std::isfinite(m_Radius)) {
        log::Error("physics: {}: CharacterController.m_Height/m_Radius is not finite; it is left out", GetObject().Path());
        return false;
    }
    const Capsule c = MakeCapsule();
    // Bullet's capsule takes the length of the straight part, not the total height.
    out.shape = std::make_unique<btCapsuleShape>(c.radius, 2.0f * c.halfSegment);
    out.offset = Center() * out.scale;
    out.volume = 1.0f;
    return true;
}

// Pushes the capsule out of overlaps, runs the up, side and down passes on a local position, and
// writes the transform once at the end. Hits are collected on the way and raised last, when
// position, velocity and flags are already final.
CollisionFlags CharacterController::Move(const Vec3& motion) {
    PhysicsWorld* physics = GetPhysicsWorld();
    if (!IsActiveAndEnabled() || !physics || !Proxy()) return CollisionFlags::None;
    PhysicsState& state = physics->State();
    state.SyncDirty();
    ColliderProxy* self = Proxy();
    if (!self || !self->built || !self->object) return CollisionFlags::None;
    // A move this short changes nothing but the velocity: the flags and the grounded state of the
    // previous move stay in force.
    if (glm::length(motion) < m_MinMoveDistance) {
        m_velocity = Vec3(0.0f);
        return m_flags;
    }

    const Capsule capsule = MakeCapsule();
    auto* shape = static_cast<btConvexShape*>(self->shape.get());
    Transform& transform = GetTransform();
    const Vec3 start = transform.Position() + capsule.offset;
    const float skin = std::max(m_SkinWidth, 1e-3f);
    // Slopes are compared through the normal's height: a limit of 45 degrees gives about 0.707, so
    // a surface whose normal has y 0.8 can be walked and one with 0.6 cannot.
    const float cosSlope = std::cos(std::clamp(m_SlopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
    m_hits.clear();

    const bool exactQueries = state.exactQueries;
    const exact::Upright upright{capsule.radius, capsule.halfSegment};
    const btVector3 reach(capsule.radius, capsule.halfSegment + capsule.radius, capsule.radius);
    thread_local std::vector<Nearby> nearby;  // handlers run after the sweeps, so a nested Move may reuse it
    // Every pass starts within this distance of the move's origin and sweeps at most this far from it.
    const float stepAllowance =
        m_grounded && motion.x * motion.x + motion.z * motion.z > 1e-12f ? std::max(m_StepOffset, 0.0f) : 0.0f;
    // The step counts twice, once up and once down, and is zero unless the last move ended
    // grounded and this one goes sideways. Motion (0.3, -0.1, 0.4) with step 0.3 and skin 0.01
    // gives 0.1 + 0.5 + 0.6 + 0.01 + 0.001 = 1.211.
    const float moveReach = std::fabs(motion.y) + glm::length(Vec3(motion.x, 0.0f, motion.z)) + 2.0f * stepAllowance + skin + 1e-3f;
    auto gather = [&](const Vec3& around) {
        const btVector3 grow = reach + btVector3(moveReach, moveReach, moveReach);
        GatherNearby(state, *self, ToBt(around) - grow, ToBt(around) + grow, reach, nearby);
    };

    auto sweep = [&](const Vec3& from, const Vec3& dir, float length) {
        ControllerSweep cb(state, *self, dir);
        const btTransform fromT(btQuaternion::getIdentity(), ToBt(from));
        const btTransform toT(btQuaternion::getIdentity(), ToBt(from + dir * length));
        if (!exactQueries) {
            state.dynamics->convexSweepTest(shape, fromT, toT, cb, 0.0f);
            return cb.result;
        }
        const btVector3 inverse = exact::InverseDirection(toT.getOrigin() - fromT.getOrigin());
        for (const Nearby& n : nearby) {
            btScalar entry = 0;
            // Skips objects whose grown box the path enters only beyond the closest hit so far, so
            // each nearer hit makes the rest cheaper.
            if (!exact::SegmentEntersBox(fromT.getOrigin(), inverse, n.lo, n.hi, cb.m_closestHitFraction, entry))
                continue;
            btScalar fraction = 0;
            btVector3 normal;
            btVector3 point;
            const exact::Outcome outcome = n.described ? exact::Sweep(n.shape, upright, fromT.getOrigin(), toT.getOrigin(),
                                                                      fraction, normal, point)
                                                       : exact::Outcome::Unsupported;
            if (outcome == exact::Outcome::Hit) {
                if (fraction < cb.m_closestHitFraction) cb.Offer(fraction, normal, point, n.object, -1);
            } else if (outcome == exact::Outcome::Unsupported) {
                // Bullet tests this one object with the same callback, so its hit competes with
                // the closed-form ones.
                btCollisionWorld::objectQuerySingle(shape, fromT, toT, const_cast<btCollisionObject*>(n.object),
                                                    n.object->getCollisionShape(), n.object->getWorldTransform(), cb, 0.0f);
            }
        }
        return cb.result;
    };

    auto depenetrate = [&](Vec3& pos) {
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            // The contact test reads the pose from the collision object itself, so each trial
            // position has to be set on it first.
            self->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
            // Only where the objects were gathered: a push may leave that region.
            if (exactQueries && i == 0 && ClearOf(nearby, upright, ToBt(pos))) return;
            Penetration cb(state, *self);
            state.dynamics->contactTest(self->object.get(), cb);
            if (cb.depth <= 0.0f) return;
            // Goes slightly past the surface, so a depth of 0.05 moves 0.0501. Each round resolves
            // just the deepest contact, which is why a corner can need several; after the last
            // round any remaining overlap is left.
            pos += cb.push * (cb.depth + 1e-4f);
        }
    };

    auto record = [&](const SweepResult& hit, const Vec3& pos, const Vec3& dir, float travelled, CollisionFlags& flags) {
        const float lower = pos.y - capsule.halfSegment;
        const float upper = pos.y + capsule.halfSegment;
        // The flag follows from where the contact lies on the capsule, not from the pass. With
        // pos.y 1 and halfSegment 0.5, a point at height 0.2 is Below, 1.0 is Sides and 1.8 is
        // Above. Flags of all passes add up.
        if (hit.point.y < lower - 1e-3f) flags |= CollisionFlags::Below;
        else if (hit.point.y > upper + 1e-3f) flags |= CollisionFlags::Above;
        else flags |= CollisionFlags::Sides;
        ControllerColliderHit h;
        h.controller = this;
        h.collider = hit.collider->collider;
        h.rigidbody = hit.collider->body ? hit.collider->body->rigidbody : nullptr;
        h.object = &hit.collider->collider->GetObject();
        h.point = hit.point;
        h.normal = hit.normal;
        h.moveDirection = dir;
        h.moveLength = travelled;
        m_hits.push_back(h);
    };

    // Returns the normal of the last surface the pass stopped on (zero when none).
    auto pass = [&](Vec3& pos, const Vec3& move, Pass kind, CollisionFlags& flags) {
        Vec3 remaining = move;
        Vec3 lastNormal(0.0f);
        for (int i = 0; i < kSlideIterations; ++i) {
            const float length = glm::length(remaining);
            if (length < 1e-6f) break;
            const Vec3 dir = remaining / length;
            // Looks one skin width further than the move, so that a surface just past its end
            // still keeps its gap.
            const SweepResult hit = sweep(pos, dir, length + skin);
            if (!hit.hit) {
                pos += remaining;
                break;
            }
            // Stops one skin width short, measured along the path: length 1, skin 0.01 and
            // fraction 0.5 give 0.505 - 0.01 = 0.495. Starting inside the skin clamps to 0 rather
            // than moving back.
            const float travelled = std::clamp(hit.fraction * (length + skin) - skin, 0.0f, length);
            pos += dir * travelled;
            record(hit, pos, dir, travelled, flags);
            lastNormal = hit.normal;
            if (kind != Pass::Side) break;  // vertical passes stop on what they meet
            Vec3 n = hit.normal;
            if (n.y < cosSlope) {
                // Too steep to walk: slide along it as a wall, never up it.
                n.y = 0.0f;
                // A nearly vertical normal, such as a flat ceiling's, has no horizontal part left
                // to slide along; normalizing it would divide by almost zero.
                if (glm::dot(n, n) < 1e-8f) break;
                n = glm::normalize(n);
            }
            remaining = dir * (length - travelled);
            // Removes the part heading into the surface. A remainder of (1, 0, 0) against normal
            // (-0.6, 0, 0.8) becomes (0.64, 0, 0.48). On a walkable slope the normal keeps its y,
            // so the slide follows the slope up.
            remaining -= n * glm::dot(remaining, n);
            // Ends the pass once sliding would lead sideways to or back against the requested
            // move, as in a tight corner.
            if (glm::dot(remaining, move) <= 0.0f) break;
        }
        return lastNormal;
    };

    // An edge seen from its side looks steep; what counts is the surface under the capsule's middle.
    auto walkableBelow = [&](const Vec3& pos) {
        btSphereShape probe(0.05f);
        ControllerSweep cb(state, *self, -math::Up);
        // From the capsule's centre to a little below its foot: halfSegment 0.5, radius 0.5 and
        // skin 0.01 give 1.07. The sweep goes through Bullet whether or not exact queries are on.
        const float length = capsule.halfSegment + capsule.radius + 2.0f * skin + 0.05f;
        state.dynamics->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), ToBt(pos)),
                                        btTransform(btQuaternion::getIdentity(), ToBt(pos - math::Up * length)), cb, 0.0f);
        return cb.result.hit && cb.result.normal.y >= cosSlope;
    };

    const float vertical = motion.y;
    const Vec3 horizontal(motion.x, 0.0f, motion.z);
    auto run = [&](float stepUp, Vec3& pos, CollisionFlags& flags, bool& steppedOntoSteep) {
        const float up = std::max(vertical, 0.0f) + stepUp;
        float risen = 0.0f;
        if (up > 0.0f) {
            const float before = pos.y;
            pass(pos, math::Up * up, Pass::Up, flags);
            risen = pos.y - before;
        }
        // Only the part of the rise that came from the step is taken back later. Rising 0.1 with a
        // step of 0.3 under a ceiling that allows 0.25 leaves 0.15 climbed.
        const float climbed = std::max(0.0f, risen - std::max(vertical, 0.0f));
        if (glm::dot(horizontal, horizontal) > 0.0f) pass(pos, horizontal, Pass::Side, flags);
        // Undoes the step and adds the fall: a fall of 0.2 after climbing 0.3 sweeps 0.5 down.
        const float down = std::max(-vertical, 0.0f) + climbed;
        if (down > 0.0f) {
            const Vec3 landed = pass(pos, -math::Up * down, Pass::Down, flags);
            steppedOntoSteep = climbed > 0.0f && glm::dot(landed, landed) > 0.0f && landed.y < cosSlope && !walkableBelow(pos);
        }
    };

    Vec3 origin = start;
    if (exactQueries) gather(start);
    depenetrate(origin);
    // The gathered list covers only moves starting where it was gathered, so a push out of an
    // overlap calls for a new one.
    if (exactQueries && origin != start) gather(origin);
    Vec3 pos = origin;
    CollisionFlags flags = CollisionFlags::None;
    bool steep = false;
    run(stepAllowance, pos, flags, steep);
    if (steep) {
        // The step offset lifted us onto something too steep to stand on: move again without it.
        m_hits.clear();
        // Restarts from the position after the overlap push, so the gathered objects still cover
        // the second run.
        pos = origin;
        flags = CollisionFlags::None;
        run(0.0f, pos, flags, steep);
    }

    transform.SetPosition(pos - capsule.offset);
    const detail::Pose pose = detail::ObjectPose(GetObject());
    // Freeing the capsule from overlaps left the collision object at a trial position; this puts
    // it where the object really ended up.
    state.PlaceOwnObject(*self, pose);
    self->lastPose = pose;
    const float dt = GetWorld().GetTime().DeltaTime();
    // Measured from the distance actually covered, including any push out of an overlap, so a
    // blocked controller reports less than was asked for. A zero time step gives zero.
    m_velocity = dt > 0.0f ? (pos - start) / dt : Vec3(0.0f);
    m_flags = flags;
    // Read by the next Move, which allows a step only from the ground.
    m_grounded = HasFlag(flags, CollisionFlags::Below);

    // Handlers run after the move is complete; any of them may destroy this controller or what it hit.
    if (m_hits.empty() || OnControllerColliderHit.Empty()) {
        m_hits.clear();  // keeps its storage for the next move
        return flags;
    }
    // The hits are moved to a local list because a handler may call Move again, which clears and
    // refills m_hits.
    std::vector<ControllerColliderHit> hits = std::move(m_hits);
    m_hits.clear();
    std::vector<Ref<Collider>> alive;
    alive.reserve(hits.size());
    // References are taken before the first handler runs, since the plain pointers in the hits
    // cannot tell whether a collider has been destroyed.
    for (const auto& h : hits) alive.emplace_back(h.collider);
    Ref<Component> me(this);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (!me) break;
        if (!alive[i]) continue;
        OnControllerColliderHit.Raise(hits[i]);
    }
    // Returns the local copy, as the members may be gone by now.
    return flags;
}

// Moves at a horizontal speed and supplies the fall itself; the y of `speed` is ignored.
bool CharacterController::SimpleMove(const Vec3& speed) {
    const float dt = GetWorld().GetTime().DeltaTime();
    const PhysicsWorld* physics = GetPhysicsWorld();
    const float gravity = physics ? physics->Gravity().y : -9.81f;
    // On the ground the fall restarts at one step of gravity instead of zero, so the down pass
    // still reaches for the floor and can report Below. With gravity -9.81 and a step of 0.02 that
    // is a speed of -0.1962 and a drop of about 0.0039.
    m_fallSpeed = m_grounded ? gravity * dt : m_fallSpeed + gravity * dt;
    Move(Vec3(speed.x * dt, m_fallSpeed * dt, speed.z * dt));
    if (m_grounded) m_fallSpeed = 0.0f;
    return m_grounded;
}

}  // namespace engine
