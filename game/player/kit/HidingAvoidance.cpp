/*
 * Awake searches this object and then its parents for an IPlayerTarget, and Update copies that
 * target's cover state into isHiding each frame.
 */
#include "game/player/kit/HidingAvoidance.h"

#include "engine/core/SceneObject.h"
#include "game/characters/PlayerTarget.h"

namespace Tessaly::Brackwell {

void HidingAvoidance::Awake() {
    for (engine::SceneObject* object = &GetObject(); object && !_playerCoverBehaviour; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* cover = dynamic_cast<Dorvane::Characters::IPlayerTarget*>(component.get())) {
                _playerCoverBehaviour = cover;
                coverComponent = component.get();
                // Leaves only the component loop; the outer loop then ends because
                // _playerCoverBehaviour is set.
                break;
            }
}

void HidingAvoidance::Update() {
    // The interface pointer cannot tell when its component is destroyed, so the checked reference
    // is tested first.
    isHiding = coverComponent && _playerCoverBehaviour && _playerCoverBehaviour->IsInCover();
}

}  // namespace Tessaly::Brackwell
