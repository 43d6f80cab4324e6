/*
 * The design fake stores progression, resource and design events in one list of variants, so their
 * order relative to each other is kept. The publisher fake overrides only where records go:
 * PublisherAnalyticsRecorder turns the SDK calls into records and hands them to Write.
 */
#pragma once
// Test fakes of both analytics SDKs: they keep every call in memory.
#include "engine/device/DesignAnalyticsSink.h"
#include "engine/device/PublisherAnalyticsRecorder.h"

#include <string_view>
#include <vector>

namespace engine::device {

class RecordingDesignAnalytics final : public DesignAnalyticsSink {
public:
    void Initialize() override;
    // Clear() empties the events but leaves the count, so the sink stays initialised.
    bool Initialized() const override { return initializeCount > 0; }
    void TrackProgression(const ProgressionEvent& event) override { events.emplace_back(event); }
    void TrackResource(const ResourceEvent& event) override { events.emplace_back(event); }
    void TrackDesign(const DesignEvent& event) override { events.emplace_back(event); }

    int InitializeCount() const { return initializeCount; }
    const std::vector<DesignAnalyticsEvent>& Events() const { return events; }
    std::vector<DesignEvent> DesignEvents() const;
    std::vector<ResourceEvent> ResourceEvents() const;
    std::vector<ProgressionEvent> ProgressionEvents() const;
    void Clear() { events.clear(); }

private:
    // A counter rather than a flag, so a test can tell one Initialize() from two.
    int initializeCount = 0;
    std::vector<DesignAnalyticsEvent> events;
};

class RecordingPublisherAnalytics final : public PublisherAnalyticsRecorder {
public:
    // 0: initialised at the first Poll.
    explicit RecordingPublisherAnalytics(double initDelaySeconds = 0.0) : PublisherAnalyticsRecorder(initDelaySeconds) {}

    // Ends the start-up at once.
    void CompleteInitialization() { FinishInitialization(); }

    // Refers to the live list, which grows with later calls and is emptied by Clear(); the
    // overload taking a name returns copies.
    const std::vector<AnalyticsRecord>& Records() const { return records; }
    std::vector<AnalyticsRecord> Records(std::string_view event) const;
    std::size_t Count(std::string_view event) const;
    void Clear() { records.clear(); }

private:
    void Write(const AnalyticsRecord& record) override { records.push_back(record); }

    std::vector<AnalyticsRecord> records;
};

}  // namespace engine::device
