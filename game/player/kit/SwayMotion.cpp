/*
 * Sets the end values of two springs from the look and move input, and steps the springs when
 * location and rotation are asked for. Tick limits both inputs, asks the feel for the state that
 * goes with the animator, and adds up the curve samples. The state is kept in feelState, where the
 * getters find their spring settings; until a Tick has found one they pass null.
 */
#include "game/player/kit/SwayMotion.h"

#include "engine/anim/Animator.h"
#include "game/player/kit/AnimationCurveUtilities.h"
#include "game/player/kit/AttachmentBehaviours.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/Log.h"
#include "game/player/kit/MotionSources.h"

namespace Tessaly::Brackwell {

namespace {
// Shortens only vectors longer than 1, so (3, 4) becomes (0.6, 0.8) while (0.3, 0.4) stays. A zero
// vector skips normalize, which would divide by zero.
engine::Vec2 AtMostOne(engine::Vec2 v) { return glm::length(v) > 1.0f ? glm::normalize(v) : v; }
}  // namespace

void SwayMotion::Tick() {
    if (!feelManager || !characterBehaviour || !inventoryBehaviour || !characterAnimator) {
        Log::ReferenceError(this);
        return;
    }
    const engine::Vec2 look = AtMostOne(characterBehaviour->GetInputLook());
    const engine::Vec2 move = AtMostOne(characterBehaviour->GetInputMovement());
    const FeelPreset* preset = feelManager->Preset();
    const Feel* feel = preset ? preset->GetFeel(motionType) : nullptr;
    if (!feel) return;
    feelState = &feel->GetState(characterAnimator.Get());
    const ScopeBehaviour* scope = EquippedScope(inventoryBehaviour.Get());
    // With no scope equipped the sway keeps its full size.
    const float scopeFactor = scope ? scope->GetSwayMultiplier() : 1.0f;

    const SwayType& L = feelState->swayData.look;
    const SwayType& M = feelState->swayData.movement;
    using Curves = AnimationCurveUtilities;
    // Input x drives the horizontal curves and y the vertical ones. The four shares are summed, so
    // look and movement can strengthen or cancel one another.
    const engine::Vec3 location = Curves::EvaluateCurves(L.horizontal.locationCurves, look.x) * L.horizontal.locationMultiplier +
                                  Curves::EvaluateCurves(M.horizontal.locationCurves, move.x) * M.horizontal.locationMultiplier +
                                  Curves::EvaluateCurves(L.vertical.locationCurves, look.y) * L.vertical.locationMultiplier +
                                  Curves::EvaluateCurves(M.vertical.locationCurves, move.y) * M.vertical.locationMultiplier;
    const engine::Vec3 rotation = Curves::EvaluateCurves(L.horizontal.rotationCurves, look.x) * L.horizontal.rotationMultiplier +
                                  Curves::EvaluateCurves(M.horizontal.rotationCurves, move.x) * M.horizontal.rotationMultiplier +
                                  Curves::EvaluateCurves(L.vertical.rotationCurves, look.y) * L.vertical.rotationMultiplier +
                                  Curves::EvaluateCurves(M.vertical.rotationCurves, move.y) * M.vertical.rotationMultiplier;
    locationSpring.UpdateEndValue(location * scopeFactor);
    rotationSpring.UpdateEndValue(rotation * scopeFactor);
}

engine::Vec3 SwayMotion::GetLocation() { return Step(locationSpring, feelState ? &feelState->swayData.springSettings : nullptr); }

engine::Vec3 SwayMotion::GetEulerAngles() {
    return Step(rotationSpring, feelState ? &feelState->swayData.springSettings : nullptr);
}

}  // namespace Tessaly::Brackwell
