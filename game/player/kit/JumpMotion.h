#pragma once
// The holder's jump and fall: the state's jumping curves from take-off, then its falling curves, which
// begin where the jumping curves end.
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

class JumpMotion final : public Motion {
    DORVANE_OBJECT(JumpMotion, Motion)

public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<MovementBehaviour> movementBehaviour;
    engine::Ref<engine::Animator> characterAnimator;

    static void Reflect(engine::TypeBuilder<JumpMotion>& t);

    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;

    const Tessaly::ACurves* PlayedCurves() const { return playedCurves; }
    float PlayedTime() const { return playedTime; }

private:
    const Tessaly::ACurves* playedCurves = nullptr;
    float playedTime = 0.0f;
};

}  // namespace Tessaly::Brackwell
