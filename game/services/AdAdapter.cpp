/*
 * Fills the reward, interstitial and banner id lists from the placement names by walking the AdIds
 * numbers from 0 to kAdIdsCount - 1.
 */
#include "game/services/AdAdapter.h"

#include <algorithm>
#include <cctype>

namespace Dorvane::Ads {

namespace {
// rfind with position 0 compares at the start only, without searching the whole string.
bool StartsWith(const std::string& lower, std::string_view prefix) { return lower.rfind(prefix, 0) == 0; }
}  // namespace

void AdAdapter::InitializeIds() {
    // Cleared first, so a repeated call does not list placements twice.
    RewardAdIds.clear();
    InterstitialAdIds.clear();
    BannerAdIds.clear();
    for (int i = 0; i < kAdIdsCount; ++i) {
        const std::string name(AdIdName(static_cast<AdIds>(i)));
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (StartsWith(lower, "rv_")) RewardAdIds.push_back(name);
        else if (StartsWith(lower, "int_")) InterstitialAdIds.push_back(name);
        else if (StartsWith(lower, "banner_")) BannerAdIds.push_back(name);
    }
}

}  // namespace Dorvane::Ads
