/*
 * Turns trigger contacts into a stop, interact and resume cycle for the player. A tagged collider
 * is stored with its parent zone, InteractionStart interrupts movement and hands the zone a
 * callback, and that callback ends in InteractionComplete, which resumes movement. The collider
 * and zone references are set and cleared together, so they describe one contact at a time.
 */
#include "game/flow/setpieces/PlayerInteractionController.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "game/flow/setpieces/InteractionZones.h"
#include "game/player/PlayerAssaultController.h"

namespace Dorvane::Characters::Behaviours::Player {

void PlayerInteractionController::Reflect(engine::TypeBuilder<PlayerInteractionController>& t) {
    t.Field("m_KeepLooking", &PlayerInteractionController::m_KeepLooking);
}

void PlayerInteractionController::Awake() {
    _playerMovementInterrupter = std::make_shared<PlayerMovementInterrupter>(GetObject());
}

void PlayerInteractionController::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag(Interactions::InteractionZone::kTriggerTag)) return;
    EnterTrigger(other);
}

void PlayerInteractionController::EnterTrigger(engine::Collider& trigger) {
    auto* zone = trigger.GetObject().GetComponentInParent<Interactions::InteractionZone>();
    if (!zone) {
        engine::log::Warning("{}: an \"InteractionTrigger\" collider without an interaction zone among its parents",
                          trigger.GetObject().Path());
        return;
    }
    // Both must be set before InteractionStart, which takes its zone from _interactionZone and
    // returns uncounted when that is null.
    _currentInteractionTrigger.Reset(&trigger);
    _interactionZone.Reset(zone);
    InteractionStart();
}

void PlayerInteractionController::OnTriggerExit(engine::Collider& other) {
    // Entering B while still inside A stores B, so the later exit from A must not clear B's zone.
    if (_currentInteractionTrigger.Get() != &other) return;
    _currentInteractionTrigger.Reset();
    _interactionZone.Reset();
}

void PlayerInteractionController::InteractionStart() {
    auto* zone = _interactionZone.Get();
    if (!zone) return;
    ++startedCount;
    if (_playerMovementInterrupter)
        _playerMovementInterrupter->Interrupt(false, zone->StandingPosition(), zone->LookAt(), m_KeepLooking, nullptr);
    // The completion may outlive this component (the zone's task goes on after the player leaves).
    engine::Ref<PlayerInteractionController> self(this);
    zone->Interact([self] {
        if (auto* controller = self.Get()) controller->InteractionComplete();
    });
}

void PlayerInteractionController::InteractionComplete() {
    ++completedCount;
    // True with null targets resumes the run; the start passes false with the zone's position and
    // look target.
    if (_playerMovementInterrupter) _playerMovementInterrupter->Interrupt(true, nullptr, nullptr, false, nullptr);
    _currentInteractionTrigger.Reset();
    _interactionZone.Reset();
}

}  // namespace Dorvane::Characters::Behaviours::Player
