// Contacts: gathered from Bullet's manifolds into per-pair records after a step, then dispatched to
// components through weak handles that are re-checked after every handler.
#include "engine/physics/internal/PhysicsState.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine::detail {

namespace {

// Solid contacts closer than this count as touching; trigger overlaps must really overlap.
constexpr float kContactOffset = 0.005f;

// Null for a collider that has no body, that is, a static one.
Rigidbody* BodyOf(const ColliderProxy& proxy) { return proxy.body ? proxy.body->rigidbody : nullptr; }

}  // namespace

// Finds the collider behind a Bullet object. An object that stands for one collider gives it
// directly; a body gives the solid at childIndex, or its first solid when the index is negative or
// out of range. Null means no proxy, another kind of proxy, or a body without solids.
ColliderProxy* PhysicsState::ResolveCollider(const btCollisionObject* object, int childIndex) const {
    const auto* base = static_cast<const ProxyBase*>(object->getUserPointer());
    if (!base) return nullptr;
    if (base->kind == ProxyKind::Collider) return const_cast<ColliderProxy*>(static_cast<const ColliderProxy*>(base));
    if (base->kind != ProxyKind::Body) return nullptr;
    const auto* body = static_cast<const BodyProxy*>(base);
    if (body->solids.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->solids.size())
        return body->solids[static_cast<std::size_t>(childIndex)];
    return body->solids.front();
}

ColliderProxy* PhysicsState::ResolveCollider(const btCollisionObjectWrapper* wrapper) const {
    // Compound children and our own shapes carry their proxy; triangles of a mesh do not, their parent does.
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent)
        if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<ColliderProxy*>(p);
    // No shape on the way up had a proxy, so the object decides; -1 selects the first solid if it
    // is a body.
    return ResolveCollider(wrapper->getCollisionObject(), -1);
}

// Rebuilds the pair records in two passes. The first marks each pair that has an accepted contact
// point and fills in its data; the second compares that with the earlier state to choose Enter,
// Stay or Exit. Handlers do not run here, so the maps stay stable while they are walked.
void PhysicsState::CollectContacts() {
    for (auto& entry : pairs) entry.second->seen = false;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* c0 = ResolveCollider(o0, pt.m_index0);
            ColliderProxy* c1 = ResolveCollider(o1, pt.m_index1);
            // Skips points that cannot be traced to two different colliders.
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            const float distance = pt.getDistance();
            // A point ahead of a fast body's continuous sweep still counts once the solver pushed on it:
            // the body struck the other within the step (a bullet and a body part), though the step ends
            // with them apart again.
            const bool struck = !trigger && pt.getAppliedImpulse() > 0.0f;
            // At a distance of 0.004 a solid pair counts and a trigger pair does not. At 0.02 a
            // solid pair counts only if the solver applied an impulse.
            if (trigger ? distance > 0.0f : distance > kContactOffset && !struck) continue;
            if (PairIgnored(c0->serial, c1->serial)) continue;

            const std::uint64_t key = PairKey(c0->serial, c1->serial);
            auto found = pairs.find(key);
            if (found == pairs.end()) {
                auto pair = std::make_shared<ContactPair>();
                pair->key = key;
                pair->trigger = trigger;
                found = pairs.emplace(key, std::move(pair)).first;
            }
            ContactPair& pair = *found->second;
            // Side A is the collider with the smaller serial, whichever order Bullet reports, so
            // the sides do not swap between steps.
            const bool c0IsA = c0->serial < c1->serial;
            ColliderProxy* a = c0IsA ? c0 : c1;
            ColliderProxy* b = c0IsA ? c1 : c0;
            // The first accepted point of the step resets both sides, and later points of the
            // pair, even from another manifold, only add to them. Without the flag each point
            // would erase the ones before it.
            if (!pair.seen) {
                pair.seen = true;
                pair.trigger = trigger;
                pair.a.Reset(a->collider);
                pair.b.Reset(b->collider);
                pair.bodyA.Reset(BodyOf(*a));
                pair.bodyB.Reset(BodyOf(*b));
                const Vec3 va = VelocityOf(*a);
                const Vec3 vb = VelocityOf(*b);
                pair.forA.collider = b->collider;
                pair.forA.rigidbody = BodyOf(*b);
                pair.forA.object = &b->collider->GetObject();
                pair.forA.thisCollider = a->collider;
                // Velocity of the other as seen from this side: if A falls at (0, -3, 0) onto a
                // still B, A gets (0, 3, 0) and B gets (0, -3, 0).
                pair.forA.relativeVelocity = vb - va;
                pair.forA.impulse = Vec3(0.0f);
                pair.forA.contacts.clear();
                pair.forB.collider = a->collider;
                pair.forB.rigidbody = BodyOf(*a);
                pair.forB.object = &a->collider->GetObject();
                pair.forB.thisCollider = b->collider;
                pair.forB.relativeVelocity = va - vb;
                pair.forB.impulse = Vec3(0.0f);
                pair.forB.contacts.clear();
            }
            // Trigger pairs carry no points or impulses; their handlers receive just the other
            // collider.
            if (trigger) continue;
            // Bullet's normal points from body1 to body0; each side gets it pointing at itself.
            const Vec3 n0 = ToVec3(pt.m_normalWorldOnB);
            // For a box (body0) on a floor (body1) n0 is (0, 1, 0). If the floor has the smaller
            // serial it is A and gets (0, -1, 0), while the box gets (0, 1, 0).
            const Vec3 nA = c0IsA ? n0 : -n0;
            const Vec3 point = (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB())) * 0.5f;
            const Vec3 impulseA = nA * pt.getAppliedImpulse();
            pair.forA.contacts.push_back({point, nA, distance, a->collider, b->collider});
            pair.forB.contacts.push_back({point, -nA, distance, b->collider, a->collider});
            pair.forA.impulse += impulseA;
            // The impulses are summed over the points, and the two sides always hold opposite
            // totals.
            pair.forB.impulse -= impulseA;
        }
    }

    records.clear();
    for (auto it = pairs.begin(); it != pairs.end();) {
        ContactPair& pair = *it->second;
        // Not touched this step, so the pair has ended. The contact points are cleared, but the
        // relative velocity and impulse of the last touching step stay in the record.
        if (!pair.seen) {
            pair.forA.contacts.clear();
            pair.forB.contacts.clear();
            // The record shares ownership of the pair, which keeps it alive for dispatch after the
            // erase below.
            records.emplace_back(it->second, ContactPhase::Exit);
            it = pairs.erase(it);
            continue;
        }
        records.emplace_back(it->second, pair.fresh ? ContactPhase::Enter : ContactPhase::Stay);
        // Cleared once the Enter is recorded, so the next step in contact gives Stay.
        pair.fresh = false;
        ++it;
    }
    // Handlers run in key order, independent of the order in which the map or Bullet lists the
    // pairs.
    std::sort(records.begin(), records.end(), [](const auto& x, const auto& y) { return x.first->key < y.first->key; });
}

// Sends the exits left by removed colliders first, then the records of the step. Both lists are
// moved to locals because handlers may remove colliders, which adds to removalExits during the
// loop; those new exits wait for the next dispatch or for FlushRemovalExits.
void PhysicsState::DispatchContacts() {
    auto exits = std::move(removalExits);
    removalExits.clear();
    for (auto& pair : exits) DispatchRecord(*pair, ContactPhase::Exit, true);
    auto list = std::move(records);
    records.clear();
    for (auto& [pair, phase] : list) {
        if (pair->ended && phase != ContactPhase::Exit) continue;  // a handler took one side out; its exit follows
        DispatchRecord(*pair, phase, false);
    }
    list.clear();
    // The emptied vector is put back only if nothing was recorded in the meantime, since the move
    // would discard such records.
    if (records.empty()) records = std::move(list);  // keep the capacity
}

// Drops every pair that involves this collider, queuing an exit for those whose Enter was
// dispatched. A pair removed before its Enter gets no exit, so handlers never see an end without a
// beginning.
void PhysicsState::EndPairsOf(ColliderProxy& proxy, bool sendExits) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        ContactPair& pair = *it->second;
        if (pair.a.Peek() != proxy.collider && pair.b.Peek() != proxy.collider) {
            ++it;
            continue;
        }
        // The current dispatch list may still hold this pair; the flag makes it skip the pending
        // Enter or Stay.
        pair.ended = true;
        bool send = sendExits && pair.entered;
        if (send && unloadingScene) {
            // Scene unloads end contacts without exits.
            Collider* a = pair.a.Get();
            Collider* b = pair.b.Get();
            // One side in the unloading scene is enough to suppress the exit for both.
            if ((a && a->GetObject().GetScene() == unloadingScene) || (b && b->GetObject().GetScene() == unloadingScene))
                send = false;
        }
        if (send) {
            pair.forA.contacts.clear();
            pair.forB.contacts.clear();
            // Queued before the erase, which would otherwise release the last reference to the
            // pair.
            removalExits.push_back(it->second);
        }
        it = pairs.erase(it);
    }
}

// Sends at once the queued exits that involve this collider and leaves the others queued. They are
// moved to a local list first, because a handler may add to removalExits and invalidate the
// iterator.
void PhysicsState::FlushRemovalExits(const Collider& collider) {
    std::vector<std::shared_ptr<ContactPair>> mine;
    for (auto it = removalExits.begin(); it != removalExits.end();) {
        if ((*it)->a.Peek() == &collider || (*it)->b.Peek() == &collider) {
            mine.push_back(std::move(*it));
            it = removalExits.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& pair : mine) DispatchRecord(*pair, ContactPhase::Exit, true);
}

void PhysicsState::DispatchRecord(ContactPair& pair, ContactPhase phase, bool removal) {
    // Set before the handlers run: if one of them removes a collider during Enter, EndPairsOf
    // already sees the pair as entered and queues its exit.
    if (phase == ContactPhase::Enter) pair.entered = true;
    DeliverSide(pair, phase, removal, true);
    DeliverSide(pair, phase, removal, false);
}

// Tells one side about the contact, calling the hook on each component of up to two objects.
// Handlers may destroy anything involved, so the code holds weak references and looks them up
// again before use.
void PhysicsState::DeliverSide(ContactPair& pair, ContactPhase phase, bool removal, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? pair.a : pair.b;
    const Ref<Collider>& otherRef = sideA ? pair.b : pair.a;
    Collider* self = selfRef.Get();
    // With either collider gone there is nobody to tell or nothing to report.
    if (!self || !otherRef) return;
    const Collision& record = sideA ? pair.forA : pair.forB;
    // The collider's object, then its body's object when that is another one.
    Ref<SceneObject> targets[2] = {Ref<SceneObject>(&self->GetObject()), Ref<SceneObject>()};
    // The comparison prevents a second call to the same components when the body sits on the
    // collider's own object.
    if (Rigidbody* body = (sideA ? pair.bodyA : pair.bodyB).Get(); body && &body->GetObject() != &self->GetObject())
        targets[1].Reset(&body->GetObject());

    // Each nesting level has its own vector, since a handler can cause another dispatch, for
    // example through FlushRemovalExits. Depth grows by one at a time, so one push is enough, and
    // the unique_ptr keeps an outer level's vector in place when scratch grows.
    if (scratch.size() <= static_cast<std::size_t>(dispatchDepth))
        scratch.push_back(std::make_unique<std::vector<Ref<Component>>>());
    std::vector<Ref<Component>>& snapshot = *scratch[static_cast<std::size_t>(dispatchDepth)];
    ++dispatchDepth;
    for (const Ref<SceneObject>& targetRef : targets) {
        SceneObject* target = targetRef.Get();
        // Tested for each target in turn, because handlers on the first object may have
        // deactivated or destroyed the second.
        if (!target || !target->ActiveInHierarchy()) continue;
        // An object already asked to be destroyed is not told about exits caused by removal.
        if (removal && target->DestroyRequested()) continue;
        snapshot.clear();
        // The component list is copied because a handler may add or remove components while it is
        // walked. Components added during the loop are not called for this event.
        for (const auto& c : target->Components()) snapshot.emplace_back(c.get());
        for (const Ref<Component>& ref : snapshot) {
            // Checked before each call, as the previous handler may have destroyed either
            // collider, and the calls below use both the other collider and the record's raw
            // pointers.
            if (!selfRef || !otherRef) break;
            Component* c = ref.Get();
            if (!c) continue;
            if (pair.trigger) {
                Collider& other = *otherRef.Get();
                switch (phase) {
                    case ContactPhase::Enter: c->OnTriggerEnter(other); break;
                    case ContactPhase::Stay: c->OnTriggerStay(other); break;
                    case ContactPhase::Exit: c->OnTriggerExit(other); break;
                }
            } else {
                switch (phase) {
                    case ContactPhase::Enter: c->OnCollisionEnter(record); break;
                    case ContactPhase::Stay: c->OnCollisionStay(record); break;
                    case ContactPhase::Exit: c->OnCollisionExit(record); break;
                }
            }
        }
    }
    // Releases the references but keeps the capacity for the next dispatch at this depth.
    snapshot.clear();
    --dispatchDepth;
}

}  // namespace engine::detail
