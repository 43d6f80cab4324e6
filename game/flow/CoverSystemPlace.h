#pragma once
// What a cover system needs of the enemy places under it; the enemy places (cover places, standing
// places) fill it. The flow never names the characters library, which stands above it.
#include "engine/core/Component.h"

namespace Dorvane::Environment {

class CoverSystemPlace : public engine::Component {
    DORVANE_OBJECT(CoverSystemPlace, engine::Component)

public:
    enum class Kind { Cover, Standing, Other };

    virtual Kind PlaceKind() const = 0;
    // Booked by an enemy.
    virtual bool IsPlaceInUse() const = 0;
    // The place is going away: the enemy that holds it (if any) is told to find another.
    virtual void MoveOccupantAway() = 0;
};

}  // namespace Dorvane::Environment
