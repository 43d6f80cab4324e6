#pragma once
// The notification state as a JSON document (the desktop's notifications.json):
//   { "permission": "Granted", "nextId": 3,
//     "channels": [ { "id", "name", "description", "importance": "High" } ],
//     "scheduled": [ { "id": 1, "channelId", "title", "text",
//                      "fireTime": { "hour", "minute", "second" },
//                      "repeat": { "days", "hours", "minutes" } } ] }
#include "engine/device/MemoryNotifications.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine::device {

nlohmann::ordered_json ToJson(const NotificationState& state);
// Reads what it can: an entry with a bad field is dropped and each problem is added to `errors` as
// "<file>: <field path>: <problem>". Returns false when the document as a whole is unusable.
bool FromJson(const nlohmann::json& document, const std::string& fileName, NotificationState& state,
              std::vector<std::string>& errors);

}  // namespace engine::device
