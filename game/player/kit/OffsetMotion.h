#pragma once
// The holder's resting offset for the character's state (running, aiming with the scope's offset,
// crouching, standing), plus the animator's action offset.
#include "game/player/kit/FeelMotions.h"

namespace Tessaly::Brackwell {

class OffsetMotion final : public CharacterFeelMotion {
    DORVANE_OBJECT(OffsetMotion, CharacterFeelMotion)

public:
    void Tick() override;
    engine::Vec3 GetLocation() override;
    engine::Vec3 GetEulerAngles() override;
};

}  // namespace Tessaly::Brackwell
