#pragma once
// The publisher's SDK as far as its own analytics go: progress calls, resource flows, menus, a checkpoint,
// its own design event and the push-notification switch. It initialises by itself a moment after start-up
// (see Initialized/OnInitialized); calls made before that are accepted.
#include "engine/events/Event.h"

#include <optional>
#include <string>

namespace engine::device {

// The numeric values are the SDK's own.
enum class PublisherFlowType { Undefined = 0, Source = 1, Sink = 2 };
enum class PublisherFlowReason {
    RewardedVideoAd = 0,
    InterstitialAd = 1,
    InAppPurchase = 2,
    Progression = 3,
    Obsolete = 4,
    Other = 5,
};
enum class PublisherPlacementType { Default = 0 };

struct PublisherResourceFlow {
    PublisherFlowType flowType = PublisherFlowType::Undefined;
    std::string currency;
    double amount = 0.0;
    double finalAmount = 0.0;
    PublisherFlowReason reason = PublisherFlowReason::Other;
    std::optional<std::string> triggeringEventId;
};

const char* ToString(PublisherFlowType type);
const char* ToString(PublisherFlowReason reason);
const char* ToString(PublisherPlacementType type);

class PublisherAnalyticsSink {
public:
    virtual ~PublisherAnalyticsSink() = default;

    virtual bool Initialized() const = 0;
    // Advances the SDK's start-up.
    virtual void Poll(double unscaledNow) = 0;

    virtual void GameplayStarted() = 0;
    virtual void MainMenuLoaded() = 0;
    virtual void TutorialStepStarted(int step) = 0;
    virtual void TutorialStepCompleted() = 0;
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level) = 0;
    virtual void LevelFailed(int level) = 0;
    virtual void RewardedAdSuggested(const std::string& placementId, PublisherPlacementType type) = 0;
    virtual void ResourceFlow(const PublisherResourceFlow& flow) = 0;
    virtual void Checkpoint(const std::string& name) = 0;
    virtual void MenuOpened(const std::string& menuName) = 0;
    virtual void MenuClosed(const std::string& menuName) = 0;
    virtual void TrackDesignEvent(const std::string& name, double value) = 0;
    virtual void SetPushNotificationsEnabled(bool enabled) = 0;

    Event<PublisherAnalyticsSink> OnInitialized;

protected:
    // The SDK's stand-ins report their initialisation through this.
    void RaiseInitialized() { OnInitialized.Raise(); }
};

}  // namespace engine::device
