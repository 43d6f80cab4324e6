#include "framework/CollisionEventLauncher.h"

namespace KorvaKit::Utilities {

void CollisionEventLauncher::OnEnable() {
    if (m_UseAdvanceCheckForExit) StartRoutine(CheckExits());
}

void CollisionEventLauncher::FixedUpdate() {
    if (m_UseAdvanceCheckForExit) contacts.BeginStep();
}

// Copied before the handlers run: a handler may end the contact and recycle the engine's record.
void CollisionEventLauncher::Track(const engine::Collision& other) {
    if (!m_UseAdvanceCheckForExit || !other.collider) return;
    Saved saved{other, other.thisCollider ? other.thisCollider->Life() : engine::LifeWatch()};
    saved.record.contacts.clear();
    contacts.Stay(other.collider->Life(), std::move(saved));
}

// The step's enter counts as being inside too (see TriggerEventLauncher).
void CollisionEventLauncher::OnCollisionEnter(const engine::Collision& other) {
    Track(other);
    OnCollisionEnterEvent.Raise(GetObject(), other);
}

void CollisionEventLauncher::OnCollisionStay(const engine::Collision& other) {
    Track(other);
    OnCollisionStayEvent.Raise(GetObject(), other);
}

void CollisionEventLauncher::OnCollisionExit(const engine::Collision& other) {
    if (!m_UseAdvanceCheckForExit) {
        OnCollisionExitEvent.Raise(GetObject(), other);
        return;
    }
    const bool going = other.collider && (other.collider->IsBeingDestroyed() || other.collider->GetObject().DestroyRequested());
    if (going && contacts.Forget(other.collider->Life())) OnCollisionExitEvent.Raise(GetObject(), other);
}

engine::Routine CollisionEventLauncher::CheckExits() {
    while (true) {
        co_await engine::NextPhysicsStep();
        contacts.EndStep([this](const Saved& last) {
            // Only the other collider is known to be alive here; refresh what may have changed since.
            engine::Collision record = last.record;
            record.rigidbody = record.collider->AttachedRigidbody();
            if (!last.thisCollider.Alive()) record.thisCollider = nullptr;
            OnCollisionExitEvent.Raise(GetObject(), record);
        });
    }
}

}  // namespace KorvaKit::Utilities
