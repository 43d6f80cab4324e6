#pragma once
// The view motions that read the feel preset, by what drives them: the character's state and inventory
// (offset, sway), or the movement's jumps and landings (jump, land).
#include "engine/anim/Animator.h"
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Motion.h"
#include "game/player/kit/MovementBehaviour.h"

namespace Tessaly::Brackwell {

class CharacterFeelMotion : public Motion {
    DORVANE_OBJECT(CharacterFeelMotion, Motion)

public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<engine::Animator> characterAnimator;

    static void Reflect(engine::TypeBuilder<CharacterFeelMotion>& t);

protected:
    const FeelState* feelState = nullptr;
};

class MovementFeelMotion : public Motion {
    DORVANE_OBJECT(MovementFeelMotion, Motion)

public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<MovementBehaviour> movementBehaviour;
    engine::Ref<engine::Animator> characterAnimator;

    static void Reflect(engine::TypeBuilder<MovementFeelMotion>& t);
};

}  // namespace Tessaly::Brackwell
