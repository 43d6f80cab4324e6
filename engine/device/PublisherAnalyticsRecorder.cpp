/*
 * Turns each publisher analytics call into a named record with JSON fields and passes it to Write
 * through Send. Poll imitates the start-up of a real service: once the delay has passed it
 * finishes initialization, a single time. The event methods do not wait for that, so events sent
 * earlier come before the "initialized" record.
 */
#include "engine/device/PublisherAnalyticsRecorder.h"

#include <cmath>
#include <utility>

namespace engine::device {

const char* ToString(PublisherFlowType type) {
    switch (type) {
        case PublisherFlowType::Undefined: return "Undefined";
        case PublisherFlowType::Source: return "Source";
        case PublisherFlowType::Sink: return "Sink";
    }
    // Reached only by a number cast to the enum, as in the two functions below.
    return "Unknown";
}

const char* ToString(PublisherFlowReason reason) {
    switch (reason) {
        case PublisherFlowReason::RewardedVideoAd: return "RewardedVideoAd";
        case PublisherFlowReason::InterstitialAd: return "InterstitialAd";
        case PublisherFlowReason::InAppPurchase: return "InAppPurchase";
        case PublisherFlowReason::Progression: return "Progression";
        case PublisherFlowReason::Obsolete: return "Obsolete";
        case PublisherFlowReason::Other: return "Other";
    }
    return "Unknown";
}

const char* ToString(PublisherPlacementType type) {
    switch (type) {
        case PublisherPlacementType::Default: return "Default";
    }
    return "Unknown";
}

// A negative, infinite or NaN delay counts as 0, which lets the first Poll finish initialization.
PublisherAnalyticsRecorder::PublisherAnalyticsRecorder(double initDelaySeconds)
    : initDelay(std::isfinite(initDelaySeconds) && initDelaySeconds > 0.0 ? initDelaySeconds : 0.0) {}

// The delay runs from the first Poll, not from construction: with a delay of 2 and a first Poll at
// 10, initialization finishes at the first Poll at 12 or later.
void PublisherAnalyticsRecorder::Poll(double unscaledNow) {
    if (initialized) return;
    if (!startedAt) startedAt = unscaledNow;
    if (unscaledNow - *startedAt >= initDelay) FinishInitialization();
}

// The flag is set first, so a nested or repeated call does nothing. The record is sent before
// RaiseInitialized, which puts it ahead of events sent in response to that call.
void PublisherAnalyticsRecorder::FinishInitialization() {
    if (initialized) return;
    initialized = true;
    Send("initialized");
    RaiseInitialized();
}

// The one way to Write for all the events here, so a change to every record belongs in this
// method.
void PublisherAnalyticsRecorder::Send(const char* event, nlohmann::ordered_json fields) {
    AnalyticsRecord record;
    record.event = event;
    record.fields = std::move(fields);
    Write(record);
}

void PublisherAnalyticsRecorder::GameplayStarted() { Send("gameplayStarted"); }
void PublisherAnalyticsRecorder::MainMenuLoaded() { Send("mainMenuLoaded"); }
// The double braces make an object from key and value pairs: step 3 gives {"step": 3}.
void PublisherAnalyticsRecorder::TutorialStepStarted(int step) { Send("tutorialStepStarted", {{"step", step}}); }
void PublisherAnalyticsRecorder::TutorialStepCompleted() { Send("tutorialStepCompleted"); }
void PublisherAnalyticsRecorder::LevelStarted(int level) { Send("levelStarted", {{"level", level}}); }
void PublisherAnalyticsRecorder::LevelCompleted(int level) { Send("levelCompleted", {{"level", level}}); }
void PublisherAnalyticsRecorder::LevelFailed(int level) { Send("levelFailed", {{"level", level}}); }

void PublisherAnalyticsRecorder::RewardedAdSuggested(const std::string& placementId, PublisherPlacementType type) {
    Send("rewardedAdSuggested", {{"placementId", placementId}, {"placementType", ToString(type)}});
}

// Fields are added one by one to fix their order in the record.
void PublisherAnalyticsRecorder::ResourceFlow(const PublisherResourceFlow& flow) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields["flowType"] = ToString(flow.flowType);
    fields["currency"] = flow.currency;
    fields["amount"] = flow.amount;
    fields["finalAmount"] = flow.finalAmount;
    fields["reason"] = ToString(flow.reason);
    // Without a triggering event the key is still written, as null, so each resourceFlow record
    // has the same keys.
    fields["triggeringEventId"] = flow.triggeringEventId ? nlohmann::ordered_json(*flow.triggeringEventId) : nullptr;
    Send("resourceFlow", std::move(fields));
}

void PublisherAnalyticsRecorder::Checkpoint(const std::string& name) { Send("checkpoint", {{"name", name}}); }
void PublisherAnalyticsRecorder::MenuOpened(const std::string& menuName) { Send("menuOpened", {{"menu", menuName}}); }
void PublisherAnalyticsRecorder::MenuClosed(const std::string& menuName) { Send("menuClosed", {{"menu", menuName}}); }
void PublisherAnalyticsRecorder::TrackDesignEvent(const std::string& name, double value) {
    Send("designEvent", {{"name", name}, {"value", value}});
}
void PublisherAnalyticsRecorder::SetPushNotificationsEnabled(bool enabled) {
    Send("pushNotifications", {{"enabled", enabled}});
}

}  // namespace engine::device
