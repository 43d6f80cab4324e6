/*
 * Keeps values in `staged` until delivery, then edits the base's live values directly.
 */
#include "engine/device/RecordingRemoteConfig.h"

#include <utility>

namespace engine::device {

RecordingRemoteConfig::RecordingRemoteConfig(std::optional<double> delaySeconds)
    : RemoteConfig("(test values)"), delay(delaySeconds) {}

void RecordingRemoteConfig::Set(const std::string& key, nlohmann::json value) {
    if (Initialized())
        Values()[key] = std::move(value);
    else
        staged[key] = std::move(value);
}

void RecordingRemoteConfig::Remove(const std::string& key) {
    if (Initialized())
        Values().erase(key);
    else
        staged.erase(key);
}

void RecordingRemoteConfig::CompleteFetch() {
    if (Initialized()) return;
    // The exchange leaves `staged` an empty object. After this, Set and Remove work on Values().
    Deliver(std::exchange(staged, nlohmann::json::object()));
}

// The delay counts from the first Poll, not from construction: with a delay of 2 and a first Poll
// at 10, the values arrive at the first Poll at or after 12. A delay of 0 delivers in the first
// Poll.
void RecordingRemoteConfig::Poll(double unscaledNow) {
    if (Initialized() || !delay) return;
    if (!startedAt) startedAt = unscaledNow;
    if (unscaledNow - *startedAt >= *delay) CompleteFetch();
}

}  // namespace engine::device
