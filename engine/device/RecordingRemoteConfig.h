#pragma once
// Test fake of the remote-configuration store: the test sets the values and decides when they arrive.
#include "engine/device/RemoteConfig.h"

#include <optional>
#include <string>

namespace engine::device {

class RecordingRemoteConfig final : public RemoteConfig {
public:
    // With a delay the values arrive that long after the first Poll; without one only CompleteFetch()
    // delivers them.
    explicit RecordingRemoteConfig(std::optional<double> delaySeconds = std::nullopt);

    // Before the fetch the value waits for it; after, it changes at once.
    void Set(const std::string& key, nlohmann::json value);
    void Remove(const std::string& key);
    // Delivers the values set so far and raises OnInitialized (once).
    void CompleteFetch();

    void Poll(double unscaledNow) override;

private:
    nlohmann::json staged = nlohmann::json::object();
    std::optional<double> delay;
    std::optional<double> startedAt;
};

}  // namespace engine::device
