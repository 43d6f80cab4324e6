/*
 * Selects which feel record applies: GetFeel picks the camera's or the item's feel from a preset,
 * and GetState picks the state within it from the animator's bools.
 */
#include "game/player/kit/Feel.h"

#include "engine/anim/Animator.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/Log.h"

namespace Tessaly::Brackwell {

// Returns a reference into this Feel, so it must not outlive the preset that holds it. Without an
// animator, or with none of the three bools set, the result is standing.
const FeelState& Feel::GetState(const engine::Animator* animator) const {
    if (!animator) return standing;
    if (animator->GetBool(AHashes::Running)) return running;
    if (animator->GetBool(AHashes::Aim)) return aiming;
    if (animator->GetBool(AHashes::Crouching)) return crouching;
    return standing;
}

const Feel* FeelPreset::GetFeel(MotionType motionType) const {
    switch (motionType) {
        case MotionType::Camera:
            return &cameraFeel;
        case MotionType::Item:
            return &itemFeel;
    }
    Log::kill("FeelPreset: unknown motion type");
    return nullptr;
}

}  // namespace Tessaly::Brackwell
