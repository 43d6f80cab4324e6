#pragma once
// The ads mediation network as the game sees it: initialise with the app key, keep ads loaded by placement
// id, show them, and hear back through the events below.
//
// Contract every implementation keeps:
// - Events are raised only from Poll(), never from inside a call, so a caller may subscribe or set its
//   callbacks after making a request.
// - Every load request ends in exactly one OnAdLoaded or OnAdLoadFailed. A load for a placement that is
//   still loading joins that request (same id, one answer); one for a placement already loaded is answered
//   OnAdLoaded again with the loaded ad's id.
// - Every ShowInterstitial/ShowRewarded ends in exactly one terminal event: OnAdDisplayFailed, or
//   OnAdClosed after OnAdDisplayed. A completed rewarded ad raises OnAdRewarded just before OnAdClosed.
//   The only exception is a show the network deliberately never answers (a simulated hang).
// - ShowBanner answers with OnAdDisplayed or OnAdDisplayFailed; a banner has no close.
#include "engine/device/AdsTypes.h"
#include "engine/events/Event.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine::device {

class AdsNetwork {
public:
    virtual ~AdsNetwork() = default;

    // setup
    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool Initialized() const = 0;

    // loading
    virtual AdRequestId LoadInterstitial(const std::string& placementId) = 0;
    virtual AdRequestId LoadRewarded(const std::string& placementId) = 0;
    virtual AdRequestId LoadBanner(BannerSize size, BannerPosition position, const std::string& placementId) = 0;
    // An empty placement asks about the format as a whole (any placement loaded).
    virtual bool IsReady(AdFormat format, std::string_view placementId = {}) const = 0;

    // showing
    virtual AdRequestId ShowInterstitial(const std::string& placementId) = 0;
    virtual AdRequestId ShowRewarded(const std::string& placementId) = 0;
    virtual AdRequestId ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsShowing() const = 0;
    virtual bool BannerVisible() const = 0;
    // The mediation SDK's own test screen; on the desktop it only logs what is loaded.
    virtual void OpenMediationDebugger() = 0;

    // Delivers every event that is due at `unscaledNow` (seconds on the unscaled clock).
    virtual void Poll(double unscaledNow) = 0;

    // events
    Event<AdsNetwork> OnInitialized;
    Event<AdsNetwork, const AdInfo&> OnAdLoaded;
    Event<AdsNetwork, const AdInfo&, const AdError&> OnAdLoadFailed;
    Event<AdsNetwork, const AdInfo&> OnAdDisplayed;
    Event<AdsNetwork, const AdInfo&, const AdError&> OnAdDisplayFailed;
    Event<AdsNetwork, const AdInfo&> OnAdClicked;
    Event<AdsNetwork, const AdInfo&> OnAdClosed;
    Event<AdsNetwork, const AdInfo&, const AdReward&> OnAdRewarded;
    // Raised when the first rewarded ad becomes available or the last one is used up.
    Event<AdsNetwork, bool> OnRewardedAvailabilityChanged;

protected:
    // The network's implementations deliver its events through this; nobody outside raises them.
    template <typename E, typename... A>
    static void Deliver(const E& event, A&&... args) {
        event.Raise(std::forward<A>(args)...);
    }
};

}  // namespace engine::device
