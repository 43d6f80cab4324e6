/*
 * Chooses the resting pose of the held item and feeds it to two springs. Tick works out the target
 * location and rotation from the animator's state, the equipped item and its scope, and remembers
 * the matching feel state. GetLocation and GetEulerAngles then advance the springs with that
 * state's settings, so Tick should run before them in a frame.
 */
#include "game/player/kit/OffsetMotion.h"

#include "engine/anim/Animator.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/MotionSources.h"

namespace Tessaly::Brackwell {

void OffsetMotion::Tick() {
    if (!feelManager || !characterBehaviour || !inventoryBehaviour || !characterAnimator) {
        Log::ReferenceError(this);
        return;
    }
    const FeelPreset* preset = feelManager->Preset();
    const Feel* feel = preset ? preset->GetFeel(motionType) : nullptr;
    ItemAnimationDataBehaviour* data = EquippedItemAnimationData(inventoryBehaviour.Get());
    ScopeBehaviour* scope = EquippedScope(inventoryBehaviour.Get());
    const ItemOffsets* offsets = data ? data->GetItemOffsets() : nullptr;
    // Returning here leaves the earlier spring targets and feelState in place, so the pose holds
    // while an item, scope or feel is unavailable. The scope is required in every state, not just
    // when aiming.
    if (!feel || !scope || !offsets) return;

    engine::Vec3 baseLocation, baseRotation;
    const engine::Animator& animator = *characterAnimator;
    // The order of the tests sets the priority: running beats aiming, aiming beats crouching, and
    // standing is what remains. A character that aims while crouched gets the aiming offsets.
    if (animator.GetBool(AHashes::Running)) {
        baseLocation = offsets->runningLocation;
        baseRotation = offsets->runningRotation;
        feelState = &feel->running;
    } else if (animator.GetBool(AHashes::Aim)) {
        baseLocation = offsets->aimingLocation + scope->GetOffsetAimingLocation();
        baseRotation = offsets->aimingRotation + scope->GetOffsetAimingRotation();
        feelState = &feel->aiming;
    } else if (animator.GetBool(AHashes::Crouching)) {
        baseLocation = offsets->crouchingLocation;
        baseRotation = offsets->crouchingRotation;
        feelState = &feel->crouching;
    } else {
        baseLocation = offsets->standingLocation;
        baseRotation = offsets->standingRotation;
        feelState = &feel->standing;
    }
    // Scales the action offset before it is added. With a base of 0.10, a feel offset of 0.02, an
    // action offset of 0.04 and an alpha of 0.5, the target is 0.10 + 0.02 + 0.02 = 0.14.
    const float action = animator.GetFloat(AHashes::AlphaActionOffset);
    locationSpring.UpdateEndValue(feelState->offset.offsetLocation + baseLocation + action * offsets->actionLocation);
    rotationSpring.UpdateEndValue(baseRotation + action * offsets->actionRotation + feelState->offset.offsetRotation);
}

engine::Vec3 OffsetMotion::GetLocation() {
    // Until a Tick has picked a state, feelState is null and Step gets no settings.
    return Step(locationSpring, feelState ? &feelState->offset.springSettingsLocation : nullptr);
}

engine::Vec3 OffsetMotion::GetEulerAngles() {
    return Step(rotationSpring, feelState ? &feelState->offset.springSettingsRotation : nullptr);
}

}  // namespace Tessaly::Brackwell
