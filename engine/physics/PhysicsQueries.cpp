// Ray casts, sphere casts and sphere overlaps, filtered per collider by layer mask and trigger flag. The
// single-hit ray walks the broadphase nearest first and stops at the closest hit so far, testing boxes,
// spheres and capsules in closed form.
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BroadphaseWalk.h"
#include "engine/physics/internal/ExactShapes.h"
#include "engine/physics/internal/PhysicsState.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

// The method returns a reference, so the no-object case needs a string that outlives the call. The
// static one does.
const std::string& RaycastHit::Tag() const {
    static const std::string empty;
    return object ? object->Tag() : empty;
}

int RaycastHit::Layer() const { return object ? object->Layer() : -1; }

namespace detail {

// The layer is read from the object at query time, not from the layer stored in the proxy, so a
// layer change affects queries before the collider is rebuilt.
bool PhysicsState::QueryAccepts(const ColliderProxy& proxy, std::uint32_t mask, bool hitTriggers) const {
    if (proxy.trigger && !hitTriggers) return false;
    return (mask & LayerBit(proxy.collider->GetObject().Layer())) != 0;
}

// Coarse test that runs before the exact shape test. A body passes as soon as one of its solids is
// acceptable, so a hit on it can still land on a solid the mask excludes. Whoever receives the hit
// must resolve the collider and ask QueryAccepts again.
bool PhysicsState::QueryMayAccept(const btCollisionObject* object, std::uint32_t mask, bool hitTriggers) const {
    const auto* base = static_cast<const ProxyBase*>(object->getUserPointer());
    if (!base) return false;
    if (base->kind == ProxyKind::Collider) return QueryAccepts(*static_cast<const ColliderProxy*>(base), mask, hitTriggers);
    if (base->kind != ProxyKind::Body) return false;
    for (const ColliderProxy* c : static_cast<const BodyProxy*>(base)->solids)
        if (QueryAccepts(*c, mask, hitTriggers)) return true;
    return false;
}

}  // namespace detail

namespace {

using detail::ColliderProxy;
using detail::PhysicsState;
using detail::ToBt;
using detail::ToVec3;

// Longest ray Bullet is asked to trace; "infinite" casts stop here.
constexpr float kLongestCast = 100000.0f;

// One hit before it becomes a RaycastHit. The fraction runs from 0 at the start of the cast to 1
// at its end, a null proxy means nothing was hit, and the point is filled in by sphere sweeps
// alone.
struct Candidate {
    float fraction = 0.0f;
    ColliderProxy* proxy = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// Bullet reports the child of a compound as shape part -1 with the child number in the triangle
// index. Real mesh triangles carry a part of 0 or more, so for them, and for plain shapes without
// info, the answer is -1.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// Receives ray hits from Bullet, or from RaycastSingle's own walk, which writes `best` directly.
// In single mode it keeps the nearest hit in `best`. In all mode it appends each accepted hit to
// `out`, which must then be non-null.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsState& s, std::uint32_t m, bool t, bool everyHit, std::vector<Candidate>* sink)
        : state(s), mask(m), triggers(t), all(everyHit), out(sink) {
        // Triangles facing away from the ray are skipped, so a ray that starts behind a one-sided
        // mesh passes through it.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return state.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* proxy = state.ResolveCollider(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        // Returning the unchanged fraction tells Bullet to go on as if this hit had not happened,
        // so a filtered collider does not hide the ones behind it.
        if (!proxy || !state.QueryAccepts(*proxy, mask, triggers)) return m_closestHitFraction;
        // Some shapes report the normal in the object's own frame. A normal is a direction, so the
        // rotation part alone brings it into world space.
        const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        // The closest fraction is left alone here. Lowering it would make Bullet drop farther hits
        // that the caller asked for.
        if (all) {
            out->push_back({r.m_hitFraction, proxy, normal, {}});
        } else if (r.m_hitFraction <= m_closestHitFraction) {
            // The point stays empty because MakeHit works it out from the fraction. With an equal
            // fraction the later report replaces the earlier one.
            best = {r.m_hitFraction, proxy, normal, {}};
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
    const PhysicsState& state;
    std::uint32_t mask;
    bool triggers;
    bool all;
    std::vector<Candidate>* out;
    Candidate best;
};

// The sweep counterpart of RayCollector. It also stores the contact point, which cannot be derived
// from the fraction: the fraction tells where the sphere's centre is, not where its surface
// touches.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsState& s, std::uint32_t m, bool t, bool everyHit, std::vector<Candidate>* sink)
        : state(s), mask(m), triggers(t), all(everyHit), out(sink) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return state.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Colliders the sphere overlaps at its start are not hits.
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        ColliderProxy* proxy = state.ResolveCollider(r.m_hitCollisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!proxy || !state.QueryAccepts(*proxy, mask, triggers)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            out->push_back({r.m_hitFraction, proxy, normal, r.m_hitPointLocal});
        } else if (r.m_hitFraction <= m_closestHitFraction) {
            best = {r.m_hitFraction, proxy, normal, r.m_hitPointLocal};
            m_closestHitFraction = r.m_hitFraction;
            found = true;
        }
        return m_closestHitFraction;
    }
    const PhysicsState& state;
    std::uint32_t mask;
    bool triggers;
    bool all;
    std::vector<Candidate>* out;
    Candidate best;
    bool found = false;
};

// Collects distinct colliders touching the query sphere into the caller's buffer. Bullet reports
// contact points, not objects, so one collider can arrive several times, and a body with several
// solids arrives child by child.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsState& s, const btCollisionObject* q, std::uint32_t m, bool t, Collider** b, std::size_t c)
        : state(s), query(q), mask(m), triggers(t), buffer(b), capacity(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once the buffer is full, the remaining objects are turned away before contacts are
        // computed for them.
        if (count >= capacity) return false;
        return state.QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Contact generation can also report points with a gap still between the shapes. A
        // positive distance is such a near miss and does not count as overlap.
        if (cp.getDistance() > 0.0f || count >= capacity) return 0.0f;
        // Bullet may put the query sphere on either side of the pair, so the other side has to be
        // picked by comparison.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        ColliderProxy* proxy = state.ResolveCollider(other);
        if (!proxy || !state.QueryAccepts(*proxy, mask, triggers)) return 0.0f;
        for (std::size_t i = 0; i < count; ++i)
            if (buffer[i] == proxy->collider) return 0.0f;
        buffer[count++] = proxy->collider;
        return 0.0f;
    }
    const PhysicsState& state;
    const btCollisionObject* query;
    std::uint32_t mask;
    bool triggers;
    Collider** buffer;
    std::size_t capacity;
    std::size_t count = 0;
};

// Expects a unit direction and the same length the cast used. A fraction of 0.25 on a cast of
// length 20 gives distance 5 and, for a ray, the point origin + direction * 5. For a sweep the
// distance is how far the centre travelled.
RaycastHit MakeHit(const Candidate& c, const Vec3& origin, const Vec3& direction, float length, bool sweptPoint) {
    RaycastHit hit;
    hit.distance = c.fraction * length;
    hit.point = sweptPoint ? ToVec3(c.point) : origin + direction * hit.distance;
    hit.normal = math::Normalize(ToVec3(c.normal));
    hit.collider = c.proxy->collider;
    hit.rigidbody = c.proxy->body ? c.proxy->body->rigidbody : nullptr;
    hit.object = &c.proxy->collider->GetObject();
    return hit;
}

// Nearest first, one hit per collider.
void SortAndKeepNearest(std::vector<Candidate>& candidates) {
    // The sort must come first: the pass below keeps the first entry of each collider, which is
    // the nearest only in sorted order. Stable sorting leaves equal fractions in the order they
    // were reported.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
    // Compacts in place. `out` never passes `i`, so no unread entry is overwritten. Hits A 0.2, B
    // 0.4, A 0.5 become A 0.2, B 0.4.
    std::size_t out = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < out && !seen; ++j) seen = candidates[j].proxy == candidates[i].proxy;
        if (!seen) candidates[out++] = candidates[i];
    }
    candidates.resize(out);
}

// Normalizes the direction and limits the length. On false the outputs are untouched and the
// caller must not cast. Direction (0, 0, 4) with distance 10 gives (0, 0, 1) and 10; an infinite
// distance gives 100000.
bool CastArguments(const Vec3& direction, float maxDistance, Vec3& unit, float& length) {
    const float n = glm::length(direction);
    // The comparisons are written negated so that NaN, which fails every comparison, is rejected
    // along with zero and negative values.
    if (!(n > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(n)) return false;
    unit = direction / n;
    length = std::min(maxDistance, kLongestCast);
    return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::RaycastSingle(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                      std::uint32_t mask, QueryTriggers triggers) {
    PhysicsState& s = State();
    // Pending component changes are turned into Bullet objects first, otherwise the cast would see
    // shapes and bodies as they were before those changes.
    s.SyncDirty();
    Vec3 dir;
    float length = 0.0f;
    if (!CastArguments(direction, maxDistance, dir, length)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    const bool hitTriggers = s.HitTriggers(triggers);
    RayCollector cb(s, mask, hitTriggers, false, nullptr);
    if (s.exactQueries) {
        const btTransform fromT(btQuaternion::getIdentity(), from);
        const btTransform toT(btQuaternion::getIdentity(), to);
        btScalar closest = 1;
        // The walk and the callback share one limit. Each accepted hit lowers `maxFraction`, and
        // later objects have to beat it: after a hit at 0.3, one at 0.5 no longer counts.
        detail::WalkSegment(*s.broadphase, from, to, closest, [&](const btCollisionObject* object, btScalar& maxFraction) {
            if (!s.QueryMayAccept(object, mask, hitTriggers)) return;
            detail::exact::Shape shape;
            // Shapes without a closed form go through Bullet's own test for this one object. The
            // callback is given the current limit before the call and the limit is read back after
            // it, so both kinds of shape compete for the same nearest hit.
            if (!detail::exact::Describe(*object, shape)) {
                cb.m_closestHitFraction = maxFraction;
                btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(object), object->getCollisionShape(),
                                                object->getWorldTransform(), cb);
                maxFraction = cb.m_closestHitFraction;
                return;
            }
            btScalar fraction = 0;
            btVector3 normal;
            if (!detail::exact::Ray(shape, from, to, maxFraction, fraction, normal)) return;
            // -1 is the same "no child" value that ChildIndexOf returns. The filter is asked again
            // because QueryMayAccept answers for the whole object, not for the collider found.
            ColliderProxy* proxy = s.ResolveCollider(object, -1);
            if (!proxy || !s.QueryAccepts(*proxy, mask, hitTriggers)) return;
            cb.best = {fraction, proxy, normal, {}};
            cb.m_closestHitFraction = maxFraction = fraction;
        });
    } else {
        s.dynamics->rayTest(from, to, cb);
    }
    if (!cb.best.proxy) return std::nullopt;
    return MakeHit(cb.best, origin, dir, length, false);
}

// Uses Bullet's ray test whatever `exactQueries` says. `hits` is cleared before anything else, so
// it is empty, not stale, when the arguments are rejected.
std::size_t PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t mask,
                                     std::vector<RaycastHit>& hits, QueryTriggers triggers) {
    hits.clear();
    PhysicsState& s = State();
    s.SyncDirty();
    Vec3 dir;
    float length = 0.0f;
    if (!CastArguments(direction, maxDistance, dir, length)) return 0;
    std::vector<Candidate> candidates;
    RayCollector cb(s, mask, s.HitTriggers(triggers), true, &candidates);
    s.dynamics->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    SortAndKeepNearest(candidates);
    for (const Candidate& c : candidates) hits.push_back(MakeHit(c, origin, dir, length, false));
    return hits.size();
}

// The unnormalized difference serves as direction and its length as the maximum distance: from (0,
// 0, 0) to (3, 4, 0) the ray goes 5 far. Equal end points have no direction and give no hit.
std::optional<RaycastHit> PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, std::uint32_t mask,
                                                 QueryTriggers triggers) {
    return RaycastSingle(start, end - start, glm::length(end - start), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::SphereCastSingle(const Vec3& origin, float radius, const Vec3& direction,
                                                         float maxDistance, std::uint32_t mask, QueryTriggers triggers) {
    PhysicsState& s = State();
    s.SyncDirty();
    Vec3 dir;
    float length = 0.0f;
    // The radius test is negated for the same reason as those in CastArguments: NaN fails it too.
    if (!CastArguments(direction, maxDistance, dir, length) || !(radius > 0.0f)) return std::nullopt;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepCollector cb(s, mask, s.HitTriggers(triggers), false, nullptr);
    // The last argument is the penetration Bullet may allow before it reports a hit; zero asks for
    // the first touch.
    s.dynamics->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.found) return std::nullopt;
    return MakeHit(cb.best, origin, dir, length, true);
}

std::size_t PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                        std::uint32_t mask, std::vector<RaycastHit>& hits, QueryTriggers triggers) {
    hits.clear();
    PhysicsState& s = State();
    s.SyncDirty();
    Vec3 dir;
    float length = 0.0f;
    if (!CastArguments(direction, maxDistance, dir, length) || !(radius > 0.0f)) return 0;
    btSphereShape sphere(radius);
    std::vector<Candidate> candidates;
    SweepCollector cb(s, mask, s.HitTriggers(triggers), true, &candidates);
    s.dynamics->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)),
                                btTransform(btQuaternion::getIdentity(), ToBt(origin + dir * length)), cb, 0.0f);
    // A sweep can touch one collider at several places, for example several triangles of a mesh,
    // so the list is reduced to the earliest touch of each.
    SortAndKeepNearest(candidates);
    for (const Candidate& c : candidates) hits.push_back(MakeHit(c, origin, dir, length, true));
    return hits.size();
}

// Returns how many colliders were written, in the order Bullet finds them, not by distance. A
// result equal to `capacity` can mean that more were touching.
std::size_t PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t mask, Collider** buffer,
                                        std::size_t capacity, QueryTriggers triggers) {
    if (!buffer || capacity == 0 || !(radius > 0.0f)) return 0;
    PhysicsState& s = State();
    s.SyncDirty();
    // Sphere and query object are shared by all calls on this world and reshaped each time, so two
    // overlap queries must not run at once.
    s.querySphere->setUnscaledRadius(radius);
    s.queryObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(s, s.queryObject.get(), mask, s.HitTriggers(triggers), buffer, capacity);
    s.dynamics->contactTest(s.queryObject.get(), cb);
    return cb.count;
}

// A buffer of one is enough for a yes or no, and OverlapCollector stops looking as soon as it is
// full.
bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, std::uint32_t mask, QueryTriggers triggers) {
    Collider* one = nullptr;
    return OverlapSphere(center, radius, mask, &one, 1, triggers) > 0;
}

}  // namespace engine
