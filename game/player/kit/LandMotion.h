#pragma once
// The holder's landing: the state's landing curves, restarted on the first grounded frame after air.
#include "game/player/kit/FeelMotions.h"

namespace Tessaly {
struct ACurves;
}

namespace Tessaly::Brackwell {

class LandMotion final : public MovementFeelMotion {
    DORVANE_OBJECT(LandMotion, MovementFeelMotion)

public:
    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;

    float LandingTime() const { return landingTime; }

private:
    const Tessaly::ACurves* playedCurves = nullptr;
    float landingTime = 0.0f;
};

}  // namespace Tessaly::Brackwell
