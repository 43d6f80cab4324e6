#include "framework/TriggerEventLauncher.h"

namespace KorvaKit::Utilities {

void TriggerEventLauncher::OnEnable() {
    if (m_UseAdvanceCheckForExit) StartRoutine(CheckExits());
}

void TriggerEventLauncher::FixedUpdate() {
    if (m_UseAdvanceCheckForExit) contacts.BeginStep();
}

// The step's enter counts as being inside too, so a collider that is gone again before its first stay
// still gets its exit.
void TriggerEventLauncher::OnTriggerEnter(engine::Collider& other) {
    engine::LifeWatch life = other.Life();
    OnTriggerEnterEvent.Raise(GetObject(), other);
    if (m_UseAdvanceCheckForExit && life.Alive()) contacts.Stay(life, &other);
}

void TriggerEventLauncher::OnTriggerStay(engine::Collider& other) {
    engine::LifeWatch life = other.Life();
    OnTriggerStayEvent.Raise(GetObject(), other);
    if (m_UseAdvanceCheckForExit && life.Alive()) contacts.Stay(life, &other);
}

void TriggerEventLauncher::OnTriggerExit(engine::Collider& other) {
    if (!m_UseAdvanceCheckForExit) {
        OnTriggerExitEvent.Raise(GetObject(), other);
        return;
    }
    // The next comparison would find this collider freed (with its object, or alone); report it while it
    // still exists.
    const bool going = other.IsBeingDestroyed() || other.GetObject().DestroyRequested();
    if (going && contacts.Forget(other.Life())) OnTriggerExitEvent.Raise(GetObject(), other);
}

engine::Routine TriggerEventLauncher::CheckExits() {
    while (true) {
        co_await engine::NextPhysicsStep();
        contacts.EndStep([this](engine::Collider* other) { OnTriggerExitEvent.Raise(GetObject(), *other); });
    }
}

}  // namespace KorvaKit::Utilities
