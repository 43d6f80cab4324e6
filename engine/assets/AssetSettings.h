#pragma once
// How an AssetSystem finds content and how it behaves.
#include <cstddef>
#include <filesystem>

namespace engine {

namespace device {
class WebClient;
}

struct AssetSettings {
    // The content pack: catalog.json, scenes/, templates/, assets/.
    std::filesystem::path contentFolder = "content";
    // Downloaded remote bundles; empty: <data directory>/content-cache.
    std::filesystem::path cacheFolder;
    // Simulated load time: an operation completes no sooner than this many frames after it was started
    // (at least 1, so completion always comes in a later frame) and this much unscaled time.
    int latencyFrames = 1;
    double latencySeconds = 0.0;
    // Bundles from a folder are copied at most this much per frame, so a download takes several frames.
    std::size_t downloadBytesPerFrame = 256u * 1024u;
    // Bundles from a URL are fetched through this client (polled by the system); none: they fail.
    device::WebClient* webClient = nullptr;
    double webTimeoutSeconds = 30.0;
    // Off for content checks: data assets load without their enable hooks.
    bool runEnableHooks = true;
    // On for content checks: bundled files are read straight from folder sources, not from the cache.
    bool bundlesFromSource = false;
};

}  // namespace engine
