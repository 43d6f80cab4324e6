#pragma once
// The holder's resting offset for the character's state (running, aiming with the scope's offset,
// crouching, standing), plus the animator's action offset.
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Motion.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/LowerWeapon.h"
#include "engine/anim/Animator.h"

namespace engine {
class Animator;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class FeelManager;
class InventoryBehaviour;
struct FeelState;

class OffsetMotion final : public Motion {
    DORVANE_OBJECT(OffsetMotion, Motion)

public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<engine::Animator> characterAnimator;

    static void Reflect(engine::TypeBuilder<OffsetMotion>& t);

    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;

private:
    const FeelState* feelState = nullptr;
};

}  // namespace Tessaly::Brackwell
