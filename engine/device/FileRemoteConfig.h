#pragma once
// Desktop remote configuration: the values are a JSON object in a file (remote-config.json in the data
// directory), "fetched" `delaySeconds` after the first Poll, as a real store answers a moment after
// start-up. A missing file gives an initialised store with no values (said once, at info); a broken one the
// same with a warning. Only a file that was read warns about the keys it lacks.
#include "engine/device/RemoteConfig.h"

#include <filesystem>
#include <optional>

namespace engine::device {

inline constexpr const char* kRemoteConfigFileName = "remote-config.json";

class FileRemoteConfig final : public RemoteConfig {
public:
    FileRemoteConfig(std::filesystem::path file, double delaySeconds);

    void Poll(double unscaledNow) override;
    const std::filesystem::path& File() const { return file; }

private:
    void Fetch();

    std::filesystem::path file;
    double delay;
    std::optional<double> startedAt;
    bool fetched = false;
};

}  // namespace engine::device
