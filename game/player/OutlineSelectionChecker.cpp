/*
 * Rebuilds the selection from scratch on each check: the old selectable is dropped, then the
 * search climbs from the hit object through its parents, so the nearest object with a live
 * selectable wins.
 */
#include "game/player/OutlineSelectionChecker.h"

#include "engine/core/SceneObject.h"
#include "game/player/AimHitSelection.h"
#include "game/player/ISelectable.h"
#include "game/player/kit/MovementBehaviour.h"

namespace Dorvane {

void OutlineSelectionChecker::Awake() { _movementBehaviour = GetComponent<Tessaly::Brackwell::MovementBehaviour>(); }

void OutlineSelectionChecker::LateUpdate() {
    if (_movementBehaviour && glm::length(_movementBehaviour->GetVelocity()) > kStillSpeed) return;
    CheckForSelectable();
}

void OutlineSelectionChecker::CheckForSelectable() {
    // Selected() gives null once the owner is gone, so a dead selectable gets no OnDeselect call.
    if (ISelectable* current = Selected()) current->OnDeselect();
    // Cleared before the search, so aiming at nothing selectable leaves no selection.
    _selectable = nullptr;
    selectableOwner = nullptr;
    IAimHitSelector* selector = IAimHitSelector::Current();
    engine::SceneObject* hit = selector ? selector->HitObject() : nullptr;
    for (engine::SceneObject* object = hit; object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* selectable = dynamic_cast<ISelectable*>(component.get()); selectable && component->IsAlive()) {
                _selectable = selectable;
                selectableOwner = component.get();
                selectable->OnSelect();
                return;
            }
}

}  // namespace Dorvane
