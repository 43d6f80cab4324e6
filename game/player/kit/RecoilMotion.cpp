/*
 * Turns the recoil factor into end values for a location spring and a rotation spring. Tick picks
 * the aiming or standing curves of the equipped item, samples them at the factor and scales the
 * result. GetLocation and GetEulerAngles then step the springs with the settings of the curves
 * Tick last chose, or pass null settings while no Tick has found recoil data.
 */
#include "game/player/kit/RecoilMotion.h"

#include "game/player/kit/AnimationCurveUtilities.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/ItemAnimationData.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/MotionSources.h"
#include "game/player/kit/RecoilFactorSource.h"

namespace Tessaly::Brackwell {

void RecoilMotion::Reflect(engine::TypeBuilder<RecoilMotion>& t) {
    t.Field("inventoryBehaviour", &RecoilMotion::inventoryBehaviour)
        .Field("characterBehaviour", &RecoilMotion::characterBehaviour)
        .Field("recoilHelper", &RecoilMotion::recoilHelper);
}

void RecoilMotion::Tick() {
    if (!inventoryBehaviour || !characterBehaviour) {
        Log::ReferenceError(this);
        return;
    }
    ItemAnimationDataBehaviour* data = EquippedItemAnimationData(inventoryBehaviour.Get());
    const RecoilData* recoil = data ? data->GetRecoilData(motionType) : nullptr;
    if (!recoil) return;
    const bool aiming = characterBehaviour->IsAiming();
    recoilCurves = aiming ? &recoil->aimingState : &recoil->standingState;
    const float factor = aiming ? recoil->aimingStateMultiplier : recoil->standingStateMultiplier;
    // The reference is typed as a plain Component, so the interface is found by a cast; when it is
    // unset or of another kind, the curves are read at 0.
    const auto* source = dynamic_cast<const IRecoilFactorSource*>(recoilHelper.Get());
    const float t = source ? source->GetCurrentRecoilFactor() : 0.0f;
    locationSpring.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(recoilCurves->locationCurves, t) * factor *
                                  recoilCurves->locationMultiplier);
    rotationSpring.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(recoilCurves->rotationCurves, t) * factor *
                                  recoilCurves->rotationMultiplier);
}

engine::Vec3 RecoilMotion::GetLocation() { return Step(locationSpring, recoilCurves ? &recoilCurves->locationSpring : nullptr); }

engine::Vec3 RecoilMotion::GetEulerAngles() {
    return Step(rotationSpring, recoilCurves ? &recoilCurves->rotationSpring : nullptr);
}

}  // namespace Tessaly::Brackwell
