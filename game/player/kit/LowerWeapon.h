#pragma once
// Whether the weapon is lowered: by the player's toggle or a wall in front (unless aiming, running,
// inspecting or holstered), and always while hiding in cover. Holding fire lifts it, except in cover.
// The character's Fire refuses while it is lowered.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/WeaponBehaviour.h"
#include "engine/core/RefCodec.h"
#include "engine/anim/Animator.h"
#include "game/player/kit/HidingAvoidance.h"
#include "game/player/kit/WallAvoidance.h"
#include "engine/input/InputAction.h"

namespace engine {
class Animator;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class HidingAvoidance;
class InventoryBehaviour;
class WallAvoidance;

class LowerWeapon final : public engine::Component {
    DORVANE_OBJECT(LowerWeapon, engine::Component)

public:
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<WallAvoidance> wallAvoidance;
    engine::Ref<HidingAvoidance> hidingAvoidance;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    bool stopWhileFiring = true;
    bool lowered = false;

    static void Reflect(engine::TypeBuilder<LowerWeapon>& t);

    bool IsLowered() const { return lowered; }
    // The lower toggle action.
    void Lower(const engine::InputActionContext& context);
    bool IsLoweredPressed() const { return loweredPressed; }

    void Update() override;

private:
    bool loweredPressed = false;
};

}  // namespace Tessaly::Brackwell
