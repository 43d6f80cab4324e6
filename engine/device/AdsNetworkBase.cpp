/*
 * Turns ad requests into answers that arrive later. A request gets an id and its result is queued
 * with Later; queued results reach handlers only when Poll runs the due actions, earliest first. A
 * load waits in deferredLoads while the network initialises, then sits in loading and, if filled,
 * moves to loaded; a full-screen show takes its ad out of loaded again. The Plan hooks supply
 * delays and endings, and `showing` keeps a second full-screen show out while one holds the
 * screen.
 */
#include "engine/device/AdsNetworkBase.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::device {

namespace {
// A runaway chain of zero-delay events must not freeze the frame.
constexpr int kMaxEventsPerPoll = 10000;

// Maps NaN, infinite and negative delays to 0. An infinite delay would otherwise never come due in
// Poll.
double SafeDelay(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }
}  // namespace

AdsNetworkBase::AdsNetworkBase(std::string name) : networkName(std::move(name)) {}

void AdsNetworkBase::Initialize(const std::string& appKey) {
    if (initialized || initializing) {
        log::Debug("ads: {} is already initialised", networkName);
        return;
    }
    if (appKey.empty()) {
        log::Error("ads: {} needs an app key; the network stays uninitialised", networkName);
        return;
    }
    initializing = true;
    Later(SafeDelay(PlanInitialize()), [this] {
        initializing = false;
        initialized = true;
        log::Info("ads: {} initialised", networkName);
        // The deferred loads start before OnInitialized is delivered, so a handler that loads the
        // same placement gets the id already in flight.
        for (const AdInfo& info : std::exchange(deferredLoads, {})) StartLoad(info);
        Deliver(OnInitialized);
    });
}

AdInfo AdsNetworkBase::MakeInfo(AdFormat format, const std::string& placementId) {
    return AdInfo{nextRequestId++, format, placementId, networkName};
}

// Returns the first match, which is the oldest entry because ads are appended at the end. With
// only rewarded "a" loaded, asking for "b" gives null and asking for "" gives "a". The pointer
// leads into the vector, so it must not be used after an ad is added or removed.
const AdsNetworkBase::Ad* AdsNetworkBase::Find(const std::vector<Ad>& ads, AdFormat format,
                                               std::string_view placementId) const {
    // A network holds one banner whatever its placement.
    const bool anyPlacement = placementId.empty() || format == AdFormat::Banner;
    for (const Ad& ad : ads)
        if (ad.format == format && (anyPlacement || ad.placementId == placementId)) return &ad;
    return nullptr;
}

AdRequestId AdsNetworkBase::LoadInterstitial(const std::string& placementId) {
    return Load(AdFormat::Interstitial, placementId);
}
AdRequestId AdsNetworkBase::LoadRewarded(const std::string& placementId) {
    return Load(AdFormat::Rewarded, placementId);
}
AdRequestId AdsNetworkBase::LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId) {
    bannerSize = size;
    bannerPosition = position;
    return Load(AdFormat::Banner, placementId);
}

// Looks in loaded, loading and deferredLoads before making a new request, so repeated calls for
// one placement share an id.
AdRequestId AdsNetworkBase::Load(AdFormat format, const std::string& placementId) {
    if (const Ad* ad = Find(loaded, format, placementId)) {
        // Answered again, so a caller that forgot it had one (or hid a banner) still hears it is there.
        const AdInfo info{ad->requestId, ad->format, ad->placementId, networkName};
        // Queued, not delivered here, so the caller has the id before the handler sees it. `info`
        // is a copy because the ad may be shown and removed before the event runs.
        Later(0.0, [this, info] { Deliver(OnAdLoaded, info); });
        return info.requestId;
    }
    if (const Ad* ad = Find(loading, format, placementId)) return ad->requestId;
    for (const AdInfo& deferred : deferredLoads)
        if (deferred.format == format && (format == AdFormat::Banner || deferred.placementId == placementId))
            return deferred.requestId;

    AdInfo info = MakeInfo(format, placementId);
    if (initialized) {
        StartLoad(info);
    } else if (initializing) {
        deferredLoads.push_back(info);
    } else {
        // The request is not kept: a later Initialize does not revive it.
        Later(0.0, [this, info] {
            Deliver(OnAdLoadFailed, info, AdError{AdErrorCode::NotInitialized, "load before Initialize"});
        });
    }
    return info.requestId;
}

void AdsNetworkBase::StartLoad(const AdInfo& info) {
    loading.push_back(Ad{info.format, info.placementId, info.requestId});
    const LoadPlan plan = PlanLoad(info.format, info.placementId);
    Later(SafeDelay(plan.delaySeconds), [this, info, filled = plan.filled] {
        // Removed before anything is delivered, so a handler that answers a failure by loading
        // again gets a new request, not this id.
        std::erase_if(loading, [&](const Ad& ad) { return ad.requestId == info.requestId; });
        if (!filled) {
            Deliver(OnAdLoadFailed, info, AdError{AdErrorCode::NoFill, "no ad to show for " + info.placementId});
            return;
        }
        // Listed before OnAdLoaded is delivered, so IsReady is already true in the handler. The
        // availability check is only queued, so it comes after OnAdLoaded.
        loaded.push_back(Ad{info.format, info.placementId, info.requestId});
        if (info.format == AdFormat::Rewarded) NoteRewardedAvailability();
        Deliver(OnAdLoaded, info);
    });
}

bool AdsNetworkBase::IsReady(AdFormat format, std::string_view placementId) const {
    return Find(loaded, format, placementId) != nullptr;
}

AdRequestId AdsNetworkBase::ShowInterstitial(const std::string& placementId) {
    return ShowFullScreen(AdFormat::Interstitial, placementId);
}
AdRequestId AdsNetworkBase::ShowRewarded(const std::string& placementId) {
    return ShowFullScreen(AdFormat::Rewarded, placementId);
}

// Leaves `showing` alone, so refusing a second show does not release the screen held by the first.
void AdsNetworkBase::FailShow(const AdInfo& info, AdErrorCode code, std::string message) {
    Later(0.0, [this, info, code, message = std::move(message)] {
        Deliver(OnAdDisplayFailed, info, AdError{code, message});
    });
}

// The show gets its own id, not that of the load, and reports the placement asked for even when
// another placement's ad is used.
AdRequestId AdsNetworkBase::ShowFullScreen(AdFormat format, const std::string& placementId) {
    const AdInfo info = MakeInfo(format, placementId);
    if (!initialized) {
        FailShow(info, AdErrorCode::NotInitialized, "show before the network is initialised");
        return info.requestId;
    }
    if (showing) {
        FailShow(info, AdErrorCode::AlreadyShowing, "another ad is on screen");
        return info.requestId;
    }
    // The placement's own ad if it has one, else any of the format: placements are reporting labels.
    const Ad* ad = Find(loaded, format, placementId);
    if (ad == nullptr) ad = Find(loaded, format, {});
    if (ad == nullptr) {
        FailShow(info, AdErrorCode::NotReady, std::string(ToString(format)) + " not loaded");
        return info.requestId;
    }
    // Copied out because erasing from `loaded` invalidates `ad`. The ad is spent before the
    // outcome is known, so a show that fails to present uses it up too.
    const AdRequestId used = ad->requestId;
    std::erase_if(loaded, [&](const Ad& a) { return a.requestId == used; });
    if (format == AdFormat::Rewarded) NoteRewardedAvailability();

    const ShowPlan plan = PlanShow(format, placementId);
    if (plan.outcome == AdViewerOutcome::NeverAnswers) {
        showing = true;  // the screen stays taken: a hung network blocks later shows as well
        log::Warning("ads: {} show of '{}' will never answer", networkName, placementId);
        return info.requestId;
    }
    if (plan.outcome == AdViewerOutcome::FailedToShow) {
        showing = true;
        Later(0.0, [this, info] {
            showing = false;
            Deliver(OnAdDisplayFailed, info, AdError{AdErrorCode::ShowFailed, "the ad could not be presented"});
        });
        return info.requestId;
    }
    // Taken at the request, not at display, so a second show made before the next Poll is refused.
    showing = true;
    Later(0.0, [this, info, plan] {
        Deliver(OnAdDisplayed, info);
        // Times count from the poll that delivers OnAdDisplayed. With 3 seconds, a completed ad
        // closes at 3.0 and its click comes at 1.5; a skipped one closes at 1.5, with the click at
        // 0.75. With 0 seconds both fall due together, and the click still comes first because it
        // is queued first.
        const double duration = SafeDelay(plan.durationSeconds);
        const double onScreen = plan.outcome == AdViewerOutcome::Skipped ? duration * 0.5 : duration;
        if (plan.clicked) Later(onScreen * 0.5, [this, info] { Deliver(OnAdClicked, info); });
        Later(onScreen, [this, info, plan] { EndShow(info, plan); });
    });
    return info.requestId;
}

// The reward is delivered while `showing` is still true, so a full-screen show started from that
// handler is refused; by OnAdClosed the screen is free.
void AdsNetworkBase::EndShow(const AdInfo& info, const ShowPlan& plan) {
    if (info.format == AdFormat::Rewarded && plan.outcome == AdViewerOutcome::Completed)
        Deliver(OnAdRewarded, info, plan.reward);
    showing = false;
    Deliver(OnAdClosed, info);
}

AdRequestId AdsNetworkBase::ShowBanner() {
    const Ad* banner = Find(loaded, AdFormat::Banner, {});
    if (!initialized || banner == nullptr) {
        AdInfo info = MakeInfo(AdFormat::Banner, {});
        FailShow(info, initialized ? AdErrorCode::NotReady : AdErrorCode::NotInitialized, "no banner loaded");
        return info.requestId;
    }
    // A banner is not used up: it stays in `loaded` and is shown under the id of its load.
    const AdInfo info{banner->requestId, AdFormat::Banner, banner->placementId, networkName};
    bannerVisible = true;
    Later(0.0, [this, info] { Deliver(OnAdDisplayed, info); });
    return info.requestId;
}

void AdsNetworkBase::HideBanner() { bannerVisible = false; }

void AdsNetworkBase::OpenMediationDebugger() {
    log::Info("ads: {} debugger: initialised={} showing={} banner visible={} loading={} loaded={}", networkName,
              initialized, showing, bannerVisible, loading.size(), loaded.size());
    for (const Ad& ad : loaded) log::Info("ads:   loaded {} '{}'", ToString(ad.format), ad.placementId);
}

void AdsNetworkBase::NoteRewardedAvailability() {
    // Evaluated when delivered, so a use and a reload between two polls report nothing.
    Later(0.0, [this] {
        const bool available = IsReady(AdFormat::Rewarded);
        if (available == rewardedReported) return;
        rewardedReported = available;
        Deliver(OnRewardedAvailabilityChanged, available);
    });
}

// Inside Poll the delay counts from the current poll time, not from when the running event was
// due: an event due at 7 but run by Poll(10) that queues a delay of 2 gets 12, not 9. Outside Poll
// the start stays empty until the next Poll stamps it.
void AdsNetworkBase::Later(double delay, std::function<void()> action) {
    Timed timed;
    if (polling) timed.start = now;
    timed.delay = delay;
    timed.order = nextOrder++;
    timed.action = std::move(action);
    timeline.push_back(std::move(timed));
}

void AdsNetworkBase::Poll(double unscaledNow) {
    if (polling) return;  // a handler polling again would deliver out of order
    now = unscaledNow;
    polling = true;
    for (Timed& timed : timeline)
        if (!timed.start) timed.start = now;
    // Scans afresh for each event, since an action may add more; a zero-delay one added now runs
    // in this same call. Past the limit, the rest wait for the next Poll.
    for (int delivered = 0; delivered < kMaxEventsPerPoll; ++delivered) {
        auto next = timeline.end();
        for (auto it = timeline.begin(); it != timeline.end(); ++it) {
            const double due = *it->start + it->delay;
            if (due > now) continue;
            if (next == timeline.end() || due < *next->start + next->delay ||
                (due == *next->start + next->delay && it->order < next->order))
                next = it;
        }
        if (next == timeline.end()) break;
        // Moved out and erased before the call, because the action may append to `timeline` and
        // invalidate `next`.
        std::function<void()> action = std::move(next->action);
        timeline.erase(next);
        action();
    }
    polling = false;
}

}  // namespace engine::device
