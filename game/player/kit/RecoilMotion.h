#pragma once
// The holder's recoil: the weapon's recoil curves for the holder, read at the character's recoil
// build-up (aiming and standing curves apart).
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Motion.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/LowerWeapon.h"
#include "engine/anim/Animator.h"

namespace Tessaly {
struct ACurves;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class InventoryBehaviour;

class RecoilMotion final : public Motion {
    DORVANE_OBJECT(RecoilMotion, Motion)

public:
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    // The character's RecoilHelper (any component that reports the recoil factor).
    engine::Ref<engine::Component> recoilHelper;

    static void Reflect(engine::TypeBuilder<RecoilMotion>& t);

    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;

private:
    const Tessaly::ACurves* recoilCurves = nullptr;
};

}  // namespace Tessaly::Brackwell
