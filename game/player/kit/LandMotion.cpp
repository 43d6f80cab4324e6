/*
 * Each Tick samples the landing curves at the time since the last touchdown and gives the results
 * to two springs as targets. The getters step those springs with the same curves' settings, so
 * Tick comes first.
 */
#include "game/player/kit/LandMotion.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/player/kit/AnimationCurveUtilities.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/MovementBehaviour.h"

namespace Tessaly::Brackwell {

void LandMotion::Tick() {
    const FeelPreset* preset = feelManager ? feelManager->Preset() : nullptr;
    const Feel* feel = preset ? preset->GetFeel(motionType) : nullptr;
    if (!feel || !movementBehaviour) {
        Log::ReferenceError(this);
        return;
    }
    const float now = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
    // Only the change from air to ground restarts the curves. After a landing at 12.0 s, a Tick at
    // 12.25 s samples them at 0.25, and leaving the ground does not reset that time.
    if (movementBehaviour->IsGrounded() && !movementBehaviour->WasGrounded()) landingTime = now;
    playedCurves = &feel->GetState(characterAnimator.Get()).landingCurves;
    locationSpring.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(playedCurves->locationCurves, now - landingTime));
    rotationSpring.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(playedCurves->rotationCurves, now - landingTime));
}

engine::Vec3 LandMotion::GetLocation() { return Step(locationSpring, playedCurves ? &playedCurves->locationSpring : nullptr); }

engine::Vec3 LandMotion::GetEulerAngles() {
    return Step(rotationSpring, playedCurves ? &playedCurves->rotationSpring : nullptr);
}

}  // namespace Tessaly::Brackwell
