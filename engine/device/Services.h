#pragma once
// One of each device service, installed in one place by the app (desktop implementations) or by the test
// harness (recording fakes). Poll() advances all of them once per frame.
#include "engine/device/AdsNetwork.h"
#include "engine/device/DebugConsole.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "engine/device/DesignAnalyticsSink.h"
#include "engine/device/Haptics.h"
#include "engine/device/Notifications.h"
#include "engine/device/PublisherAnalyticsSink.h"
#include "engine/device/RemoteConfig.h"
#include "engine/device/WebClient.h"

#include <filesystem>
#include <memory>

namespace engine::device {

class RecordingAdsNetwork;
class RecordingDesignAnalytics;
class RecordingPublisherAnalytics;
class RecordingRemoteConfig;
class RecordingNotifications;
class RecordingHaptics;
class RecordingWebClient;

struct Services {
    std::unique_ptr<AdsNetwork> ads;
    std::unique_ptr<DesignAnalyticsSink> designAnalytics;
    std::unique_ptr<PublisherAnalyticsSink> publisherAnalytics;
    std::unique_ptr<RemoteConfig> remoteConfig;
    std::unique_ptr<Notifications> notifications;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<DeviceInfo> deviceInfo;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<DebugConsole> debugConsole;

    // Once per frame from the main loop, with the unscaled clock. Missing services are skipped.
    void Poll(double unscaledNow);
};

struct DesktopServicesOptions {
    double remoteConfigDelaySeconds = 1.0;
    double publisherInitDelaySeconds = 0.5;
    DesktopFlags flags;
};

// Everything backed by files in `dataDir` (created when missing): ads.json, remote-config.json,
// notifications.json and the two analytics-*.jsonl files.
Services MakeDesktopServices(const std::filesystem::path& dataDir, const DesktopServicesOptions& options = {});

// The fakes, with typed access for tests. The pointers stay valid while the matching member of `services`
// is not replaced.
struct RecordingServices {
    Services services;
    RecordingAdsNetwork* ads = nullptr;
    RecordingDesignAnalytics* designAnalytics = nullptr;
    RecordingPublisherAnalytics* publisherAnalytics = nullptr;
    RecordingRemoteConfig* remoteConfig = nullptr;
    RecordingNotifications* notifications = nullptr;
    RecordingHaptics* haptics = nullptr;
    FakeDeviceInfo* deviceInfo = nullptr;
    RecordingWebClient* web = nullptr;
};

// Ads, publisher start-up and remote configuration answer at the first Poll; web requests only as scripted.
RecordingServices MakeRecordingServices();

}  // namespace engine::device
