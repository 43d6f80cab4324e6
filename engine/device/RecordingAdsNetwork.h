#pragma once
// Test fake of the ads network: records every call and answers from a script. Answers still arrive through
// Poll() with the same guarantees as the real network (one terminal event per show).
#include "engine/device/AdsNetworkBase.h"

#include <deque>
#include <string>
#include <vector>

namespace engine::device {

enum class AdsCallKind {
    Initialize,
    LoadInterstitial,
    LoadRewarded,
    LoadBanner,
    ShowInterstitial,
    ShowRewarded,
    ShowBanner,
    HideBanner,
    OpenMediationDebugger,
};

struct AdsCall {
    AdsCallKind kind;
    std::string argument;  // the placement id, or the app key for Initialize
    AdRequestId requestId = 0;
};

class RecordingAdsNetwork final : public AdsNetworkBase {
public:
    RecordingAdsNetwork();

    // What the code under test asked for, in order.
    const std::vector<AdsCall>& Calls() const { return calls; }
    std::size_t Count(AdsCallKind kind) const;
    void ClearCalls() { calls.clear(); }

    // script: queued answers are used in order, then the defaults
    void QueueLoadResult(bool filled) { loadResults.push_back(filled); }
    void QueueShowOutcome(AdViewerOutcome outcome) { showOutcomes.push_back(outcome); }
    void SetDefaultFill(bool filled) { defaultFill = filled; }
    void SetDefaultOutcome(AdViewerOutcome outcome) { defaultOutcome = outcome; }
    // Latencies (0 by default: everything answers at the next Poll).
    void SetInitializeSeconds(double seconds) { initSeconds = seconds; }
    void SetLoadSeconds(double seconds) { loadSeconds = seconds; }
    void SetShowSeconds(double seconds) { showSeconds = seconds; }
    void SetClicked(bool value) { clicked = value; }
    void SetReward(AdReward value) { reward = std::move(value); }

    void Initialize(const std::string& appKey) override;
    AdRequestId LoadInterstitial(const std::string& placementId) override;
    AdRequestId LoadRewarded(const std::string& placementId) override;
    AdRequestId LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId) override;
    AdRequestId ShowInterstitial(const std::string& placementId) override;
    AdRequestId ShowRewarded(const std::string& placementId) override;
    AdRequestId ShowBanner() override;
    void HideBanner() override;
    void OpenMediationDebugger() override;

private:
    double PlanInitialize() override { return initSeconds; }
    LoadPlan PlanLoad(AdFormat format, const std::string& placementId) override;
    ShowPlan PlanShow(AdFormat format, const std::string& placementId) override;
    AdRequestId Record(AdsCallKind kind, const std::string& argument, AdRequestId id);

    std::vector<AdsCall> calls;
    std::deque<bool> loadResults;
    std::deque<AdViewerOutcome> showOutcomes;
    bool defaultFill = true;
    AdViewerOutcome defaultOutcome = AdViewerOutcome::Completed;
    double initSeconds = 0.0;
    double loadSeconds = 0.0;
    double showSeconds = 0.0;
    bool clicked = false;
    AdReward reward{"reward", 1};
};

}  // namespace engine::device
