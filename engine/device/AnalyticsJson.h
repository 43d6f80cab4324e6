#pragma once
// JSON forms of analytics events, shared by the files on the desktop and the recording fakes.
#include "engine/device/AnalyticsTypes.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine::device {

// One call of an SDK as a name and its arguments in order.
struct AnalyticsRecord {
    std::string event;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
};

nlohmann::ordered_json ToJson(const AnalyticsValue& value);
nlohmann::ordered_json ToJson(const CustomFields& fields);
AnalyticsRecord ToRecord(const DesignAnalyticsEvent& event);

const char* ToString(ProgressionStatus status);
const char* ToString(ResourceFlowType flow);

}  // namespace engine::device
