/*
 * Resolves the motion's applier on Awake and subscribes to it for ticking.
 */
#include "game/player/kit/Motion.h"

namespace Tessaly::Brackwell {

void Motion::Awake() {
    if (!motionApplier) motionApplier = GetComponent<MotionApplier>();
    if (motionApplier) motionApplier->Subscribe(this);
}

}  // namespace Tessaly::Brackwell
