#pragma once
// The lean input into the arms' animator, clamped to plus or minus m_LeanClamp. The player's cover
// writes the lean directly.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "engine/core/RefCodec.h"
#include "engine/anim/Animator.h"
#include "engine/input/InputAction.h"

namespace engine {
class Animator;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;

class LeaningInput final : public engine::Component {
    DORVANE_OBJECT(LeaningInput, engine::Component)

public:
    engine::Ref<CharacterBehaviour> characterBehaviour;
    float m_LeanClamp = 0.5f;
    engine::Ref<engine::Animator> characterAnimator;
    float leaningInput = 0.0f;

    static void Reflect(engine::TypeBuilder<LeaningInput>& t);

    void Update() override;
    // The lean action: its value while the cursor is locked, else no lean.
    void Lean(const engine::InputActionContext& context);
    void SetLeanValue(float value) { leaningInput = value; }
    bool IsLeaning() const { return isLeaning; }

private:
    bool isLeaning = false;
};

}  // namespace Tessaly::Brackwell
