/*
 * Splits a tier count into groups and shows one group at a time on a row of stars. Initialize must
 * run first, because it stores the maximum, finds the reward source and builds the group sizes
 * that Refresh reads; SetCurrentLevel then only moves the level and redraws. Refresh works out the
 * group from the level, hides surplus stars, and marks the rest as complete or as carrying a
 * reward. For weapons, WeaponTierRewardChecker answers the reward question.
 */
#include "game/ui/menu/TierBasedStar.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/menu/Star.h"
#include "game/ui/menu/WeaponUpgradeUI.h"

#include <algorithm>

namespace Dorvane {

void TierBasedStar::Reflect(engine::TypeBuilder<TierBasedStar>& t) {
    t.Field("m_MaxTierInOneGroup", &TierBasedStar::m_MaxTierInOneGroup);
    t.Field("m_Stars", &TierBasedStar::m_Stars);
    t.Field("m_StarLayout", &TierBasedStar::m_StarLayout);
    t.Field("m_LevelText", &TierBasedStar::m_LevelText);
}

void TierBasedStar::Initialize(int maxTier, int currentTier) {
    _maxUpgradeLevel = std::max(0, maxTier);
    _currentUpgradeLevel = std::clamp(currentTier, 0, _maxUpgradeLevel);
    _hasTierReward = nullptr;
    // The first component on the same object that implements the reward interface is used. The
    // search happens only here, so one added later is not noticed until the next Initialize.
    for (const auto& component : GetObject().Components())
        if (auto* reward = dynamic_cast<const Reward::IHasTierReward*>(component.get())) {
            _hasTierReward = reward;
            break;
        }
    _tierGroup.clear();
    const int g = m_MaxTierInOneGroup;
    // With groups of 6, a maximum of 14 gives 6, 6 and 2. A group size below 1 leaves the list
    // empty and avoids dividing by zero.
    if (g >= 1) {
        for (int i = 0; i < _maxUpgradeLevel / g; ++i) _tierGroup.push_back(g);
        if (_maxUpgradeLevel % g > 0) _tierGroup.push_back(_maxUpgradeLevel % g);
    }
    Refresh();
}

void TierBasedStar::SetCurrentLevel(int currentLevel) {
    _currentUpgradeLevel = std::clamp(currentLevel, 0, _maxUpgradeLevel);
    Refresh();
}

int TierBasedStar::ActiveStarCount() const {
    int n = 0;
    for (const auto& star : m_Stars)
        if (star && star->GetObject().ActiveSelf()) ++n;
    return n;
}

void TierBasedStar::Refresh() {
    const int g = m_MaxTierInOneGroup;
    const bool atMax = _currentUpgradeLevel == _maxUpgradeLevel;
    const int groups = static_cast<int>(_tierGroup.size());
    // A full group moves the row on: level 6 of 14 selects group 1 with no star complete yet. At
    // the maximum the last group stays, since 12 / 6 = 2 would lie past the two groups of a
    // maximum of 12.
    if (g >= 1 && groups > 0) _currentTierGroup = atMax ? groups - 1 : std::min(_currentUpgradeLevel / g, groups - 1);
    else _currentTierGroup = 0;
    const int shown = groups > 0 ? _tierGroup[static_cast<std::size_t>(_currentTierGroup)] : 0;
    for (std::size_t i = 0; i < m_Stars.size(); ++i) {
        Star* star = m_Stars[i].Get();
        if (!star) continue;
        star->GetObject().SetActive(static_cast<int>(i) < shown);
        // Both marks are cleared on every star first, as the loop below only ever sets them.
        star->SetComplete(false);
        star->SetReward(false);
    }
    if (m_StarLayout) {
        m_StarLayout->SetEnabled(true);
        if (auto* rect = m_StarLayout->GetObject().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuild(*rect);
    }
    // The remainder below needs a group size of at least 1; by now all stars are hidden and
    // cleared.
    if (g < 1) return;
    // At the maximum the last group counts as full: 12 % 6 would give 0, so its size of 6 is taken
    // instead.
    _tierOnCurrentGroup = atMax && groups > 0 ? _tierGroup.back() : _currentUpgradeLevel % g;
    // Rewards are asked for by overall tier, counted from 1: the first star of group 1 is tier 6 *
    // 1 + 0 + 1 = 7. A star already complete shows no reward mark.
    for (int i = 0; i < g && i < static_cast<int>(m_Stars.size()); ++i) {
        Star* star = m_Stars[static_cast<std::size_t>(i)].Get();
        if (!star) continue;
        if (i < _tierOnCurrentGroup) star->SetComplete(true);
        else if (_hasTierReward && _hasTierReward->HasReward(g * _currentTierGroup + i + 1)) star->SetReward(true);
    }
}

void WeaponTierRewardChecker::Reflect(engine::TypeBuilder<WeaponTierRewardChecker>& t) {
    t.Field("m_WeaponUpgradeUI", &WeaponTierRewardChecker::m_WeaponUpgradeUI);
}

// The weapon is fetched from the upgrade screen on each call, so the answer follows its current
// weapon; with no screen or no weapon there is no reward.
bool WeaponTierRewardChecker::HasReward(int tier) const {
    const Data::WeaponData* weapon = m_WeaponUpgradeUI ? m_WeaponUpgradeUI->Weapon() : nullptr;
    return weapon && weapon->TryGetStateReward(tier) != nullptr;
}

}  // namespace Dorvane
