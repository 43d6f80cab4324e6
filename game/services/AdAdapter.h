#pragma once
// One ad network as the advertisement service sees it. The service installs its callbacks before each
// show; a show answers whether it started, so a caller never waits on an ad that was never presented.
#include "game/services/AdIds.h"

#include <functional>
#include <string>
#include <vector>

namespace Dorvane::Ads {

class AdAdapter {
public:
    virtual ~AdAdapter() = default;

    std::function<void(int)> OnRvAdSuccess;
    std::function<void()> OnRvAdFailed;
    std::function<void()> OnRvAdClosed;
    std::function<void()> OnRvStarted;
    std::function<void()> OnInterstitialEnd;
    bool EnableLogs = false;
    std::vector<std::string> RewardAdIds;
    std::vector<std::string> InterstitialAdIds;
    std::vector<std::string> BannerAdIds;

    virtual void InitializeAdapter() = 0;
    // Sorts every placement by its prefix ("rv_", "int_", "banner_"); none goes nowhere.
    virtual void InitializeIds();
    virtual void LoadAds() = 0;
    // False when nothing was shown (nothing ready); no callback follows then.
    virtual bool ShowInterstitial(const std::string& placementId) = 0;
    virtual bool ShowRewardAd(const std::string& placementId) = 0;
    virtual void ShowBannerAd(const std::string& placementId) = 0;
    virtual void HideBannerAd(bool reload) = 0;
    virtual bool IsAdReady(AdCategory category, const std::string& placementId = {}) const = 0;
};

}  // namespace Dorvane::Ads
