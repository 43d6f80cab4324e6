#pragma once
// The request bookkeeping shared by the simulated network and the test fake: initialisation, loads by
// placement, one full-screen show at a time, the banner, and a timeline of events delivered by Poll().
// A subclass only decides how long things take and how they end (the Plan* hooks).
//
// Durations count from the first Poll() after the request, because requests carry no clock of their own.
#include "engine/device/AdsNetwork.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

class AdsNetworkBase : public AdsNetwork {
public:
    void Initialize(const std::string& appKey) override;
    bool Initialized() const override { return initialized; }

    AdRequestId LoadInterstitial(const std::string& placementId) override;
    AdRequestId LoadRewarded(const std::string& placementId) override;
    AdRequestId LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId) override;
    bool IsReady(AdFormat format, std::string_view placementId = {}) const override;

    AdRequestId ShowInterstitial(const std::string& placementId) override;
    AdRequestId ShowRewarded(const std::string& placementId) override;
    AdRequestId ShowBanner() override;
    void HideBanner() override;
    bool IsShowing() const override { return showing; }
    bool BannerVisible() const override { return bannerVisible; }
    void OpenMediationDebugger() override;

    void Poll(double unscaledNow) override;

    // Events waiting on the timeline (0 once everything due has been delivered and nothing is pending).
    std::size_t PendingCount() const { return timeline.size() + deferredLoads.size(); }

protected:
    explicit AdsNetworkBase(std::string networkName);

    struct LoadPlan {
        double delaySeconds = 0.0;
        bool filled = true;
    };
    struct ShowPlan {
        AdViewerOutcome outcome = AdViewerOutcome::Completed;
        double durationSeconds = 0.0;  // from displayed to closed (halved for a skip)
        bool clicked = false;
        AdReward reward{"reward", 1};
    };
    virtual double PlanInitialize() = 0;
    virtual LoadPlan PlanLoad(AdFormat format, const std::string& placementId) = 0;
    virtual ShowPlan PlanShow(AdFormat format, const std::string& placementId) = 0;

private:
    struct Timed {
        std::optional<double> start;  // stamped at the first Poll after the request
        double delay = 0.0;
        std::uint64_t order = 0;
        std::function<void()> action;
    };
    struct Ad {
        AdFormat format;
        std::string placementId;
        AdRequestId requestId;
    };

    void Later(double delay, std::function<void()> action);
    AdRequestId Load(AdFormat format, const std::string& placementId);
    void StartLoad(const AdInfo& info);
    AdRequestId ShowFullScreen(AdFormat format, const std::string& placementId);
    void FailShow(const AdInfo& info, AdErrorCode code, std::string message);
    void EndShow(const AdInfo& info, const ShowPlan& plan);
    void NoteRewardedAvailability();
    const Ad* Find(const std::vector<Ad>& ads, AdFormat format, std::string_view placementId) const;
    AdInfo MakeInfo(AdFormat format, const std::string& placementId);

    std::string networkName;
    bool initializing = false;
    bool initialized = false;
    AdRequestId nextRequestId = 1;

    std::vector<Timed> timeline;
    std::uint64_t nextOrder = 0;
    bool polling = false;
    double now = 0.0;

    std::vector<AdInfo> deferredLoads;  // made while initialising; start once initialised
    std::vector<Ad> loading;
    std::vector<Ad> loaded;
    bool rewardedReported = false;

    bool showing = false;
    bool bannerVisible = false;
    BannerSize bannerSize = BannerSize::Standard;
    BannerPosition bannerPosition = BannerPosition::Bottom;
};

}  // namespace engine::device
