/*
 * Turns counts and the remote factor into whole payouts, with Truncate as the last step of each
 * scaled amount.
 */
#include "game/ui/missionend/MissionPayout.h"

#include "game/progression/RemoteConfigValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dorvane::UI::MissionPayout {

float UsableMultiplier(float remote) {
    // Tested first, because comparisons with NaN are false and clamp would hand it straight back.
    if (std::isnan(remote)) return 1.0f;
    return std::clamp(remote, 0.0f, kMaxMultiplier);
}

float EndOfLevelMultiplier() {
    return UsableMultiplier(RemoteConfigValues::Instance ? RemoteConfigValues::Instance->EOLMultiplier : 1.0f);
}

int Truncate(double x) {
    if (std::isnan(x)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<int>::max());
    if (x <= lowest) return std::numeric_limits<int>::min();
    if (x >= highest) return std::numeric_limits<int>::max();
    return static_cast<int>(x);
}

// The fixed part is not multiplied: e 1.5, amount 7 and fixed 10 give 10.5 + 10 = 20.5, paid as
// 20.
int Scaled(float e, long long amount, int fixed) {
    // The product in single precision, as the payout has always been computed, then the fixed part.
    const float product = e * static_cast<float>(amount);
    return Truncate(static_cast<double>(product) + static_cast<double>(fixed));
}

int HeadshotStars(int headshots, int enemies) {
    if (headshots <= 0) return 1;
    // Headshots without a known enemy count pay 3 stars. The single-precision share of 3 out of 10
    // lies just above the double 0.3 and so pays 2; likewise 8 out of 10 pays 3.
    const float share = enemies > 0 ? static_cast<float>(headshots) / static_cast<float>(enemies) : 1.0f;
    if (static_cast<double>(share) <= 0.3) return 1;
    if (static_cast<double>(share) <= 0.8) return 2;
    return 3;
}

}  // namespace Dorvane::UI::MissionPayout
