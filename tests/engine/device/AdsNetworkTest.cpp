/*
 * Checks the simulated and the recording ad network through the events they raise. An EventLog
 * subscribes to the network before any request is made and files events under the request id that
 * the Load and Show calls return, so a test can compare whole sequences per request. The tests
 * pass made-up times in seconds to Poll, which lets them step through latencies and show durations
 * without waiting. A request's events are looked for only after a later Poll, because the call
 * itself is expected to raise nothing.
 */
#include "engine/base/Random.h"
#include "engine/device/RecordingAdsNetwork.h"
#include "engine/device/SimulatedAdsNetwork.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine::device {
namespace {

// Every event the network raises, per request id, in order.
class EventLog {
public:
    // The handlers capture this, so the log must stay at one address while it is subscribed. The
    // tests declare it after the network, so it is destroyed while the network still exists.
    explicit EventLog(AdsNetwork& ads) {
        subs += ads.OnAdLoaded.Subscribe([this](const AdInfo& i) { Add(i, "loaded"); });
        subs += ads.OnAdLoadFailed.Subscribe([this](const AdInfo& i, const AdError& e) {
            Add(i, "loadFailed");
            // Only the latest code is kept per request; the event list still shows each failure.
            errors[i.requestId] = e.code;
        });
        subs += ads.OnAdDisplayed.Subscribe([this](const AdInfo& i) { Add(i, "displayed"); });
        subs += ads.OnAdDisplayFailed.Subscribe([this](const AdInfo& i, const AdError& e) {
            Add(i, "displayFailed");
            errors[i.requestId] = e.code;
        });
        subs += ads.OnAdClicked.Subscribe([this](const AdInfo& i) { Add(i, "clicked"); });
        subs += ads.OnAdClosed.Subscribe([this](const AdInfo& i) { Add(i, "closed"); });
        subs += ads.OnAdRewarded.Subscribe([this](const AdInfo& i, const AdReward&) { Add(i, "rewarded"); });
    }

    // An id without events gives an empty list instead of an error, so a test can assert that
    // nothing has been raised yet.
    std::vector<std::string> Of(AdRequestId id) const {
        auto it = events.find(id);
        return it == events.end() ? std::vector<std::string>{} : it->second;
    }
    // A show ends in either "closed" or "displayFailed". The sequence displayed, rewarded, closed
    // therefore counts as 1, and a show still on screen as 0. A "loadFailed" is not counted, since
    // it ends a load and not a show.
    int Terminals(AdRequestId id) const {
        int n = 0;
        for (const std::string& e : Of(id)) n += (e == "closed" || e == "displayFailed") ? 1 : 0;
        return n;
    }
    // Throws std::out_of_range if the request never failed, so a missing failure cannot pass as
    // some default code.
    AdErrorCode Error(AdRequestId id) const { return errors.at(id); }
    // Sums over all ids, which also catches events filed under a request the test did not expect.
    std::size_t Total() const {
        std::size_t n = 0;
        for (const auto& [id, list] : events) n += list.size();
        return n;
    }

private:
    void Add(const AdInfo& info, const char* what) { events[info.requestId].push_back(what); }

    SubscriptionSet subs;
    std::map<AdRequestId, std::vector<std::string>> events;
    std::map<AdRequestId, AdErrorCode> errors;
};

// An initialised network with one ad of `format` loaded, at time 1.
void Prepare(AdsNetwork& ads, AdFormat format) {
    ads.Initialize("app-key");
    // Lets initialisation finish before the load is requested; the Poll at 1.0 then gives the load
    // time to arrive.
    ads.Poll(0.0);
    if (format == AdFormat::Rewarded)
        ads.LoadRewarded("rv_a");
    else
        ads.LoadInterstitial("int_a");
    ads.Poll(1.0);
    // A failed ASSERT returns from this helper only, and the calling test carries on.
    ASSERT_TRUE(ads.IsReady(format));
}

using Events = std::vector<std::string>;

// The expected list is compared as a whole, so an extra, missing or reordered event fails the
// case.
struct OutcomeCase {
    AdViewerOutcome outcome;
    AdFormat format;
    Events expected;
};

class AdOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(AdOutcomes, EachShowEndsInExactlyOneOutcomeAfterItsDuration) {
    const OutcomeCase& c = GetParam();
    AdsSimulationSettings settings = AdsSimulationSettings::Always(c.outcome);
    // The show is asked for after the Poll at 1.0. With 4 seconds, a skip at half the duration
    // cannot end before 3.0 and a completion not before 5.0, so the Poll at 2.5 comes before both.
    settings.showSeconds = 4.0;
    SimulatedAdsNetwork ads(settings);
    EventLog log(ads);
    Prepare(ads, c.format);

    const AdRequestId id = c.format == AdFormat::Rewarded ? ads.ShowRewarded("rv_a") : ads.ShowInterstitial("int_a");
    EXPECT_TRUE(log.Of(id).empty()) << "nothing may be raised from inside the call";
    EXPECT_FALSE(ads.IsReady(c.format)) << "the shown ad is used up";
    ads.Poll(1.5);
    ads.Poll(2.5);  // mid-show: a skip (half the duration) or a completion must not have ended yet
    // A failed show has no duration to wait for, so it may have ended by now; the other outcomes
    // must not have.
    EXPECT_LE(log.Terminals(id), c.outcome == AdViewerOutcome::FailedToShow ? 1 : 0);
    // Runs well past 5.0, so a show that is going to end has ended by the time the full list is
    // compared.
    for (double t = 3.0; t <= 10.0; t += 0.5) ads.Poll(t);

    EXPECT_EQ(log.Of(id), c.expected);
    // A show that never answers holds the screen even after its 4 seconds are over.
    EXPECT_EQ(ads.IsShowing(), c.outcome == AdViewerOutcome::NeverAnswers);
}

// Only the completed rewarded ad expects "rewarded": a skip closes without it, and an interstitial
// has none to give. The show that never answers expects no event at all, not even "displayed".
INSTANTIATE_TEST_SUITE_P(
    SimulatedAdsNetwork, AdOutcomes,
    ::testing::Values(
        OutcomeCase{AdViewerOutcome::Completed, AdFormat::Rewarded, Events{"displayed", "rewarded", "closed"}},
        OutcomeCase{AdViewerOutcome::Completed, AdFormat::Interstitial, Events{"displayed", "closed"}},
        OutcomeCase{AdViewerOutcome::Skipped, AdFormat::Rewarded, Events{"displayed", "closed"}},
        OutcomeCase{AdViewerOutcome::Skipped, AdFormat::Interstitial, Events{"displayed", "closed"}},
        OutcomeCase{AdViewerOutcome::FailedToShow, AdFormat::Rewarded, Events{"displayFailed"}},
        OutcomeCase{AdViewerOutcome::FailedToShow, AdFormat::Interstitial, Events{"displayFailed"}},
        OutcomeCase{AdViewerOutcome::NeverAnswers, AdFormat::Rewarded, Events{}}));

TEST(SimulatedAdsNetwork, MixedPolicyGivesEveryShowOneTerminalEvent) {
    // A fixed seed makes the random outcomes and clicks the same on each run.
    random::Seed(1234);
    AdsSimulationSettings settings;
    settings.fillRate = 1.0;
    settings.clickRate = 0.3;
    // Three outcomes are equally likely and one is ruled out: a show that never answers would have
    // no terminal event, and the check at the end wants one for each show.
    settings.outcomes = AdOutcomeWeights{1.0, 1.0, 1.0, 0.0};
    SimulatedAdsNetwork ads(settings);
    EventLog log(ads);
    ads.Initialize("app-key");
    double t = 0.0;
    ads.Poll(t);
    std::vector<AdRequestId> shows;
    for (int i = 0; i < 60; ++i) {
        // Formats alternate while the loaded placement cycles through three names. At i = 2 the
        // load is for rv_2 but the show asks for rv_0, so shows also run into placements without a
        // fresh load.
        const bool rewarded = i % 2 == 0;
        if (rewarded)
            ads.LoadRewarded("rv_" + std::to_string(i % 3));
        else
            ads.LoadInterstitial("int_" + std::to_string(i % 3));
        // A show is asked for at every step, whether or not the last one has ended or anything is loaded.
        shows.push_back(rewarded ? ads.ShowRewarded("rv_0") : ads.ShowInterstitial("int_0"));
        // The clock moves on before each Poll, 4 seconds per round, so a show may still be running
        // when the next one is requested.
        for (int step = 0; step < 8; ++step) ads.Poll(t += 0.5);
    }
    // Another 20 seconds let the last show finish before the results are counted.
    for (int step = 0; step < 40; ++step) ads.Poll(t += 0.5);

    // Refused shows are in this list too; they must end in one "displayFailed" and not vanish
    // silently.
    for (AdRequestId id : shows) EXPECT_EQ(log.Terminals(id), 1) << "show " << id;
    EXPECT_FALSE(ads.IsShowing());
}

TEST(SimulatedAdsNetwork, ShowsThatCannotRunFailWithTheirReason) {
    SimulatedAdsNetwork ads(AdsSimulationSettings::Always(AdViewerOutcome::NeverAnswers));
    EventLog log(ads);
    // A show before Initialize still gets an id, under which its failure is reported at the next
    // Poll.
    const AdRequestId early = ads.ShowRewarded("rv_a");
    ads.Poll(0.0);
    EXPECT_EQ(log.Error(early), AdErrorCode::NotInitialized);

    ads.Initialize("app-key");
    ads.Poll(0.5);
    // Asked before anything is loaded, and for the other format than the two loads below, so those
    // cannot satisfy it.
    const AdRequestId empty = ads.ShowInterstitial("int_a");
    ads.LoadRewarded("rv_a");
    // Gives the second show an ad of its own, which leaves the occupied screen as the only reason
    // to refuse it.
    ads.LoadRewarded("rv_b");
    ads.Poll(1.0);
    EXPECT_EQ(log.Error(empty), AdErrorCode::NotReady);

    ads.ShowRewarded("rv_a");  // never answers and keeps the screen
    const AdRequestId blocked = ads.ShowRewarded("rv_b");
    ads.Poll(2.0);
    EXPECT_EQ(log.Error(blocked), AdErrorCode::AlreadyShowing);
    for (AdRequestId id : {early, empty, blocked}) EXPECT_EQ(log.Terminals(id), 1);
}

TEST(SimulatedAdsNetwork, FillRateZeroFailsEveryLoad) {
    random::Seed(7);
    AdsSimulationSettings settings = AdsSimulationSettings::Always(AdViewerOutcome::Completed);
    settings.fillRate = 0.0;
    SimulatedAdsNetwork ads(settings);
    EventLog log(ads);
    ads.Initialize("app-key");
    ads.Poll(0.0);
    std::vector<AdRequestId> loads;
    for (int i = 0; i < 20; ++i) {
        // A new placement each time, since a repeated one would join a load that is still pending.
        loads.push_back(ads.LoadRewarded("rv_" + std::to_string(i)));
        ads.Poll(1.0 + i);
    }
    for (AdRequestId id : loads) {
        EXPECT_EQ(log.Of(id), Events{"loadFailed"});
        EXPECT_EQ(log.Error(id), AdErrorCode::NoFill);
    }
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded));
}

TEST(SimulatedAdsNetwork, LoadsWaitForInitialisationAndRepeatsJoinThePendingOne) {
    AdsSimulationSettings settings = AdsSimulationSettings::Always(AdViewerOutcome::Completed);
    settings.initLatencySeconds = 2.0;
    // Equal bounds take the randomness out: a load takes exactly 1 second.
    settings.loadLatencyMinSeconds = settings.loadLatencyMaxSeconds = 1.0;
    SimulatedAdsNetwork ads(settings);
    EventLog log(ads);
    std::vector<bool> availability;
    Subscription sub = ads.OnRewardedAvailabilityChanged.Subscribe([&](bool v) { availability.push_back(v); });

    ads.Initialize("app-key");
    const AdRequestId first = ads.LoadRewarded("rv_a");
    EXPECT_EQ(ads.LoadRewarded("rv_a"), first);
    // The latency counts from this first Poll. Initialisation is due at 10 + 2 = 12.0, and the
    // waiting load starts only then, so it is due at 12 + 1 = 13.0.
    ads.Poll(10.0);
    ads.Poll(11.9);
    EXPECT_FALSE(ads.Initialized());
    ads.Poll(12.0);
    EXPECT_TRUE(ads.Initialized());
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, "rv_a"));
    ads.Poll(13.0);
    EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded, "rv_a"));
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, "rv_b"));
    EXPECT_EQ(log.Of(first), Events{"loaded"});
    // The joined request shares the first one's id and must not raise a second "loaded".
    EXPECT_EQ(log.Total(), 1u);

    ads.ShowRewarded("rv_b");  // no ad of its own: the loaded one of the format is used
    ads.Poll(14.0);
    // One change when the ad arrives and one when the show uses it up, with no repeated values in
    // between.
    EXPECT_EQ(availability, (std::vector<bool>{true, false}));
}

TEST(RecordingAdsNetwork, RecordsCallsAndAnswersFromItsScript) {
    RecordingAdsNetwork ads;
    EventLog log(ads);
    // The first load uses up this one scripted failure; the second rewarded load finds nothing
    // queued and is filled.
    ads.QueueLoadResult(false);
    ads.QueueShowOutcome(AdViewerOutcome::Skipped);
    ads.Initialize("key");
    ads.Poll(0.0);
    const AdRequestId unfilled = ads.LoadRewarded("rv_a");
    ads.Poll(0.1);
    ads.LoadRewarded("rv_a");
    ads.LoadInterstitial("int_a");
    ads.Poll(0.2);
    const AdRequestId skipped = ads.ShowRewarded("rv_a");
    const AdRequestId watched = ads.ShowInterstitial("int_a");  // refused: the rewarded one is on screen
    ads.Poll(0.3);

    EXPECT_EQ(log.Of(unfilled), Events{"loadFailed"});
    EXPECT_EQ(log.Of(skipped), (Events{"displayed", "closed"}));
    EXPECT_EQ(log.Of(watched), Events{"displayFailed"});
    EXPECT_EQ(ads.Count(AdsCallKind::LoadRewarded), 2u);
    // One Initialize, three loads and two shows; Poll is not recorded. Index 4 is therefore the
    // rewarded show. The ASSERT protects the indexing below.
    ASSERT_EQ(ads.Calls().size(), 6u);
    EXPECT_EQ(ads.Calls()[0].kind, AdsCallKind::Initialize);
    EXPECT_EQ(ads.Calls()[4].argument, "rv_a");
    EXPECT_EQ(ads.Calls()[4].requestId, skipped);
}

TEST(SimulatedAdsNetwork, BannerIsShownOnlyOnceLoaded) {
    SimulatedAdsNetwork ads(AdsSimulationSettings::Always(AdViewerOutcome::Completed));
    EventLog log(ads);
    ads.Initialize("app-key");
    ads.Poll(0.0);
    const AdRequestId early = ads.ShowBanner();
    ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom, "");
    ads.Poll(1.0);
    EXPECT_EQ(log.Of(early), Events{"displayFailed"});
    const AdRequestId shown = ads.ShowBanner();
    ads.Poll(2.0);
    // The banner's show reuses the id of its load, so the earlier "loaded" stands in the same
    // list.
    EXPECT_EQ(log.Of(shown), (Events{"loaded", "displayed"}));
    EXPECT_TRUE(ads.BannerVisible());
    // Hiding takes effect at once, without a Poll, and keeps the loaded ad, as the reload below
    // shows.
    ads.HideBanner();
    EXPECT_FALSE(ads.BannerVisible());
    // Asking for a banner that is still loaded is answered again, with the same ad.
    const AdRequestId reload = ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom, "");
    ads.Poll(3.0);
    EXPECT_EQ(reload, shown);
    EXPECT_EQ(log.Of(shown), (Events{"loaded", "displayed", "loaded"}));
}

}  // namespace
}  // namespace engine::device
