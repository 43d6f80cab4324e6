/*
 * Subscribes to the ad network's events and passes them on as the service's callbacks, sorted by
 * ad format. InitializeAdapter comes first, since without its subscriptions no ad result reaches
 * the service. For a rewarded ad the outcome is put together from several events, with
 * _rewardAdSucceeded carrying the reward over to the close. Without a network, shows and readiness
 * checks answer false and the other calls do nothing to it.
 */
#include "game/services/SelvaneAdAdapter.h"

namespace Dorvane::Ads {

using engine::device::AdError;
using engine::device::AdFormat;
using engine::device::AdInfo;
using engine::device::AdReward;

SelvaneAdAdapter::SelvaneAdAdapter(engine::device::AdsNetwork* adsNetwork, std::string key)
    : network(adsNetwork), appKey(std::move(key)) {}

void SelvaneAdAdapter::InitializeAdapter() {
    // Dropping the old subscriptions keeps a second call from delivering each event twice.
    subscriptions.clear();
    if (!network) return;
    // Loads made before the network is up fail, so the first pass runs again once it is.
    subscriptions.push_back(network->OnInitialized.Subscribe([this] { LoadAds(); }));
    // The handler above is in place first, so it also catches an initialisation that ends inside
    // this call.
    if (!network->Initialized()) network->Initialize(appKey);
    subscriptions.push_back(network->OnAdRewarded.Subscribe([this](const AdInfo& info, const AdReward& reward) {
        if (info.format != AdFormat::Rewarded) return;
        _rewardAdSucceeded = true;
        if (OnRvAdSuccess) OnRvAdSuccess(reward.amount);
    }));
    subscriptions.push_back(network->OnAdDisplayed.Subscribe([this](const AdInfo& info) {
        if (info.format == AdFormat::Rewarded) Run(OnRvStarted);
    }));
    // A failed display is the end of that ad: the interstitial's caller goes on, the rewarded one hears no.
    subscriptions.push_back(network->OnAdDisplayFailed.Subscribe([this](const AdInfo& info, const AdError&) {
        if (info.format == AdFormat::Rewarded) Run(OnRvAdFailed);
        else if (info.format == AdFormat::Interstitial) Run(OnInterstitialEnd);
    }));
    subscriptions.push_back(network->OnAdClosed.Subscribe([this](const AdInfo& info) {
        if (info.format == AdFormat::Rewarded) {
            Run(OnRvAdClosed);
            // An ad closed without a reward counts as failed, and the failure follows the close
            // callback. This relies on the reward event arriving before the close.
            if (!_rewardAdSucceeded) Run(OnRvAdFailed);
        } else if (info.format == AdFormat::Interstitial) {
            Run(OnInterstitialEnd);
        }
    }));
    subscriptions.push_back(network->OnAdLoaded.Subscribe([this](const AdInfo& info) {
        if (info.format == AdFormat::Banner) IsBannerAdLoaded = true;
    }));
}

void SelvaneAdAdapter::LoadAds() {
    if (!network || !network->Initialized()) return;
    // Readiness is asked for the format, not the id: while no rewarded ad is ready each id is
    // requested, and once one is ready the remaining ids are skipped.
    for (const std::string& id : RewardAdIds)
        if (!network->IsReady(AdFormat::Rewarded)) network->LoadRewarded(id);
    for (const std::string& id : InterstitialAdIds)
        if (!network->IsReady(AdFormat::Interstitial)) network->LoadInterstitial(id);
    if (!IsBannerAdLoaded) LoadBanner();
}

// Does not check the network itself; both callers do so first.
void SelvaneAdAdapter::LoadBanner() {
    network->LoadBanner(engine::device::BannerSize::Standard, BannerPosition, {});
}

bool SelvaneAdAdapter::ShowInterstitial(const std::string& placementId) {
    if (!network || !network->IsReady(AdFormat::Interstitial)) return false;
    return network->ShowInterstitial(placementId) != 0;
}

bool SelvaneAdAdapter::ShowRewardAd(const std::string& placementId) {
    if (!network || !network->IsReady(AdFormat::Rewarded)) return false;
    // Cleared before the show, or the reward of an earlier ad would hide this one's failure at its
    // close.
    _rewardAdSucceeded = false;
    return network->ShowRewarded(placementId) != 0;
}

void SelvaneAdAdapter::ShowBannerAd(const std::string&) {
    if (network) network->ShowBanner();
}

void SelvaneAdAdapter::HideBannerAd(bool reload) {
    // Cleared even without a reload, so the next LoadAds requests a banner again. With a reload it
    // stays false until the network reports the new banner loaded.
    IsBannerAdLoaded = false;
    if (!network) return;
    network->HideBanner();
    if (reload) LoadBanner();
}

bool SelvaneAdAdapter::IsAdReady(AdCategory category, const std::string&) const {
    if (!network) return false;
    switch (category) {
        case AdCategory::InterstitialAd: return network->IsReady(AdFormat::Interstitial);
        case AdCategory::RewardAd: return network->IsReady(AdFormat::Rewarded);
        case AdCategory::BannerAd: return IsBannerAdLoaded;
        case AdCategory::None: break;
    }
    return false;
}

}  // namespace Dorvane::Ads
