#pragma once
// The reward catalogue's entries: what a chest can give (a currency, a skin, a weapon or a character's
// cards) and from which level on. Content lists the entries in one list, each an object with exactly one
// of "Currency", "Skin", "Weapon" or "Card" holding that entry's fields.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/progression/RewardType.h"

#include <cstdint>
#include <optional>

namespace Dorvane::Currencies {
class Currency;
}
namespace Dorvane::Characters {
class PlayerData;
class PlayerSkin;
}  // namespace Dorvane::Characters
namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane::Reward {

class IRewardData {
public:
    virtual ~IRewardData() = default;
    virtual int MinLevelNo() const = 0;
    virtual Reward::RewardType RewardType() const = 0;
};

struct RewardDataBase : IRewardData {
    std::int32_t m_MinLevelNo = 0;
    Reward::RewardType m_RewardType = Reward::RewardType::None;

    int MinLevelNo() const override { return m_MinLevelNo; }
    Reward::RewardType RewardType() const override { return m_RewardType; }

    static void Reflect(engine::TypeBuilder<RewardDataBase>& t);
};

struct RewardCurrencyData : RewardDataBase {
    engine::Ref<Currencies::Currency> m_Currency;
    std::int32_t m_MaxCurrencyReward = 0;
    // Share of the maximum over a draw in [0, 1]; an empty curve gives nothing.
    engine::AnimationCurve m_RewardCurve;

    // The maximum times the curve at a drawn point (clamped to 0..1), rounded half to even.
    int GetCurrencyAmuont() const;

    static void Reflect(engine::TypeBuilder<RewardCurrencyData>& t);
};

struct RewardSkinData : RewardDataBase {
    engine::Ref<Characters::PlayerSkin> m_PlayerSkin;

    static void Reflect(engine::TypeBuilder<RewardSkinData>& t);
};

struct RewardWeaponData : RewardDataBase {
    engine::Ref<Data::WeaponData> m_WeaponData;

    static void Reflect(engine::TypeBuilder<RewardWeaponData>& t);
};

struct RewardCardData : RewardDataBase {
    engine::Ref<Characters::PlayerData> m_PlayerData;
    std::int32_t m_MaxCardReward = 0;
    engine::AnimationCurve m_RewardCurve;

    // The maximum times the curve at a drawn point, rounded, and never more than the character still
    // needs.
    int GetCardAmuont() const;

    static void Reflect(engine::TypeBuilder<RewardCardData>& t);
};

// One catalogue entry as content holds it: exactly one kind is set.
struct RewardDataEntry {
    std::optional<RewardCurrencyData> Currency;
    std::optional<RewardSkinData> Skin;
    std::optional<RewardWeaponData> Weapon;
    std::optional<RewardCardData> Card;

    // The entry of whichever kind is set; null when none is.
    const IRewardData* Get() const;
    int KindsSet() const;

    static void Reflect(engine::TypeBuilder<RewardDataEntry>& t);
};

namespace RewardDataExtensions {
// The entry's minimum level lies strictly below the level.
inline bool IsMinimumLevelCompleted(const IRewardData& data, int currentLevel) { return data.MinLevelNo() < currentLevel; }
}  // namespace RewardDataExtensions

// Rounds half to even in double precision; out-of-range values saturate at the int range.
int RoundRewardAmount(double value);

}  // namespace Dorvane::Reward
