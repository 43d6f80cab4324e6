/*
 * Declares a motion whose Tick chooses a set of leaning curves and whose getters read spring
 * settings from that choice, so the chosen pointer is the state that links them within a frame.
 */
#pragma once
// The holder leaning with the animator's lean input, by the weapon's leaning curves.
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

namespace Tessaly {
struct ACurves;
}

namespace Tessaly::Brackwell {

class CharacterBehaviour;
class InventoryBehaviour;

class LeaningMotion final : public Motion {
    DORVANE_OBJECT(LeaningMotion, Motion)

public:
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<engine::Animator> characterAnimator;

    static void Reflect(engine::TypeBuilder<LeaningMotion>& t);

    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;

private:
    // Not owned: it points into the leaning data of the equipped item. Null, as before the first
    // successful Tick, makes both getters return zero.
    const Tessaly::ACurves* leaningCurves = nullptr;
};

}  // namespace Tessaly::Brackwell
