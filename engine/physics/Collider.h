#pragma once
// Collider: the base of every shape the physics world knows. A collider belongs to the nearest
// Rigidbody on its object or above it; without one it is static and follows its transform when moved.
// A trigger reports overlaps (OnTrigger* hooks) and never pushes anything. Enabling, disabling,
// activating and destroying the component adds it to or takes it out of the simulation.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderProxy;
struct PhysicsState;
struct ShapeBuild;
}  // namespace detail

class Collider : public Component {
    DORVANE_OBJECT(Collider, Component)

public:
    Collider() = default;
    ~Collider() override;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    // Shape centre in the object's local space.
    const Vec3& Center() const { return m_Center; }
    void SetCenter(const Vec3& center);
    float Friction() const { return m_Friction; }
    void SetFriction(float friction);
    float Bounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or null for a static collider (or one not simulated now).
    Rigidbody* AttachedRigidbody() const;
    // World-space bounds as the simulation last saw them; a zero box at the object when not simulated.
    Bounds GetBounds() const;
    bool IsSimulated() const { return m_proxy != nullptr; }
    PhysicsWorld* GetPhysicsWorld() const { return m_physics; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    friend struct detail::PhysicsState;
    friend class PhysicsWorld;
    // Makes the Bullet shape for the current fields and the object's scale. Returns false (after
    // logging why) when the fields cannot make a shape.
    virtual bool BuildShape(detail::ShapeBuild& out) const = 0;
    virtual bool IsCharacterController() const { return false; }
    // Setters call this; the shape is rebuilt once before the next step or query.
    void MarkShapeDirty();
    detail::ColliderProxy* Proxy() const { return m_proxy; }

private:
    bool m_IsTrigger = false;
    Vec3 m_Center{0.0f};
    float m_Friction = 0.6f;
    float m_Bounciness = 0.0f;

    PhysicsWorld* m_physics = nullptr;
    detail::ColliderProxy* m_proxy = nullptr;
    std::uint32_t m_serial = 0;  // given by the physics world on first registration; orders contacts
    bool m_warnedNoWorld = false;
};

}  // namespace engine
