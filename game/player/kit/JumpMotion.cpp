/*
 * Each Tick turns the holder's movement into target values for a location spring and a rotation
 * spring. The two getters then step those springs, using the spring settings of the curves Tick
 * last chose, so Tick has to run before them for a fresh result.
 */
#include "game/player/kit/JumpMotion.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/player/kit/AnimationCurveUtilities.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/MovementBehaviour.h"

#include <algorithm>

namespace Tessaly::Brackwell {

void JumpMotion::Tick() {
    const FeelPreset* preset = feelManager ? feelManager->Preset() : nullptr;
    const Feel* feel = preset ? preset->GetFeel(motionType) : nullptr;
    if (!feel || !movementBehaviour) {
        Log::ReferenceError(this);
        return;
    }
    const FeelState& state = feel->GetState(characterAnimator.Get());
    // On the ground both targets return to zero. The last played curves are kept, so the springs
    // settle with the settings they had in the air.
    if (movementBehaviour->IsGrounded()) {
        locationSpring.UpdateEndValue(engine::Vec3(0.0f));
        rotationSpring.UpdateEndValue(engine::Vec3(0.0f));
        return;
    }
    const float t = static_cast<float>(GetWorld().GetTime().TimeSinceStart()) - movementBehaviour->GetLastJumpTime();
    const Tessaly::ACurves* curves = &state.fallingCurves;
    float time = t;
    if (movementBehaviour->IsJumping()) {
        // The jump plays until its last key; the fall takes over from there.
        const float jumpEnd = std::max(AnimationCurveUtilities::LastKeyTime(state.jumpingCurves.locationCurves),
                                       AnimationCurveUtilities::LastKeyTime(state.jumpingCurves.rotationCurves));
        // With a last jump key at 0.4 s, 0.3 s after take-off plays the jumping curves at 0.3, and
        // 0.5 s plays the falling curves at 0.1. The later of the location and rotation ends
        // counts, so neither is cut short.
        if (jumpEnd <= t) {
            time = t - jumpEnd;
        } else {
            curves = &state.jumpingCurves;
        }
    }
    playedCurves = curves;
    playedTime = time;
    locationSpring.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(curves->locationCurves, time));
    rotationSpring.UpdateEndValue(AnimationCurveUtilities::EvaluateCurves(curves->rotationCurves, time));
}

engine::Vec3 JumpMotion::GetLocation() { return Step(locationSpring, playedCurves ? &playedCurves->locationSpring : nullptr); }

engine::Vec3 JumpMotion::GetEulerAngles() {
    return Step(rotationSpring, playedCurves ? &playedCurves->rotationSpring : nullptr);
}

}  // namespace Tessaly::Brackwell
