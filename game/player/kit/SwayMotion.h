#pragma once
// The holder swaying against the look and move input, by the state's sway curves, scaled by the
// equipped scope's sway multiplier.
#include "game/player/kit/FeelMotions.h"

namespace Tessaly::Brackwell {

class SwayMotion final : public CharacterFeelMotion {
    DORVANE_OBJECT(SwayMotion, CharacterFeelMotion)

public:
    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;
};

}  // namespace Tessaly::Brackwell
