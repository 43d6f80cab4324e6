/*
 * Holds one non-owning pointer to the current armory tutorial; whoever sets it must set null
 * before that tutorial is destroyed.
 */
#include "game/ui/ArmoryLinks.h"

#include "engine/base/StaticReset.h"

namespace Dorvane::Reward {

namespace {
IArmoryTutorial* current = nullptr;
const engine::StaticResetRegistration kReset{"Dorvane.IArmoryTutorial", [] { current = nullptr; }};
}  // namespace

IArmoryTutorial* IArmoryTutorial::Current() { return current; }

void IArmoryTutorial::SetCurrent(IArmoryTutorial* tutorial) { current = tutorial; }

}  // namespace Dorvane::Reward
