#pragma once
// Rolls a chest configuration against the reward catalogue and the player's state. A line passes its
// chance with a strict draw (0 never passes), is gated by the catalogue's first entry of its type (its
// minimum level strictly below the level index) and adds at most one item; items come in line order.
// Generation writes nothing but the first-read flags of weapons and skins; the claim grants later.
#include "game/progression/ChestConfiguration.h"
#include "game/progression/RewardData.h"
#include "game/progression/RewardItems.h"

#include <memory>
#include <vector>

namespace Dorvane::Reward {

class SimpleRewardManager;

class ChestDataGenerator {
public:
    // The chest screen passes the current level number minus 1. Uses SimpleRewardManager::Instance unless
    // a catalogue is given.
    const std::vector<std::shared_ptr<IRewardableItem>>& GenerateData(const ChestConfiguration& config, int levelIndex,
                                                                      const SimpleRewardManager* catalogue = nullptr);

    const std::vector<std::shared_ptr<IRewardableItem>>& Items() const { return _rewardableItems; }
    int LevelIndex() const { return _levelIndex; }

private:
    void AddCurrency(const IRewardData& gate, const ChestItemConfigurationData& line);
    void AddCard(const std::vector<const IRewardData*>& datas, const ChestItemConfigurationData& line);
    void AddSkin(const std::vector<const IRewardData*>& datas, RewardType type);
    void AddWeapon(const std::vector<const IRewardData*>& datas);

    std::vector<std::shared_ptr<IRewardableItem>> _rewardableItems;
    int _levelIndex = 0;
};

}  // namespace Dorvane::Reward
