#pragma once
// Writes every report to the engine log as one informational line (the editor and desktop stand-in for a
// real analytics service).
#include "framework/KorvaAnalyticsAdapter.h"

namespace KorvaKit::Analytics::Adapter {

class DebugAnalyticsAdapter final : public KorvaAnalyticsAdapter {
public:
    void Init() override;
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
};

}  // namespace KorvaKit::Analytics::Adapter
