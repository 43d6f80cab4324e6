#pragma once
// Feeds the design-analytics service (engine::device::DesignAnalyticsSink). The service is initialised at
// most once per adapter: at registration, or lazily at the first report. With no service installed the
// reports are dropped and the adapter stays uninitialised, so it initialises once one appears.
#include "framework/KorvaAnalyticsAdapter.h"

namespace engine::device {
class DesignAnalyticsSink;
}

namespace KorvaKit::Analytics::Adapter {

class AnalyticsServiceAdapter final : public KorvaAnalyticsAdapter {
public:
    // `sink` null: the design-analytics service of engine::device::Current(), looked up at each call.
    explicit AnalyticsServiceAdapter(engine::device::DesignAnalyticsSink* sink = nullptr) : fixedSink(sink) {}

    void Init() override { Initialize(); }
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    void TrackLevelStart(std::string_view levelParam1, std::string_view levelParam2) override;
    void TrackLevelCompleted(std::string_view levelParam1, std::string_view levelParam2, int score) override;
    void TrackLevelFailed(std::string_view levelParam1, std::string_view levelParam2, int score) override;
    void TrackResourceEarning(std::string_view currencyType, float amount, std::string_view itemType,
                              std::string_view itemId) override;
    void TrackResourceSpending(std::string_view currencyType, float amount, std::string_view itemType,
                               std::string_view itemId) override;
    void TrackDesignEvent(std::string_view eventType, float value) override;
    void TrackDesignEvent(std::string_view eventType) override;
    void TrackDesignEvent(std::string_view eventType, const std::optional<AnalyticsData>& data, bool sendNow) override;

private:
    // Initialises lazily; null when no service is installed.
    engine::device::DesignAnalyticsSink* Ready();

    engine::device::DesignAnalyticsSink* fixedSink = nullptr;
    bool isInitialized = false;
};

}  // namespace KorvaKit::Analytics::Adapter
