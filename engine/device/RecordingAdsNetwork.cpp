/*
 * Logs each ads call in order and then lets AdsNetworkBase carry it out, so request ids and event
 * delivery come from the base. The scripted part is in PlanLoad and PlanShow, which answer from
 * the queues first and from the defaults once a queue is empty.
 */
#include "engine/device/RecordingAdsNetwork.h"

#include <algorithm>

namespace engine::device {

RecordingAdsNetwork::RecordingAdsNetwork() : AdsNetworkBase("recording") {}

std::size_t RecordingAdsNetwork::Count(AdsCallKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [kind](const AdsCall& call) { return call.kind == kind; }));
}

// Hands `id` back unchanged, so a load or show can log and return in one expression. Calls that
// have no request id log 0.
AdRequestId RecordingAdsNetwork::Record(AdsCallKind kind, const std::string& argument, AdRequestId id) {
    calls.push_back(AdsCall{kind, argument, id});
    return id;
}

void RecordingAdsNetwork::Initialize(const std::string& appKey) {
    Record(AdsCallKind::Initialize, appKey, 0);
    AdsNetworkBase::Initialize(appKey);
}
// The base call is an argument of Record, so it finishes before the entry is added; the log needs
// the id it returns. Initialize, HideBanner and OpenMediationDebugger log first instead.
AdRequestId RecordingAdsNetwork::LoadInterstitial(const std::string& placementId) {
    return Record(AdsCallKind::LoadInterstitial, placementId, AdsNetworkBase::LoadInterstitial(placementId));
}
AdRequestId RecordingAdsNetwork::LoadRewarded(const std::string& placementId) {
    return Record(AdsCallKind::LoadRewarded, placementId, AdsNetworkBase::LoadRewarded(placementId));
}
AdRequestId RecordingAdsNetwork::LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId) {
    return Record(AdsCallKind::LoadBanner, placementId, AdsNetworkBase::LoadBanner(size, position, placementId));
}
AdRequestId RecordingAdsNetwork::ShowInterstitial(const std::string& placementId) {
    return Record(AdsCallKind::ShowInterstitial, placementId, AdsNetworkBase::ShowInterstitial(placementId));
}
AdRequestId RecordingAdsNetwork::ShowRewarded(const std::string& placementId) {
    return Record(AdsCallKind::ShowRewarded, placementId, AdsNetworkBase::ShowRewarded(placementId));
}
AdRequestId RecordingAdsNetwork::ShowBanner() { return Record(AdsCallKind::ShowBanner, {}, AdsNetworkBase::ShowBanner()); }
void RecordingAdsNetwork::HideBanner() {
    Record(AdsCallKind::HideBanner, {}, 0);
    AdsNetworkBase::HideBanner();
}
void RecordingAdsNetwork::OpenMediationDebugger() {
    Record(AdsCallKind::OpenMediationDebugger, {}, 0);
    AdsNetworkBase::OpenMediationDebugger();
}

// Takes one queued result per call, whatever the format or placement, so interstitial, rewarded
// and banner loads would share one queue. With false queued and defaultFill true, the first plan
// is unfilled and the next is filled.
AdsNetworkBase::LoadPlan RecordingAdsNetwork::PlanLoad(AdFormat, const std::string&) {
    LoadPlan plan{loadSeconds, defaultFill};
    if (!loadResults.empty()) {
        plan.filled = loadResults.front();
        loadResults.pop_front();
    }
    return plan;
}

// Only the outcome is queued. Duration, click and reward are read from the current settings at
// each call, so changing them affects later plans, including those whose outcome was queued
// earlier.
AdsNetworkBase::ShowPlan RecordingAdsNetwork::PlanShow(AdFormat, const std::string&) {
    ShowPlan plan;
    plan.outcome = defaultOutcome;
    if (!showOutcomes.empty()) {
        plan.outcome = showOutcomes.front();
        showOutcomes.pop_front();
    }
    plan.durationSeconds = showSeconds;
    plan.clicked = clicked;
    plan.reward = reward;
    return plan;
}

}  // namespace engine::device
