/*
 * Turns the animation event named OnEjectCasing into an EjectCasing call on the weapon found in
 * Awake; other event names and a missing weapon are ignored.
 */
#include "game/player/kit/WeaponAnimationEventHandler.h"

#include "engine/core/SceneObject.h"
#include "game/player/kit/WeaponBehaviour.h"

namespace Tessaly::Brackwell {

void WeaponAnimationEventHandler::Awake() { weapon = GetObject().GetComponent<WeaponBehaviour>(); }

void WeaponAnimationEventHandler::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "OnEjectCasing") OnEjectCasing();
}

void WeaponAnimationEventHandler::OnEjectCasing() {
    if (weapon) weapon->EjectCasing();
}

}  // namespace Tessaly::Brackwell
