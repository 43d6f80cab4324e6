#pragma once
// The analytics hub: every report goes to each registered adapter in registration order. An adapter that
// throws is logged and skipped for that report; the adapters after it still get it and the caller never
// sees the error (a broken back end must not break a purchase or a level end).
#include "framework/KorvaAnalyticsAdapter.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace KorvaKit::Analytics {

class KorvaAnalytics {
public:
    KorvaAnalytics() = delete;

    // Appends the adapter (the same one may be added again, and then gets every report twice) and calls
    // its Init. A null adapter is refused with a warning.
    static void AddAdapter(std::shared_ptr<Adapter::KorvaAnalyticsAdapter> adapter);
    // Drops every adapter without telling them.
    static void ClearAllAdapters();
    static std::size_t AdapterCount();

    static void TrackLevelStart(std::string_view levelParam1, std::string_view levelParam2);
    static void TrackLevelCompleted(std::string_view levelParam1, std::string_view levelParam2, int score);
    static void TrackLevelFailed(std::string_view levelParam1, std::string_view levelParam2, int score);
    static void TrackResourceEarning(std::string_view currencyType, float amount, std::string_view itemType,
                                     std::string_view itemId);
    static void TrackResourceSpending(std::string_view currencyType, float amount, std::string_view itemType,
                                      std::string_view itemId);
    static void TrackDesignEvents(std::string_view eventName, float value);
    static void TrackDesignEvents(std::string_view eventName);
    static void TrackDesignEvent(std::string_view eventName, const std::optional<Adapter::AnalyticsData>& data,
                                 bool sendNow);
};

}  // namespace KorvaKit::Analytics
