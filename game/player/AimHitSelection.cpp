/*
 * Holds one unowned pointer to the active selector, shared by all callers and nulled by a
 * registered static reset.
 */
#include "game/player/AimHitSelection.h"

#include "engine/base/StaticReset.h"

namespace Dorvane {

namespace {
IAimHitSelector* current = nullptr;
const engine::StaticResetRegistration kReset{"Dorvane.IAimHitSelector.Current", [] { current = nullptr; }};
}  // namespace

IAimHitSelector* IAimHitSelector::Current() { return current; }
void IAimHitSelector::SetCurrent(IAimHitSelector* selector) { current = selector; }

}  // namespace Dorvane
