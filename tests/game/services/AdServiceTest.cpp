// The advertisement service over the network adapter: pacing on a fake unscaled clock, one outcome for
// every request whatever order the SDK reports in, and a loading loop that outlives scene loads.
#include "ManualAdsNetwork.h"

#include "engine/device/RecordingAdsNetwork.h"
#include "engine/device/Services.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tweens.h"
#include "game/services/AdManager.h"
#include "game/services/DebugAdAdapter.h"
#include "game/services/SelvaneAdAdapter.h"
#include "game/ui/BlockInputUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Dorvane::Ads::AdCategory;
using Dorvane::Ads::AdIds;
using Dorvane::Ads::AdManager;
using Dorvane::Ads::SelvaneAdAdapter;
using DorvaneTests::ManualAdsNetwork;

// Runs the ad manager against a network that reports only what a test raises. Pacing reads the
// settable clock in now, while timeouts and the loading loop follow the time stepped on the
// harness.
class AdService : public ::testing::Test {
protected:
    AdService() {
        blocker = h.GetWorld().CreateObject("Blocker").AddComponent<Dorvane::BlockInputUI>();
        // The clock is static and captures this fixture, so each test installs its own, and it
        // must be in place before Initialize.
        AdManager::UnscaledClock = [this] { return now; };
        ads.Initialize(std::make_unique<SelvaneAdAdapter>(&network, "test-key"));
    }
    ~AdService() override { ads.OnDisable(); }

    bool Blocked() const { return blocker->IsOn(); }
    // Requests a rewarded ad and counts what its caller hears.
    void RequestRewarded() {
        // Both callbacks only count, so a test can see an outcome that is missing, doubled or of
        // the wrong kind.
        ads.ShowRewardAd(AdIds::rv_revive_player, [this] { ++successes; }, [this] { ++failures; });
    }

    engine::testing::Harness h;
    Dorvane::BlockInputUI* blocker = nullptr;
    ManualAdsNetwork network;
    AdManager ads;
    double now = 0.0;
    int successes = 0;
    int failures = 0;
};

TEST_F(AdService, InterstitialPacingStartsAt180AndTheBoundaryIsStrict) {
    h.Step();  // the remote configuration answers: 120 s between interstitials, 200 s after a rewarded ad
    EXPECT_FLOAT_EQ(AdManager::IS_INTERVAL_DEFAULT, 120.0f);
    EXPECT_FLOAT_EQ(AdManager::IS_INTERVAL_AFTER_RV, 200.0f);
    EXPECT_FLOAT_EQ(ads.CurrentInterstitialInterval(), 180.0f) << "the interval in force stays until the next ad";

    int ends = 0;
    // The first ad is measured from clock 0 with 180 s in force: 180.0 is not more than 180, so
    // the caller goes on without an ad, and 180.5 shows one.
    now = 180.0;
    ads.ShowInterstitialAd(AdIds::int_level_start, [&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(network.shows.empty()) << "exactly at the interval nothing is shown";

    now = 180.5;
    ads.ShowInterstitialAd(AdIds::int_level_start, [&] { ++ends; });
    ASSERT_EQ(network.shows, std::vector<std::string>{"int_level_start"});
    EXPECT_EQ(ends, 1) << "the caller goes on when the ad closes";
    // The interval is counted from the moment the ad closes, not from when it was shown: shown at
    // 180.5, closed at 190.
    now = 190.0;
    network.Raise("close", engine::device::AdFormat::Interstitial);
    EXPECT_EQ(ends, 2);
    EXPECT_DOUBLE_EQ(ads.LastAdShownAt(), 190.0);
    EXPECT_FLOAT_EQ(ads.CurrentInterstitialInterval(), 120.0f);

    now = 300.0;
    RequestRewarded();
    network.Raise("reward");
    network.Raise("close");
    EXPECT_EQ(successes, 1);
    EXPECT_FLOAT_EQ(ads.CurrentInterstitialInterval(), 200.0f);
    // The rewarded ad ended at 300, so 499 is 199 s later. That would pass the 120 s rule but not
    // the 200 s one; 500.5 is 200.5 s later and passes both.
    now = 499.0;
    ads.ShowInterstitialAd(AdIds::int_level_end, [&] { ++ends; });
    // The two shows are the first interstitial and the rewarded ad.
    EXPECT_EQ(network.shows.size(), 2u) << "200 s after the rewarded ad's end, not 120";
    now = 500.5;
    ads.ShowInterstitialAd(AdIds::int_level_end, [&] { ++ends; });
    EXPECT_EQ(network.shows.back(), "int_level_end");
}

// One row of the table: the events the network raises, in order, and the counts the caller must
// end up with.
struct Ordering {
    const char* name;
    std::vector<std::string> events;
    int successes;
    int failures;
};

TEST_F(AdService, EverySdkOrderingGivesExactlyOneOutcomeAndHidesTheBlocker) {
    // The close settles the outcome: a reward raised before it counts as success, one raised after
    // it comes too late and the failure stands. An empty event list means the timeout has to end
    // the ad.
    const std::vector<Ordering> table{
        {"reward then close", {"reward", "close"}, 1, 0},
        {"close without reward", {"close"}, 0, 1},
        {"show failed then close", {"fail", "close"}, 0, 1},
        {"reward after close", {"close", "reward"}, 0, 1},
        {"reward twice", {"reward", "reward", "close"}, 1, 0},
        {"never answers", {}, 0, 1},
    };
    for (const Ordering& row : table) {
        // The rows share one manager, so each also proves that the row before left nothing open
        // that would refuse the next request.
        successes = failures = 0;
        RequestRewarded();
        EXPECT_TRUE(Blocked()) << row.name;
        for (const std::string& event : row.events) network.Raise(event);
        // Stepping the harness one second past the limit triggers the timeout; the pacing clock
        // does not move here.
        if (row.events.empty()) h.StepSeconds(AdManager::kShowTimeout + 1.0);
        EXPECT_EQ(successes, row.successes) << row.name;
        EXPECT_EQ(failures, row.failures) << row.name;
        EXPECT_FALSE(Blocked()) << row.name;
        EXPECT_FALSE(ads.IsRewardedOpen()) << row.name;
        // anything the SDK says later about an ad that already ended changes nothing
        network.Raise("reward");
        network.Raise("close");
        // The sum catches a late success added on top of a failure, as well as the same callback
        // running twice.
        EXPECT_EQ(successes + failures, 1) << row.name;
    }
}

TEST_F(AdService, ASecondRewardedRequestFailsAtOnceAndTheFirstCallerStillHearsBack) {
    RequestRewarded();
    int secondFailed = 0;
    // The second request is turned down while the first is still open. It must neither reach the
    // network nor replace the first caller's callbacks, which the later reward and close still
    // have to find.
    ads.ShowRewardAd(AdIds::rv_free_stars, [] { FAIL() << "the second request never succeeds"; }, [&] { ++secondFailed; });
    EXPECT_EQ(secondFailed, 1);
    EXPECT_EQ(network.shows.size(), 1u);
    network.Raise("reward");
    network.Raise("close");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(AdService, NothingReadyFailsAtOnceWithoutBlocking) {
    network.rewardedReady = false;
    RequestRewarded();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(Blocked());
    // Both callbacks are optional, and a refused request without them must not try to call one.
    ads.ShowRewardAd(AdIds::rv_health_pack);  // no callbacks: nothing happens
    EXPECT_TRUE(network.shows.empty());
}

TEST_F(AdService, TheInterstitialEndRunsOnceOnEveryPath) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> paths{
        {"closed", {"close"}}, {"display failed", {"fail"}}, {"failed then closed", {"fail", "close"}}, {"never answers", {}}};
    for (const auto& [name, events] : paths) {
        int ends = 0;
        // A thousand seconds is longer than every pacing interval, so each request is really
        // shown. A request refused by pacing would run the end callback at once and fail the check
        // for 0 below.
        now += 1000.0;
        ads.ShowInterstitialAd(AdIds::int_level_failed, [&] { ++ends; });
        EXPECT_EQ(ends, 0) << name;
        for (const std::string& event : events) network.Raise(event, engine::device::AdFormat::Interstitial);
        if (events.empty()) h.StepSeconds(AdManager::kShowTimeout + 1.0);
        // An extra close after every path: a second one for "closed", a first but late one for
        // "never answers". Neither may run the end callback again.
        network.Raise("close", engine::device::AdFormat::Interstitial);
        EXPECT_EQ(ends, 1) << name;
    }
    int ends = 0;
    // With no ad to wait for, the end callback runs inside the call itself, so the game flow is
    // not held up.
    network.interstitialReady = false;
    now += 1000.0;
    ads.ShowInterstitialAd(AdIds::int_level_failed, [&] { ++ends; });
    EXPECT_EQ(ends, 1) << "nothing ready";
}

TEST_F(AdService, LoadingAsksPerKindAndTheLoopSurvivesAKillAll) {
    EXPECT_TRUE(network.rewardedLoads.empty()) << "a rewarded ad was ready at start";
    // Taken as a baseline because start-up has already asked for a banner; only growth from here
    // on matters.
    const int bannerLoads = network.bannerLoads;
    EXPECT_GE(bannerLoads, 1);
    network.rewardedReady = false;
    network.interstitialReady = false;
    // Tells the manager that the banner has loaded, while the other two kinds are now marked as
    // not ready and need loading.
    network.Raise("banner");
    engine::Tweens::KillAll();  // a scene load
    h.StepSeconds(AdManager::LOAD_AD_INTERVAL + 0.1);
    // One pass asks once for each rewarded placement, 24 in all, and once for each of the 5
    // interstitial placements.
    EXPECT_EQ(network.rewardedLoads.size(), 24u);
    EXPECT_EQ(network.rewardedLoads.front(), "rv_roulette");
    EXPECT_EQ(network.rewardedLoads.back(), "rv_health_pack");
    EXPECT_EQ(network.interstitialLoads.size(), 5u);
    EXPECT_EQ(network.bannerLoads, bannerLoads) << "a loaded banner is not loaded again";
    engine::Tweens::KillAll();
    h.StepSeconds(AdManager::LOAD_AD_INTERVAL);
    // A second pass after another kill adds 24 more, so the loop goes on rather than having had a
    // single run already pending.
    EXPECT_EQ(network.rewardedLoads.size(), 48u);
}

TEST_F(AdService, TheRecordingNetworkCarriesARealRewardedAdEndToEnd) {
    // A second manager, on the harness's own ads service instead of the hand-driven network, so
    // nothing is raised by the test: the answers come from stepping frames.
    AdManager real;
    real.Initialize(std::make_unique<SelvaneAdAdapter>(h.Services().ads, "test-key"));
    h.Step(3);
    ASSERT_TRUE(real.IsAdReady(AdCategory::RewardAd));
    int granted = 0;
    real.ShowRewardAd(AdIds::rv_skip_level, [&] { ++granted; }, [] { FAIL(); });
    h.Step(3);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(Blocked());
    // The fixture's destructor only disables its own manager, so this one is shut down here,
    // before it goes out of scope.
    real.OnDisable();
}

// The adapter is never handed the harness, yet stepping the harness is what finishes the simulated
// ad, so the harness has to be built first.
TEST(DebugAdAdapter, IsNotReadyWhileASimulatedAdRunsAndRewardsOne) {
    engine::testing::Harness h;
    Dorvane::Ads::DebugAdAdapter adapter;
    adapter.InitializeAdapter();
    adapter.SimulateSuccess = true;
    int amount = 0;
    adapter.OnRvAdSuccess = [&](int value) { amount = value; };
    adapter.ShowRewardAd("rv_roulette");
    // Asks about the other kind on purpose: a running rewarded ad makes interstitials unavailable
    // too.
    EXPECT_FALSE(adapter.IsAdReady(AdCategory::InterstitialAd));
    h.StepSeconds(2.1);
    EXPECT_EQ(amount, 1);
    EXPECT_TRUE(adapter.IsAdReady(AdCategory::RewardAd));
}

}  // namespace
