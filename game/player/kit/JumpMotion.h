#pragma once
// The holder's jump and fall: the state's jumping curves from take-off, then its falling curves, which
// begin where the jumping curves end.
#include "game/player/kit/FeelMotions.h"

namespace Tessaly {
struct ACurves;
}

namespace Tessaly::Brackwell {

class JumpMotion final : public MovementFeelMotion {
    DORVANE_OBJECT(JumpMotion, MovementFeelMotion)

public:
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
