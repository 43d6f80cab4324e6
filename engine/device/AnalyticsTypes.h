#pragma once
// The events the design-analytics service takes: level progression, resource flows and design events.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine::device {

// A custom field's value; monostate is an empty (null) value.
using AnalyticsValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
// Kept in the caller's order.
using CustomFields = std::vector<std::pair<std::string, AnalyticsValue>>;

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlowType { Source, Sink };

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression01;
    std::string progression02;
    std::optional<int> score;
};

struct ResourceEvent {
    ResourceFlowType flow = ResourceFlowType::Source;
    std::string currency;
    double amount = 0.0;
    std::string itemType;
    std::string itemId;
};

struct DesignEvent {
    std::string eventId;  // colon-separated path, e.g. "LevelStarted:Level_3:Rifle"
    std::optional<double> value;
    std::optional<CustomFields> fields;  // none and empty are different things to the service
};

using DesignAnalyticsEvent = std::variant<ProgressionEvent, ResourceEvent, DesignEvent>;

}  // namespace engine::device
