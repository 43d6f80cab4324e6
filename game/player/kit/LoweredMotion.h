/*
 * Declares a motion that takes its on or off state from LowerWeapon and its offsets and spring
 * settings from the equipped item, keeping the latter between Tick and the getters.
 */
#pragma once
// The holder moving to the weapon's lowered offsets while the weapon is lowered.
#include "game/player/kit/CharacterBehaviour.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/Motion.h"
#include "game/player/kit/MovementBehaviour.h"
#include "game/player/kit/Feel.h"
#include "game/player/kit/LowerWeapon.h"
#include "engine/anim/Animator.h"

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class InventoryBehaviour;
class LowerData;
class LowerWeapon;

class LoweredMotion final : public Motion {
    DORVANE_OBJECT(LoweredMotion, Motion)

public:
    engine::Ref<LowerWeapon> lowerWeapon;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;

    static void Reflect(engine::TypeBuilder<LoweredMotion>& t);

    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;

private:
    // Refreshed by Tick when the equipped item has animation data, and null if that data holds no
    // lowered pose; the getters then return zero.
    engine::Ref<LowerData> lowerData;
};

}  // namespace Tessaly::Brackwell
