#pragma once
// The kinds of reward a chest line may give.
#include <cstdint>

namespace Dorvane::Reward {

enum class RewardType : std::int32_t { None = 0, Money = 1, Star = 2, Skin = 3, PremiumSkin = 4, Card = 5, Weapon = 6 };

void RegisterRewardEnums();

}  // namespace Dorvane::Reward
