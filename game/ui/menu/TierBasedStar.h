#pragma once
// The star row of a tier progression: tiers come in groups (6 by default); the row shows the current
// group's stars, the tiers reached in it complete and the tiers that carry a reward marked.
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/WeaponData.h"

#include <vector>


namespace Dorvane::Reward {

class IHasTierReward {
public:
    virtual ~IHasTierReward() = default;
    // Whether reaching the tier grants a reward.
    virtual bool HasReward(int tier) const = 0;
};

}  // namespace Dorvane::Reward

namespace Dorvane {

class Star;
class WeaponUpgradeUI;

class TierBasedStar : public engine::Component {
    DORVANE_OBJECT(TierBasedStar, engine::Component)

public:
    int m_MaxTierInOneGroup = 6;
    std::vector<engine::Ref<Star>> m_Stars;
    engine::Ref<engine::HorizontalLayoutGroup> m_StarLayout;
    engine::Ref<engine::Text> m_LevelText;

    void Initialize(int maxTier, int currentTier);
    void SetCurrentLevel(int currentLevel);
    int ActiveStarCount() const;
    int CurrentTierGroup() const { return _currentTierGroup; }
    const std::vector<int>& TierGroups() const { return _tierGroup; }

    static void Reflect(engine::TypeBuilder<TierBasedStar>& t);

private:
    void Refresh();

    int _maxUpgradeLevel = 0;
    int _currentUpgradeLevel = 0;
    const Reward::IHasTierReward* _hasTierReward = nullptr;
    int _tierOnCurrentGroup = 0;
    int _currentTierGroup = 0;
    std::vector<int> _tierGroup;
};

// The reward marks of a weapon upgrade button's stars: the weapon's tier rewards.
class WeaponTierRewardChecker : public engine::Component, public Reward::IHasTierReward {
    DORVANE_OBJECT(WeaponTierRewardChecker, engine::Component)

public:
    engine::Ref<WeaponUpgradeUI> m_WeaponUpgradeUI;

    bool HasReward(int tier) const override;

    static void Reflect(engine::TypeBuilder<WeaponTierRewardChecker>& t);
};

}  // namespace Dorvane
