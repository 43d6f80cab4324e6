/*
 * Registers the chest settings and reward type names for reflection and checks the loaded lines.
 * The check reads the lines without changing them and adds its findings to the caller's list.
 */
#include "game/progression/ChestConfiguration.h"

#include "engine/reflect/FieldCodec.h"

#include <cmath>
#include <string>

namespace Dorvane::Reward {

void RegisterRewardEnums() {
    engine::RegisterEnum<RewardType>(
        {{"None", 0}, {"Money", 1}, {"Star", 2}, {"Skin", 3}, {"PremiumSkin", 4}, {"Card", 5}, {"Weapon", 6}});
}

void ChestItemConfigurationData::Reflect(engine::TypeBuilder<ChestItemConfigurationData>& t) {
    t.Field("m_RewardType", &ChestItemConfigurationData::m_RewardType)
        .Field("m_Probability", &ChestItemConfigurationData::m_Probability)
        .Field("m_HasMultipler", &ChestItemConfigurationData::m_HasMultipler)
        .Field("m_Multiplier", &ChestItemConfigurationData::m_Multiplier);
}

void ChestConfiguration::Reflect(engine::TypeBuilder<ChestConfiguration>& t) {
    t.Field("m_ItemConfigurations", &ChestConfiguration::m_ItemConfigurations);
}

// Goes on after a finding, so a line with both values wrong gives two entries, for example
// m_ItemConfigurations[2].m_Probability and m_ItemConfigurations[2].m_Multiplier.
void ChestConfiguration::CheckContent(std::vector<engine::ContentError>& problems) const {
    for (std::size_t i = 0; i < m_ItemConfigurations.size(); ++i) {
        const ChestItemConfigurationData& line = m_ItemConfigurations[i];
        const std::string field = "m_ItemConfigurations[" + std::to_string(i) + "]";
        // The range test is negated as a whole so that NaN, which fails both comparisons, is
        // reported too.
        if (!(line.m_Probability >= 0.0f && line.m_Probability <= 1.0f))
            problems.push_back(Problem(field + ".m_Probability", "must lie between 0 and 1"));
        // A multiplier of 0 passes this check.
        if (!std::isfinite(line.m_Multiplier) || line.m_Multiplier < 0.0f)
            problems.push_back(Problem(field + ".m_Multiplier", "must be a finite number of 0 or more"));
    }
}

}  // namespace Dorvane::Reward
