/*
 * Serves the reward catalogue and works out which span of the chest schedule a level falls in.
 * Lookups assume a strictly rising schedule and entries with one kind each; CheckContent reports
 * content that breaks either rule but changes nothing itself.
 */
#include "game/progression/SimpleRewardManager.h"

#include <string>

namespace Dorvane::Reward {

void SimpleRewardManager::Reflect(engine::TypeBuilder<SimpleRewardManager>& t) {
    t.Field("RewardDatas", &SimpleRewardManager::RewardDatas).Field("m_RewardSchedule", &SimpleRewardManager::m_RewardSchedule);
}

void SimpleRewardManager::OnEnable() { InitializeSingletonRuntime(this); }

// The pointers lead into RewardDatas, so changing that list invalidates them. Skipped entries also
// shift positions: an index here need not match the one in RewardDatas.
std::vector<const IRewardData*> SimpleRewardManager::Datas() const {
    std::vector<const IRewardData*> datas;
    datas.reserve(RewardDatas.size());
    for (const RewardDataEntry& entry : RewardDatas)
        if (const IRewardData* data = entry.Get()) datas.push_back(data);
    return datas;
}

bool SimpleRewardManager::TryGetRewardScheduleRange(int levelNumber, int& start, int& unlock) const {
    // The last element stands for the highest level, which holds only for a rising schedule. With
    // 3, 7, 12, level 13 fails here, levels 4 to 7 give (3, 7), level 8 gives (7, 12) and level 3
    // gives (0, 0).
    if (m_RewardSchedule.empty() || m_RewardSchedule.back() < levelNumber) {
        start = unlock = -1;
        return false;
    }
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < m_RewardSchedule.size(); ++i) {
        if (m_RewardSchedule[i] < levelNumber && levelNumber <= m_RewardSchedule[i + 1]) {
            start = m_RewardSchedule[i];
            unlock = m_RewardSchedule[i + 1];
            return true;
        }
    }
    start = unlock = 0;
    return true;
}

void SimpleRewardManager::CheckContent(std::vector<engine::ContentError>& problems) const {
    if (m_RewardSchedule.empty()) problems.push_back(Problem("m_RewardSchedule", "needs at least one level number"));
    // Equal neighbours are reported too: a pair such as (7, 7) can hold no level.
    for (std::size_t i = 1; i < m_RewardSchedule.size(); ++i)
        if (m_RewardSchedule[i] <= m_RewardSchedule[i - 1])
            problems.push_back(Problem("m_RewardSchedule[" + std::to_string(i) + "]", "level numbers must rise"));
    for (std::size_t i = 0; i < RewardDatas.size(); ++i) {
        const RewardDataEntry& entry = RewardDatas[i];
        const std::string field = "RewardDatas[" + std::to_string(i) + "]";
        if (entry.KindsSet() != 1) {
            problems.push_back(Problem(field, "needs exactly one of Currency, Skin, Weapon or Card"));
            // The per-kind checks below are skipped, since it is unclear which kind was meant.
            continue;
        }
        if (entry.Currency && !entry.Currency->m_Currency) problems.push_back(Problem(field + ".Currency.m_Currency", "not set"));
        if (entry.Skin && !entry.Skin->m_PlayerSkin) problems.push_back(Problem(field + ".Skin.m_PlayerSkin", "not set"));
        if (entry.Weapon && !entry.Weapon->m_WeaponData) problems.push_back(Problem(field + ".Weapon.m_WeaponData", "not set"));
        if (entry.Card && !entry.Card->m_PlayerData) problems.push_back(Problem(field + ".Card.m_PlayerData", "not set"));
        // A negative maximum would become a negative amount, which a wallet adds as its magnitude.
        if (entry.Currency && entry.Currency->m_MaxCurrencyReward < 0)
            problems.push_back(Problem(field + ".Currency.m_MaxCurrencyReward", "must be 0 or more"));
        if (entry.Card && entry.Card->m_MaxCardReward < 0) problems.push_back(Problem(field + ".Card.m_MaxCardReward", "must be 0 or more"));
    }
}

}  // namespace Dorvane::Reward
