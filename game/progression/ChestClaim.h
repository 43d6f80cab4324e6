#pragma once
// Claiming a chest: every item is granted first, so the saved state holds the whole chest before any card
// animates; then each item plays its effect on its card, one after the other on unscaled time. An effect
// whose card has gone is skipped; quitting during the effects loses nothing.
#include "engine/core/Ref.h"
#include "game/progression/RewardCardBase.h"
#include "game/progression/RewardItems.h"

#include <memory>
#include <vector>

namespace Dorvane::Reward {

struct ChestClaim {
    // cards[i] shows items[i]; missing cards only skip their effect.
    static void Claim(const std::vector<std::shared_ptr<IRewardableItem>>& items, const std::vector<engine::Ref<UI::RewardCardBase>>& cards,
                      float secondsBetweenEffects);
};

}  // namespace Dorvane::Reward
