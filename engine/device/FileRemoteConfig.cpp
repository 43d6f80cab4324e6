/*
 * Turns one JSON file into a single delivery of values to the RemoteConfig base. The first Poll
 * starts a clock, and the first one at or past the delay runs Fetch, which ends each of its paths
 * in one Deliver call, with an empty object when the file gave nothing usable.
 */
#include "engine/device/FileRemoteConfig.h"

#include "engine/base/Log.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine::device {

// A negative, infinite or NaN delay becomes 0, so the first Poll fetches at once.
FileRemoteConfig::FileRemoteConfig(std::filesystem::path path, double delaySeconds)
    : RemoteConfig(path.string()),
      file(std::move(path)),
      delay(std::isfinite(delaySeconds) && delaySeconds > 0.0 ? delaySeconds : 0.0) {}

void FileRemoteConfig::Poll(double unscaledNow) {
    if (fetched) return;
    if (!startedAt) startedAt = unscaledNow;
    if (unscaledNow - *startedAt < delay) return;
    // Set before the fetch, so a Poll made while the values are being delivered returns at once.
    fetched = true;
    Fetch();
}

void FileRemoteConfig::Fetch() {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        log::Info("remote config: {} not found; every key answers its default", file.string());
        Deliver(nlohmann::json::object(), false);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value; an empty file ends up there
    // too.
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || root.is_discarded()) {
        log::Warning("remote config {}: not valid JSON (or unreadable); every key answers its default", file.string());
        Deliver(nlohmann::json::object(), false);
        return;
    }
    if (!root.is_object()) {
        log::Warning("remote config {}: expected a JSON object of key/value pairs, got {}; every key answers its default",
                     file.string(), root.type_name());
        Deliver(nlohmann::json::object(), false);
        return;
    }
    log::Info("remote config: {} values from {}", root.size(), file.string());
    Deliver(std::move(root));
}

}  // namespace engine::device
