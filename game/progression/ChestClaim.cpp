/*
 * Grants the items in one pass, then starts the effects in a second pass, at once or through a
 * delayed call.
 */
#include "game/progression/ChestClaim.h"

#include "engine/tween/Tweens.h"

namespace Dorvane::Reward {

void ChestClaim::Claim(const std::vector<std::shared_ptr<IRewardableItem>>& items, const std::vector<engine::Ref<UI::RewardCardBase>>& cards,
                       float secondsBetweenEffects) {
    for (const auto& item : items)
        if (item) item->GrantReward();
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::shared_ptr<IRewardableItem> item = items[i];
        engine::Ref<UI::RewardCardBase> card = i < cards.size() ? cards[i] : engine::Ref<UI::RewardCardBase>();
        if (!item || !card) continue;
        // The delay follows the list index, so skipped items keep their slot: at 0.5 s, item 2
        // plays at 1.0 s even when item 1 is null.
        const float delay = secondsBetweenEffects * static_cast<float>(i);
        if (delay <= 0.0f) {
            item->RewardGrantEffect(card.Get());
            continue;
        }
        engine::Tweens::DelayedCall(delay, [item, card] {
            if (card) item->RewardGrantEffect(card.Get());
        }, true).SetLink(card->Life());
    }
}

}  // namespace Dorvane::Reward
