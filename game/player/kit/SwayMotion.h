#pragma once
// The holder swaying against the look and move input, by the state's sway curves, scaled by the
// equipped scope's sway multiplier.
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

class SwayMotion final : public Motion {
    DORVANE_OBJECT(SwayMotion, Motion)

public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<engine::Animator> characterAnimator;

    static void Reflect(engine::TypeBuilder<SwayMotion>& t);

    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;

private:
    const FeelState* feelState = nullptr;
};

}  // namespace Tessaly::Brackwell
