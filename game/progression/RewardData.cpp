/*
 * Turns authored reward entries into concrete amounts and maps their fields to content names. An
 * amount starts as one random draw, passes through the entry's curve to become a share from 0 to
 * 1, is multiplied by the authored maximum and ends as a rounded int. Card amounts are then also
 * held to what the character still lacks. Each call draws afresh, so a caller that both shows and
 * grants an amount must keep the first result.
 */
#include "game/progression/RewardData.h"

#include "engine/base/Math.h"
#include "framework/RandomNumber.h"
#include "game/progression/Currency.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerSkin.h"
#include "game/progression/WeaponData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dorvane::Reward {

using KorvaKit::Utilities::RandomNumber;

int RoundRewardAmount(double value) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);  // the default mode: ties go to the even neighbour
    // Saturation comes before the cast because converting an out-of-range double to int is
    // undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

namespace {

// The curve's share at a point drawn in [0, 1], both ends included.
float DrawShare(const engine::AnimationCurve& curve) {
    // Drawn before the empty check, so the number of draws used does not depend on whether a curve
    // is authored.
    const float t = RandomNumber::GetNextRandomNumber(engine::Vec2{0.0f, 1.0f});
    if (curve.Length() == 0) return 0.0f;
    return std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
}

// The product in single precision (5 x 0.7 is 3.5 there), rounded in double.
int ShareOf(int maximum, const engine::AnimationCurve& curve) {
    // With that 3.5 the result is 4; a double product of the same float share falls just under 3.5
    // and would give 3.
    return RoundRewardAmount(static_cast<double>(static_cast<float>(maximum) * DrawShare(curve)));
}

}  // namespace

void RewardDataBase::Reflect(engine::TypeBuilder<RewardDataBase>& t) {
    t.Field("MinLevelNo", &RewardDataBase::m_MinLevelNo).Field("RewardType", &RewardDataBase::m_RewardType);
}

void RewardCurrencyData::Reflect(engine::TypeBuilder<RewardCurrencyData>& t) {
    t.Field("MinLevelNo", &RewardCurrencyData::m_MinLevelNo)
        .Field("RewardType", &RewardCurrencyData::m_RewardType)
        .Field("m_Currency", &RewardCurrencyData::m_Currency)
        .Field("m_MaxCurrencyReward", &RewardCurrencyData::m_MaxCurrencyReward)
        .Field("m_RewardCurve", &RewardCurrencyData::m_RewardCurve);
}

void RewardSkinData::Reflect(engine::TypeBuilder<RewardSkinData>& t) {
    t.Field("MinLevelNo", &RewardSkinData::m_MinLevelNo)
        .Field("RewardType", &RewardSkinData::m_RewardType)
        .Field("m_PlayerSkin", &RewardSkinData::m_PlayerSkin);
}

void RewardWeaponData::Reflect(engine::TypeBuilder<RewardWeaponData>& t) {
    t.Field("MinLevelNo", &RewardWeaponData::m_MinLevelNo)
        .Field("RewardType", &RewardWeaponData::m_RewardType)
        .Field("m_WeaponData", &RewardWeaponData::m_WeaponData);
}

void RewardCardData::Reflect(engine::TypeBuilder<RewardCardData>& t) {
    t.Field("MinLevelNo", &RewardCardData::m_MinLevelNo)
        .Field("RewardType", &RewardCardData::m_RewardType)
        .Field("m_PlayerData", &RewardCardData::m_PlayerData)
        .Field("m_MaxCardReward", &RewardCardData::m_MaxCardReward)
        .Field("m_RewardCurve", &RewardCardData::m_RewardCurve);
}

void RewardDataEntry::Reflect(engine::TypeBuilder<RewardDataEntry>& t) {
    t.Field("Currency", &RewardDataEntry::Currency)
        .Field("Skin", &RewardDataEntry::Skin)
        .Field("Weapon", &RewardDataEntry::Weapon)
        .Field("Card", &RewardDataEntry::Card);
}

// The pointer leads into this entry's own optional, so it holds only while the entry stays in
// place and keeps that kind. If several are set, the first in this order wins.
const IRewardData* RewardDataEntry::Get() const {
    if (Currency) return &*Currency;
    if (Skin) return &*Skin;
    if (Weapon) return &*Weapon;
    if (Card) return &*Card;
    return nullptr;
}

int RewardDataEntry::KindsSet() const {
    return (Currency ? 1 : 0) + (Skin ? 1 : 0) + (Weapon ? 1 : 0) + (Card ? 1 : 0);
}

int RewardCurrencyData::GetCurrencyAmuont() const {
    return ShareOf(m_MaxCurrencyReward, m_RewardCurve);
}

int RewardCardData::GetCardAmuont() const {
    const int amount = ShareOf(m_MaxCardReward, m_RewardCurve);
    // Without a character the cap is 0, so nothing is given. A maximum of 10 at a share of 0.8
    // gives 8, but a character lacking 3 cards gets 3.
    const int needed = m_PlayerData ? m_PlayerData->CardsNeededToUnlock() : 0;
    return std::min(amount, needed);
}

}  // namespace Dorvane::Reward
