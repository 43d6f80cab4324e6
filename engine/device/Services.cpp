/*
 * Builds the two sets of device services and drives them. MakeDesktopServices wires the desktop
 * implementations to files under one directory, while MakeRecordingServices wires the fakes and
 * keeps typed pointers to them. Both return the set by value, so the caller becomes the owner.
 * From then on Poll must be called regularly, because web callbacks run only from there.
 */
#include "engine/device/Services.h"

#include "engine/base/Log.h"
#include "engine/device/AdsSettings.h"
#include "engine/device/CurlWebClient.h"
#include "engine/device/DesktopAnalytics.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/FileRemoteConfig.h"
#include "engine/device/LoggingHaptics.h"
#include "engine/device/RecordingAdsNetwork.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/RecordingHaptics.h"
#include "engine/device/RecordingNotifications.h"
#include "engine/device/RecordingRemoteConfig.h"
#include "engine/device/RecordingWebClient.h"
#include "engine/device/SimulatedAdsNetwork.h"

namespace engine::device {

// Design analytics, haptics, device info and the debug console are not polled. Web goes first, so
// whatever its callbacks change is in place before the other services are polled in the same
// frame.
void Services::Poll(double unscaledNow) {
    if (web) web->Poll();
    if (remoteConfig) remoteConfig->Poll(unscaledNow);
    if (publisherAnalytics) publisherAnalytics->Poll(unscaledNow);
    if (ads) ads->Poll(unscaledNow);
    if (notifications) notifications->Poll(unscaledNow);
}

Services MakeDesktopServices(const std::filesystem::path& dataDir, const DesktopServicesOptions& options) {
    // With an error_code, create_directories reports failure instead of throwing, and a directory
    // that already exists is no error. After a failure the set is still built, so the caller gets
    // services in either case.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) log::Error("device: cannot create the data directory {}: {}", dataDir.string(), ec.message());

    Services s;
    // The settings are read once, here; the network then keeps its own copy, which changes only
    // through SetSettings.
    s.ads = std::make_unique<SimulatedAdsNetwork>(LoadAdsSettings(dataDir / "ads.json"));
    s.designAnalytics = std::make_unique<JsonLinesDesignAnalytics>(dataDir / kDesignAnalyticsFileName);
    s.publisherAnalytics =
        std::make_unique<JsonLinesPublisherAnalytics>(dataDir / kPublisherAnalyticsFileName, options.publisherInitDelaySeconds);
    s.remoteConfig = std::make_unique<FileRemoteConfig>(dataDir / kRemoteConfigFileName, options.remoteConfigDelaySeconds);
    s.notifications = std::make_unique<DesktopNotifications>(dataDir / kNotificationsFileName);
    s.haptics = std::make_unique<LoggingHaptics>();
    s.deviceInfo = std::make_unique<DesktopDeviceInfo>(options.flags);
    s.web = std::make_unique<CurlWebClient>();
    s.debugConsole = std::make_unique<DebugConsole>();
    return s;
}

RecordingServices MakeRecordingServices() {
    RecordingServices r;
    // The fakes stay in locals of their concrete type because Services holds them as interfaces,
    // which would hide the recording side from tests.
    auto ads = std::make_unique<RecordingAdsNetwork>();
    auto designAnalytics = std::make_unique<RecordingDesignAnalytics>();
    auto publisher = std::make_unique<RecordingPublisherAnalytics>(0.0);
    auto remote = std::make_unique<RecordingRemoteConfig>(0.0);
    auto notifications = std::make_unique<RecordingNotifications>();
    auto haptics = std::make_unique<RecordingHaptics>();
    auto device = std::make_unique<FakeDeviceInfo>();
    auto web = std::make_unique<RecordingWebClient>();
    // The raw pointers must be taken before the moves below, since a moved-from unique_ptr is
    // null.
    r.ads = ads.get();
    r.designAnalytics = designAnalytics.get();
    r.publisherAnalytics = publisher.get();
    r.remoteConfig = remote.get();
    r.notifications = notifications.get();
    r.haptics = haptics.get();
    r.deviceInfo = device.get();
    r.web = web.get();
    // Moving a unique_ptr hands over ownership but leaves the object where it is, so the pointers
    // taken above stay right, also when `r` itself is returned.
    r.services.ads = std::move(ads);
    r.services.designAnalytics = std::move(designAnalytics);
    r.services.publisherAnalytics = std::move(publisher);
    r.services.remoteConfig = std::move(remote);
    r.services.notifications = std::move(notifications);
    r.services.haptics = std::move(haptics);
    r.services.deviceInfo = std::move(device);
    r.services.web = std::move(web);
    // No typed pointer is needed here: the member already has the concrete type.
    r.services.debugConsole = std::make_unique<DebugConsole>();
    return r;
}

}  // namespace engine::device
