/*
 * Keeps one lean value, written by the input callback or by SetLeanValue, and each Update clamps
 * it and copies it to the animator with a flag saying whether there is any lean.
 */
#include "game/player/kit/LeaningInput.h"

#include "engine/anim/Animator.h"
#include "game/player/kit/AHashes.h"
#include "game/player/kit/CharacterBehaviour.h"

#include <algorithm>

namespace Tessaly::Brackwell {

void LeaningInput::Reflect(engine::TypeBuilder<LeaningInput>& t) {
    t.Field("characterBehaviour", &LeaningInput::characterBehaviour)
        .Field("m_LeanClamp", &LeaningInput::m_LeanClamp)
        .Field("characterAnimator", &LeaningInput::characterAnimator)
        .Field("leaningInput", &LeaningInput::leaningInput);
}

void LeaningInput::Update() {
    isLeaning = leaningInput != 0.0f;
    // With the default clamp of 0.5 an input of 1 becomes 0.5. The clamp must not be negative,
    // since std::clamp needs its low bound at or below its high one.
    leaningInput = std::clamp(leaningInput, -m_LeanClamp, m_LeanClamp);
    if (!characterAnimator) return;
    characterAnimator->SetFloat(AHashes::LeaningInput, leaningInput);
    characterAnimator->SetBool(AHashes::Leaning, isLeaning);
}

void LeaningInput::Lean(const engine::InputActionContext& context) {
    leaningInput = characterBehaviour && characterBehaviour->IsCursorLocked() ? context.ReadValue<float>() : 0.0f;
}

}  // namespace Tessaly::Brackwell
