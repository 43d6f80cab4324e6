#pragma once
// The publisher SDK's calls turned into AnalyticsRecords; the desktop file and the test fake only decide
// where a record goes. Also runs the SDK's start-up: initialised `initDelaySeconds` after the first Poll.
#include "engine/device/AnalyticsJson.h"
#include "engine/device/PublisherAnalyticsSink.h"

#include <optional>
#include <string>

namespace engine::device {

class PublisherAnalyticsRecorder : public PublisherAnalyticsSink {
public:
    bool Initialized() const override { return initialized; }
    void Poll(double unscaledNow) override;

    void GameplayStarted() override;
    void MainMenuLoaded() override;
    void TutorialStepStarted(int step) override;
    void TutorialStepCompleted() override;
    void LevelStarted(int level) override;
    void LevelCompleted(int level) override;
    void LevelFailed(int level) override;
    void RewardedAdSuggested(const std::string& placementId, PublisherPlacementType type) override;
    void ResourceFlow(const PublisherResourceFlow& flow) override;
    void Checkpoint(const std::string& name) override;
    void MenuOpened(const std::string& menuName) override;
    void MenuClosed(const std::string& menuName) override;
    void TrackDesignEvent(const std::string& name, double value) override;
    void SetPushNotificationsEnabled(bool enabled) override;

protected:
    explicit PublisherAnalyticsRecorder(double initDelaySeconds);
    virtual void Write(const AnalyticsRecord& record) = 0;
    // Ends the start-up now (raising OnInitialized) unless it has ended already.
    void FinishInitialization();

private:
    void Send(const char* event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

    double initDelay;
    std::optional<double> startedAt;
    bool initialized = false;
};

}  // namespace engine::device
