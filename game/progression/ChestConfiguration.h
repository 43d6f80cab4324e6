#pragma once
// What a reward chest may hold: one line per kind of reward, each with its chance and the factor applied
// to its amount of money, stars or cards.
#include "engine/assets/DataAsset.h"
#include "game/progression/RewardType.h"

#include <vector>

namespace Dorvane::Reward {

struct ChestItemConfigurationData {
    RewardType m_RewardType = RewardType::None;
    // 0 never gives the line, 1 always does.
    float m_Probability = 0.0f;
    bool m_HasMultipler = false;  // kept with the line; nothing reads it
    float m_Multiplier = 1.0f;

    static void Reflect(engine::TypeBuilder<ChestItemConfigurationData>& t);
};

class ChestConfiguration : public engine::DataAsset {
    DORVANE_OBJECT(ChestConfiguration, engine::DataAsset)

public:
    std::vector<ChestItemConfigurationData> m_ItemConfigurations;

    void CheckContent(std::vector<engine::ContentError>& problems) const override;
    static void Reflect(engine::TypeBuilder<ChestConfiguration>& t);
};

}  // namespace Dorvane::Reward
