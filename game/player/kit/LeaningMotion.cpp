/*
 * Turns the animator's lean value into spring targets through the equipped item's curves. Tick
 * picks the curve set for this motion's holder and the aiming state, samples it and sets the
 * targets; the two getters then step the springs with the settings of that same set. Tick
 * therefore has to run before the getters in a frame, which is the order MotionApplier keeps.
 */
#include "game/player/kit/LeaningMotion.h"

#include "engine/anim/Animator.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/AnimationCurveUtilities.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/MotionSources.h"

namespace Tessaly::Brackwell {

void LeaningMotion::Reflect(engine::TypeBuilder<LeaningMotion>& t) {
    t.Field("inventoryBehaviour", &LeaningMotion::inventoryBehaviour)
        .Field("characterBehaviour", &LeaningMotion::characterBehaviour)
        .Field("characterAnimator", &LeaningMotion::characterAnimator);
}

void LeaningMotion::Tick() {
    if (!inventoryBehaviour || !characterBehaviour || !characterAnimator) {
        Log::ReferenceError(this);
        return;
    }
    ItemAnimationDataBehaviour* data = EquippedItemAnimationData(inventoryBehaviour.Get());
    const LeaningData* leaning = data ? data->GetLeaningData() : nullptr;
    if (!leaning) return;
    leaningCurves = leaning->GetCurves(motionType, characterBehaviour->IsAiming());
    // With no curves for this state the targets return to rest, and the getters, given null
    // settings, return zero without stepping the springs.
    if (!leaningCurves) {
        locationSpring.UpdateEndValue(engine::Vec3(0.0f));
        rotationSpring.UpdateEndValue(engine::Vec3(0.0f));
        return;
    }
    // The lean value serves as the curves' time, so its sign picks the side: a full left and right
    // lean at a clamp of 0.5 sample at -0.5 and 0.5.
    const float t = characterAnimator->GetFloat(AHashes::LeaningInput);
    locationSpring.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(leaningCurves->locationCurves, t) * leaningCurves->locationMultiplier);
    rotationSpring.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(leaningCurves->rotationCurves, t) * leaningCurves->rotationMultiplier);
}

engine::Vec3 LeaningMotion::GetLocation() { return Step(locationSpring, leaningCurves ? &leaningCurves->locationSpring : nullptr); }

engine::Vec3 LeaningMotion::GetEulerAngles() {
    return Step(rotationSpring, leaningCurves ? &leaningCurves->rotationSpring : nullptr);
}

}  // namespace Tessaly::Brackwell
