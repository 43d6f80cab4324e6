#pragma once
// One forced move off a destroyed cover or standing place. It waits for the running burst to end, or
// for a moment at which the cover behaviour may be switched off, then switches it off for 0.5 s and
// starts it again, which picks another place. The cover behaviour owns it until it is done.
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace Dorvane::Characters::Behaviours::NPC {

class CoverBehaviour;
class RangeAttackBehaviour;

class ForceChangeCover {
public:
    ForceChangeCover(CoverBehaviour& coverBehaviour, RangeAttackBehaviour* rangeAttackBehaviour);

    void ForceChangeCurrentCoverPlace();
    void ForceChangeCurrentStandingPlace();
    // The switch: off now, on again 0.5 s later.
    void ForceChangeCurrentCover();
    void OnReadyToDisableCover();
    void OnGunFireCompleted();

    bool Finished() const { return finished; }

private:
    engine::Ref<CoverBehaviour> _coverBehaviour;
    engine::Ref<RangeAttackBehaviour> _rangeAttackBehaviour;
    engine::Subscription waiting;
    bool finished = false;
};

}  // namespace Dorvane::Characters::Behaviours::NPC
