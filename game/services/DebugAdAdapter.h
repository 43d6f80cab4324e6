#pragma once
// Simulated advertisements: each lasts SimulationDelay seconds of unscaled time and ends as configured.
// Nothing is ready while one runs.
#include "game/services/AdAdapter.h"

namespace Dorvane::Ads {

class DebugAdAdapter final : public AdAdapter {
public:
    bool SimulateSuccess = false;
    float SimulationDelay = 2.0f;
    bool SimulateAdReady = false;

    void InitializeAdapter() override { SimulateAdReady = true; }
    void LoadAds() override {}
    bool ShowInterstitial(const std::string& placementId) override;
    bool ShowRewardAd(const std::string& placementId) override;
    void ShowBannerAd(const std::string&) override {}
    void HideBannerAd(bool) override {}
    bool IsAdReady(AdCategory, const std::string& = {}) const override { return SimulateAdReady; }
};

}  // namespace Dorvane::Ads
