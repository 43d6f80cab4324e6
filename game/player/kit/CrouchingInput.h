#pragma once
// The crouch action onto the movement: a press toggles crouching; with holdToCrouch the movement follows
// a held crouch input instead, once such an input is bound.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "engine/core/RefCodec.h"
#include "engine/input/InputAction.h"

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class MovementBehaviour;

class CrouchingInput final : public engine::Component {
    DORVANE_OBJECT(CrouchingInput, engine::Component)

public:
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<MovementBehaviour> movementBehaviour;
    bool holdToCrouch = false;

    static void Reflect(engine::TypeBuilder<CrouchingInput>& t);

    void Update() override;
    // The crouch action (the player's input listener calls it when performed).
    void Crouch();
    // The held crouch input: down while started or performed, up when canceled.
    void Hold(const engine::InputActionContext& context);

    bool IsHolding() const { return holding; }
    bool HasHoldInput() const { return hasHoldInput; }

private:
    bool holding = false;
    // Without a hold input, hold-to-crouch would ask to stand up every frame and fight the cover's crouch.
    bool hasHoldInput = false;
};

}  // namespace Tessaly::Brackwell
