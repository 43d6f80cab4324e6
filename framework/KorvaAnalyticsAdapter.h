#pragma once
// One analytics back end behind the hub. The hub calls these in registration order; an adapter turns them
// into calls of its service (or log lines).
#include "engine/device/AnalyticsTypes.h"

#include <optional>
#include <string_view>

namespace KorvaKit::Analytics::Adapter {

// Custom fields of a design event, in the caller's order; an entry may hold no value.
using AnalyticsData = engine::device::CustomFields;

class KorvaAnalyticsAdapter {
public:
    KorvaAnalyticsAdapter() = default;
    virtual ~KorvaAnalyticsAdapter() = default;
    KorvaAnalyticsAdapter(const KorvaAnalyticsAdapter&) = delete;
    KorvaAnalyticsAdapter& operator=(const KorvaAnalyticsAdapter&) = delete;

    virtual void Init() = 0;
    virtual void TrackLevelStart(std::string_view levelParam1, std::string_view levelParam2) = 0;
    virtual void TrackLevelCompleted(std::string_view levelParam1, std::string_view levelParam2, int score) = 0;
    virtual void TrackLevelFailed(std::string_view levelParam1, std::string_view levelParam2, int score) = 0;
    virtual void TrackResourceEarning(std::string_view currencyType, float amount, std::string_view itemType,
                                      std::string_view itemId) = 0;
    virtual void TrackResourceSpending(std::string_view currencyType, float amount, std::string_view itemType,
                                       std::string_view itemId) = 0;
    virtual void TrackDesignEvent(std::string_view eventType, float value) = 0;
    virtual void TrackDesignEvent(std::string_view eventType) = 0;
    // `data` may be absent, which is not the same as empty.
    virtual void TrackDesignEvent(std::string_view eventType, const std::optional<AnalyticsData>& data,
                                  bool sendNow) = 0;
};

}  // namespace KorvaKit::Analytics::Adapter
