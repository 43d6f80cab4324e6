/*
 * Connects a collider component to the physics world through a proxy that exists only while the
 * component is simulated. Enabling asks the world's physics state for the proxy and disabling
 * gives it back. Setters write their field and then mark the proxy dirty, so without a proxy the
 * new value just waits in the field. The queries for body and bounds first sync a dirty proxy, so
 * they answer for the current fields.
 */
#include "engine/physics/Collider.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

// A proxy is still held here only if OnDisable has not cleared it; the state must drop it, as it
// refers to this object.
Collider::~Collider() {
    if (m_proxy && m_physics) m_physics->State().RemoveCollider(*m_proxy, false);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("m_IsTrigger", &Collider::m_IsTrigger);
    t.Field("m_Center", &Collider::m_Center);
    t.Field("m_Friction", &Collider::m_Friction);
    t.Field("m_Bounciness", &Collider::m_Bounciness);
}

void Collider::OnEnable() {
    // The lookup is repeated on each enable until a PhysicsWorld is found, then the pointer is
    // kept. The warning is given once per collider.
    if (!m_physics) m_physics = PhysicsWorld::Of(GetWorld());
    if (!m_physics) {
        if (!m_warnedNoWorld)
            log::Warning("physics: {}: {} is not simulated: the world has no PhysicsWorld", GetObject().Path(), GetType().Name());
        m_warnedNoWorld = true;
        return;
    }
    if (!m_proxy) m_proxy = m_physics->State().AddCollider(*this);
}

void Collider::OnDisable() {
    if (!m_proxy || !m_physics) return;
    m_physics->State().RemoveCollider(*m_proxy, true);
    // Cleared so that a later OnEnable registers afresh and IsSimulated turns false.
    m_proxy = nullptr;
}

void Collider::OnDestroy() {
    // Its pending exits cannot wait for the next step: this collider is gone by then.
    if (m_physics) m_physics->State().FlushRemovalExits(*this);
}

void Collider::MarkShapeDirty() {
    if (m_proxy && m_physics) m_physics->State().MarkDirty(*m_proxy);
}

void Collider::SetIsTrigger(bool trigger) {
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    MarkShapeDirty();
}

void Collider::SetCenter(const Vec3& center) {
    m_Center = center;
    MarkShapeDirty();
}

void Collider::SetFriction(float friction) {
    m_Friction = friction;
    MarkShapeDirty();
}

void Collider::SetBounciness(float bounciness) {
    m_Bounciness = bounciness;
    MarkShapeDirty();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!m_proxy) return nullptr;
    if (m_proxy->dirty) m_physics->State().SyncDirty();
    // The proxy is tested again because the sync above may change the collider's registration.
    return m_proxy && m_proxy->body ? m_proxy->body->rigidbody : nullptr;
}

Bounds Collider::GetBounds() const {
    Bounds bounds;
    bounds.min = bounds.max = GetTransform().Position();
    // Until a built shape and a pose are found, the answer is the zero box at the object's
    // position.
    if (!m_proxy) return bounds;
    if (m_proxy->dirty) m_physics->State().SyncDirty();
    if (!m_proxy || !m_proxy->built || !m_proxy->shape) return bounds;
    btTransform pose;
    if (m_proxy->object) {
        pose = m_proxy->object->getWorldTransform();
    } else if (m_proxy->body && m_proxy->body->direct) {
        pose = m_proxy->body->body->getWorldTransform();
    } else if (m_proxy->body && m_proxy->childIndex >= 0) {
        // A compound child's pose is relative to its body, so the world pose is body times child:
        // a body at x = 10 with an unrotated child at x = 2, itself unrotated, gives x = 12.
        pose = m_proxy->body->body->getWorldTransform() * m_proxy->body->compound->getChildTransform(m_proxy->childIndex);
    } else {
        return bounds;
    }
    btVector3 lo, hi;
    m_proxy->shape->getAabb(pose, lo, hi);
    bounds.min = detail::ToVec3(lo);
    bounds.max = detail::ToVec3(hi);
    return bounds;
}

}  // namespace engine
