#pragma once
// The holder's landing: the state's landing curves, restarted on the first grounded frame after air.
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

class FeelManager;
class MovementBehaviour;

class LandMotion final : public Motion {
    DORVANE_OBJECT(LandMotion, Motion)

public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<MovementBehaviour> movementBehaviour;
    engine::Ref<engine::Animator> characterAnimator;

    static void Reflect(engine::TypeBuilder<LandMotion>& t);

    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;

    float LandingTime() const { return landingTime; }

private:
    const Tessaly::ACurves* playedCurves = nullptr;
    float landingTime = 0.0f;
};

}  // namespace Tessaly::Brackwell
