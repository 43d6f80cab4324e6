#pragma once
// The collision twin of TriggerEventLauncher: re-publishes the collisions of the collider beside it, with
// the same optional exit detection. Contacts are told apart by the other collider; a synthesised exit
// passes the record of the contact's last stay, without contact points (as the engine's exits do).
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "framework/ContactTracker.h"

namespace KorvaKit::Utilities {

class CollisionEventLauncher : public engine::Component {
    DORVANE_OBJECT(CollisionEventLauncher, engine::Component)

public:
    // (trigger: this launcher's object, other: the collision record)
    using CollisionDelegate = engine::Event<CollisionEventLauncher, engine::SceneObject&, const engine::Collision&>;

    CollisionDelegate OnCollisionEnterEvent;
    CollisionDelegate OnCollisionExitEvent;
    CollisionDelegate OnCollisionStayEvent;
    bool m_UseAdvanceCheckForExit = false;

    static void Reflect(engine::TypeBuilder<CollisionEventLauncher>& t) {
        t.Field("m_UseAdvanceCheckForExit", &CollisionEventLauncher::m_UseAdvanceCheckForExit);
    }

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& other) override;
    void OnCollisionStay(const engine::Collision& other) override;
    void OnCollisionExit(const engine::Collision& other) override;

    std::size_t InTouchCount() const { return contacts.InTouchCount(); }
    std::size_t InTouchPreviousCount() const { return contacts.PreviousCount(); }

private:
    struct Saved {
        engine::Collision record;
        engine::LifeWatch thisCollider;
    };
    void Track(const engine::Collision& other);
    engine::Routine CheckExits();

    ContactTracker<Saved> contacts;
};

}  // namespace KorvaKit::Utilities
