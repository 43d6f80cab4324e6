#pragma once
// The reward catalogue (the currencies, skins, weapons and character cards a chest can give, each from a
// minimum level) and the chest schedule: the level numbers, ascending, at which a chest is complete.
#include "framework/ScriptableSingletonBase.h"
#include "game/progression/RewardData.h"

#include <cstdint>
#include <vector>

namespace Dorvane::Reward {

class SimpleRewardManager : public KorvaKit::Utilities::ScriptableSingletonBase<SimpleRewardManager> {
    DORVANE_OBJECT(SimpleRewardManager, KorvaKit::Utilities::ScriptableSingletonBase<SimpleRewardManager>)

public:
    std::vector<RewardDataEntry> RewardDatas;
    std::vector<std::int32_t> m_RewardSchedule;

    // The catalogue's entries in order (entries with no kind set are left out).
    std::vector<const IRewardData*> Datas() const;

    // The chest span that holds `levelNumber`: false (start = unlock = -1) past the last scheduled level;
    // (0, 0) at or below the first; otherwise the first pair (a, b) with a < levelNumber <= b.
    bool TryGetRewardScheduleRange(int levelNumber, int& start, int& unlock) const;

    void Initialize() {}

    void OnEnable() override;
    void CheckContent(std::vector<engine::ContentError>& problems) const override;
    static void Reflect(engine::TypeBuilder<SimpleRewardManager>& t);
};

}  // namespace Dorvane::Reward
