/*
 * Searches upward from one body part, so an enemy paused between two runs still counts as leaving.
 */
#include "game/characters/FleeState.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Dorvane::Characters {

bool IsFleeingOrLeaving(const engine::Component& bodyPart) {
    const IFleeState* flee = bodyPart.GetObject().GetComponentInParent<IFleeState>(true);
    return flee && (flee->IsFleeing() || !flee->IsAtLastRoom());
}

}  // namespace Dorvane::Characters
