/*
 * Maps the stat and tier fields to content names, prices an upgrade with the remote multiplier and
 * writes a tier as table cells.
 */
#include "game/progression/StatData.h"

#include "game/progression/BalancingTable.h"
#include "game/progression/RemoteConfigValues.h"

#include <cmath>
#include <limits>

namespace Dorvane::Data {

void StatData::Reflect(engine::TypeBuilder<StatData>& t) {
    t.Field("Damage", &StatData::Damage)
        .Field("RoundsPerMinute", &StatData::RoundsPerMinute)
        .Field("Spread", &StatData::Spread)
        .Field("TotalAmmunition", &StatData::TotalAmmunition)
        .Field("Accuracy", &StatData::Accuracy)
        .Field("FovMultiplier", &StatData::FovMultiplier);
}

void UpgradableStats::Reflect(engine::TypeBuilder<UpgradableStats>& t) {
    t.Field("Stats", &UpgradableStats::Stats).Field("Price", &UpgradableStats::Price);
}

int UpgradableStats::GetPrice() const {
    // Rounds up, so a multiplier of 1.5 on a price of 25 gives 37.5 and then 38.
    const float price = std::ceil(RemoteConfigValues::CurrentUpgradeCostMultiplier() * static_cast<float>(Price));
    // The largest int, 2^31 - 1, has no exact float. Comparing with 2^31 itself stops every value
    // the cast could not hold.
    constexpr float kIntLimit = 2147483648.0f;  // 2^31, exact in float
    if (std::isnan(price)) return 0;
    if (price >= kIntLimit) return std::numeric_limits<int>::max();
    if (price <= -kIntLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(price);
}

// The leading tab attaches these cells to text already on the line; the closing newline means
// nothing can follow them there.
std::string UpgradableStats::GetTSVRows() const {
    return "\t" + FormatTableNumber(Price) + "\t" + FormatTableNumber(Stats.Damage) + "\t" +
           FormatTableNumber(Stats.RoundsPerMinute) + "\t" + FormatTableNumber(Stats.Spread) + "\t" +
           FormatTableNumber(Stats.TotalAmmunition) + "\t" + FormatTableNumber(Stats.Accuracy) + "\t" +
           FormatTableNumber(Stats.FovMultiplier) + "\n";
}

}  // namespace Dorvane::Data
