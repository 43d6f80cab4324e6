#pragma once
// Re-publishes the trigger contacts of the collider beside it, so other objects can react without
// carrying collider callbacks. Handlers get this launcher's object and the other collider.
//
// With m_UseAdvanceCheckForExit the engine's exit callbacks are not relayed; instead, after every physics
// step, each collider that was inside at the end of the previous step and got no stay callback in this
// one is reported as having left (a collider disabled inside counts). A collider destroyed while inside
// (alone or with its object) is reported at once, while it can still be passed to handlers.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "framework/ContactTracker.h"

namespace KorvaKit::Utilities {

class TriggerEventLauncher : public engine::Component {
    DORVANE_OBJECT(TriggerEventLauncher, engine::Component)

public:
    // (trigger: this launcher's object, other: the collider in contact)
    using TriggerDelegate = engine::Event<TriggerEventLauncher, engine::SceneObject&, engine::Collider&>;

    TriggerDelegate OnTriggerEnterEvent;
    TriggerDelegate OnTriggerExitEvent;
    TriggerDelegate OnTriggerStayEvent;
    bool m_UseAdvanceCheckForExit = false;

    static void Reflect(engine::TypeBuilder<TriggerEventLauncher>& t) {
        t.Field("m_UseAdvanceCheckForExit", &TriggerEventLauncher::m_UseAdvanceCheckForExit);
    }

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Colliders reported as staying in the current step, and inside at the end of the previous one.
    std::size_t InTouchCount() const { return contacts.InTouchCount(); }
    std::size_t InTouchPreviousCount() const { return contacts.PreviousCount(); }

private:
    engine::Routine CheckExits();

    ContactTracker<engine::Collider*> contacts;
};

}  // namespace KorvaKit::Utilities
