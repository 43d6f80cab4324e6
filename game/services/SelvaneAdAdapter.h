#pragma once
// The publisher's mediation network behind the advertisement service: keeps rewarded ads, interstitials
// and a banner loaded and turns the network's events into the service's callbacks.
#include "game/services/AdAdapter.h"

#include "engine/device/AdsNetwork.h"
#include "engine/events/Event.h"

#include <string>
#include <vector>

namespace Dorvane::Ads {

class SelvaneAdAdapter final : public AdAdapter {
public:
    static constexpr engine::device::BannerPosition BannerPosition = engine::device::BannerPosition::Bottom;

    // `network` outlives the adapter (the engine's device services).
    SelvaneAdAdapter(engine::device::AdsNetwork* adsNetwork, std::string appKey);

    bool IsBannerAdLoaded = false;

    void InitializeAdapter() override;
    void LoadAds() override;
    bool ShowInterstitial(const std::string& placementId) override;
    bool ShowRewardAd(const std::string& placementId) override;
    void ShowBannerAd(const std::string& placementId) override;
    void HideBannerAd(bool reload) override;
    bool IsAdReady(AdCategory category, const std::string& placementId = {}) const override;

private:
    void LoadBanner();
    void Run(const std::function<void()>& callback) const { if (callback) callback(); }

    engine::device::AdsNetwork* network;
    std::string appKey;
    std::vector<engine::Subscription> subscriptions;
    bool _rewardAdSucceeded = false;
};

}  // namespace Dorvane::Ads
