#pragma once
// A weapon's stat block, one upgrade tier (stats plus the price of reaching it) and the summed bonuses
// of the equipped attachments.
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace Dorvane::Data {

struct StatData {
    std::int32_t Damage = 0;
    std::int32_t RoundsPerMinute = 0;
    float Spread = 0.0f;
    std::int32_t TotalAmmunition = 0;
    // Composed with the attachments like the other stats; nothing in play reads it.
    float Accuracy = 0.0f;
    // Field-of-view multiplier while aiming.
    float FovMultiplier = 1.0f;

    int GetTotalDamage() const { return Damage; }

    friend bool operator==(const StatData&, const StatData&) = default;
    static void Reflect(engine::TypeBuilder<StatData>& t);
};

struct UpgradableStats {
    StatData Stats;
    // Cost of upgrading to this tier before the remote multiplier.
    std::int32_t Price = 0;

    void SetPrice(int price) { Price = price; }
    // ceil(remote upgrade-cost multiplier × Price) in single precision; the multiplier is 1 until the
    // remote values arrive. Saturates at the int range.
    int GetPrice() const;

    // The seven tier cells of a balancing-table line ("\t{Price}\t{Damage}...\t{FovMultiplier}\n").
    std::string GetTSVRows() const;

    friend bool operator==(const UpgradableStats&, const UpgradableStats&) = default;
    static void Reflect(engine::TypeBuilder<UpgradableStats>& t);
};

// Sums of the equipped attachments' bonuses.
struct AttachmentStatData {
    std::int32_t Damage = 0;
    std::int32_t RoundsPerMinute = 0;
    std::int32_t TotalAmmunition = 0;
    float Accuracy = 0.0f;
};

}  // namespace Dorvane::Data
