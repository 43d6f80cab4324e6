#pragma once
// Desktop analytics: each SDK's calls go, one JSON object per line, to its own file in the data directory
// (analytics-design.jsonl, analytics-publisher.jsonl). Each line is
//   {"seq": n, "time": "2024-05-01T12:00:00.123Z", "event": "...", ...the call's fields}
#include "engine/device/DesignAnalyticsSink.h"
#include "engine/device/JsonLinesFile.h"
#include "engine/device/PublisherAnalyticsRecorder.h"

#include <cstdint>
#include <filesystem>

namespace engine::device {

inline constexpr const char* kDesignAnalyticsFileName = "analytics-design.jsonl";
inline constexpr const char* kPublisherAnalyticsFileName = "analytics-publisher.jsonl";

class JsonLinesDesignAnalytics final : public DesignAnalyticsSink {
public:
    explicit JsonLinesDesignAnalytics(std::filesystem::path file);

    void Initialize() override;
    bool Initialized() const override { return initialized; }
    void TrackProgression(const ProgressionEvent& event) override;
    void TrackResource(const ResourceEvent& event) override;
    void TrackDesign(const DesignEvent& event) override;

    const JsonLinesFile& File() const { return file; }

private:
    void Write(const AnalyticsRecord& record);

    JsonLinesFile file;
    std::uint64_t seq = 0;
    bool initialized = false;
};

class JsonLinesPublisherAnalytics final : public PublisherAnalyticsRecorder {
public:
    JsonLinesPublisherAnalytics(std::filesystem::path file, double initDelaySeconds);

    const JsonLinesFile& File() const { return file; }

private:
    void Write(const AnalyticsRecord& record) override;

    JsonLinesFile file;
    std::uint64_t seq = 0;
};

}  // namespace engine::device
