/*
 * Records load requests and full-screen shows instead of contacting an ad service, and numbers
 * load and show requests from one shared counter. The code being tested calls the AdsNetwork
 * interface; the test decides what it sees by setting the two ready flags and by calling Raise,
 * which passes a chosen event to the matching subscriber list. No load or show call raises an
 * event by itself, so a request stays unanswered until the test raises one.
 */
#pragma once
// An ads network whose events the test raises itself, in any order a real SDK might (or must not) use.
#include "engine/device/AdsNetwork.h"

#include <string>
#include <vector>

namespace DorvaneTests {

class ManualAdsNetwork final : public engine::device::AdsNetwork {
public:
    bool rewardedReady = true;
    bool interstitialReady = true;
    std::vector<std::string> rewardedLoads, interstitialLoads, shows;
    int bannerLoads = 0;

    void Initialize(const std::string&) override { initialized = true; Deliver(OnInitialized); }
    bool Initialized() const override { return initialized; }
    engine::device::AdRequestId LoadInterstitial(const std::string& id) override { interstitialLoads.push_back(id); return ++last; }
    engine::device::AdRequestId LoadRewarded(const std::string& id) override { rewardedLoads.push_back(id); return ++last; }
    engine::device::AdRequestId LoadBanner(engine::device::BannerSize, engine::device::BannerPosition, const std::string&) override {
        ++bannerLoads;
        return ++last;
    }
    // The unit id is ignored: readiness depends on the format alone, and a banner never reads as
    // ready.
    bool IsReady(engine::device::AdFormat format, std::string_view = {}) const override {
        if (format == engine::device::AdFormat::Rewarded) return rewardedReady;
        if (format == engine::device::AdFormat::Interstitial) return interstitialReady;
        return false;
    }
    engine::device::AdRequestId ShowInterstitial(const std::string& id) override { shows.push_back(id); return ++last; }
    engine::device::AdRequestId ShowRewarded(const std::string& id) override { shows.push_back(id); return ++last; }
    engine::device::AdRequestId ShowBanner() override { return ++last; }
    void HideBanner() override {}
    bool IsShowing() const override { return false; }
    bool BannerVisible() const override { return false; }
    void OpenMediationDebugger() override {}
    void Poll(double) override {}

    // Accepts "reward", "close", "fail" and "banner"; any other word delivers nothing. The event
    // carries the id handed out last, so after a load and then a show it refers to the show.
    // "banner" ignores the format argument.
    void Raise(const std::string& what, engine::device::AdFormat format = engine::device::AdFormat::Rewarded) {
        engine::device::AdInfo info{last, format, "p", "manual"};
        if (what == "reward") Deliver(OnAdRewarded, info, engine::device::AdReward{"coins", 5});
        else if (what == "close") Deliver(OnAdClosed, info);
        else if (what == "fail") Deliver(OnAdDisplayFailed, info, engine::device::AdError{});
        else if (what == "banner") Deliver(OnAdLoaded, engine::device::AdInfo{last, engine::device::AdFormat::Banner, "", "manual"});
    }

private:
    bool initialized = false;
    // Incremented before it is returned, so the first request gets 1 and 0 means none was made.
    engine::device::AdRequestId last = 0;
};

}  // namespace DorvaneTests
