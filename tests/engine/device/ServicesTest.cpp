/*
 * Checks the two ways of building a full set of services. The desktop set reads its settings from
 * a data directory and writes its analytics logs there; the recording set is made of fakes that a
 * test can also reach directly. In both, Poll moves the delayed work forward, so results are
 * checked only after polling.
 */
#include "TempDir.h"

#include "engine/device/RecordingAdsNetwork.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/RecordingRemoteConfig.h"
#include "engine/device/Services.h"

#include <gtest/gtest.h>

namespace engine::device {
namespace {

TEST(Services, DesktopServicesReadAndWriteTheDataDirectory) {
    testing::TempDir dir;
    const auto data = dir / "profile";
    // Must come first, because opening an ofstream does not create missing directories.
    std::filesystem::create_directories(data);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the services are built.
    std::ofstream(data / "ads.json") << R"({"fillRate": 0, "initLatencySeconds": 0})";
    std::ofstream(data / "remote-config.json") << R"({"I_FIRST_IS_LEVEL": 3})";

    DesktopServicesOptions options;
    // Without delays the single Poll(0.0) below is enough for the config and the publisher
    // analytics.
    options.remoteConfigDelaySeconds = 0.0;
    options.publisherInitDelaySeconds = 0.0;
    Services s = MakeDesktopServices(data, options);
    ASSERT_TRUE(s.ads && s.designAnalytics && s.publisherAnalytics && s.remoteConfig && s.notifications &&
                s.haptics && s.deviceInfo && s.web && s.debugConsole);

    int loadFailures = 0;
    Subscription sub = s.ads->OnAdLoadFailed.Subscribe([&](const AdInfo&, const AdError&) { ++loadFailures; });
    s.ads->Initialize("key");
    s.Poll(0.0);
    s.ads->LoadRewarded("rv_a");
    // Polls nine times, from 0.5 to 4.5, which gives the load time to fail; one request must
    // report exactly one failure.
    for (double t = 0.5; t < 5.0; t += 0.5) s.Poll(t);
    EXPECT_EQ(loadFailures, 1) << "ads.json's fill rate of 0 applies";
    EXPECT_EQ(s.remoteConfig->GetInt("I_FIRST_IS_LEVEL", 5), 3);
    EXPECT_TRUE(s.publisherAnalytics->Initialized());
    s.designAnalytics->TrackDesign({"MainMenuLoaded", std::nullopt, std::nullopt});
    EXPECT_TRUE(std::filesystem::exists(data / "analytics-design.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(data / "analytics-publisher.jsonl"));
    EXPECT_GT(s.deviceInfo->Dpi(), 0.0f);
}

TEST(Services, RecordingServicesExposeTheirFakes) {
    RecordingServices r = MakeRecordingServices();
    // The extra pointers refer to the same objects the services hold, so they are usable only as
    // long as those services live.
    EXPECT_EQ(r.services.ads.get(), r.ads);
    EXPECT_EQ(r.services.designAnalytics.get(), r.designAnalytics);
    EXPECT_EQ(r.services.remoteConfig.get(), r.remoteConfig);
    r.remoteConfig->Set("I_IS_FREQUENCY", 60);
    r.services.Poll(0.0);
    EXPECT_TRUE(r.services.remoteConfig->Initialized());
    EXPECT_EQ(r.services.remoteConfig->GetInt("I_IS_FREQUENCY", 120), 60);
    EXPECT_TRUE(r.services.publisherAnalytics->Initialized());
    EXPECT_EQ(r.services.deviceInfo->Dpi(), kFallbackDpi);
}

}  // namespace
}  // namespace engine::device
