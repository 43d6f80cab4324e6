/*
 * Runs rewarded, interstitial and banner ads over one adapter and reports the outcome to callers
 * through callbacks. A show stores the caller's callbacks with a fresh token, hooks the adapter's
 * callbacks to that token and starts a watchdog; the first answer ends the ad in FinishRewarded or
 * FinishInterstitial, and later ones fail the token check. Interstitials are also paced by
 * _lastAdShownAt and _currentInterstitialInterval, which rewarded ads change too. Initialize must
 * have set the adapter before the network can show anything.
 */
#include "game/services/AdManager.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "engine/tween/Tweens.h"
#include "game/progression/DVR.h"
#include "game/services/DebugAdAdapter.h"
#include "game/services/SelvaneAdAdapter.h"
#include "game/ui/BlockInputUI.h"
#include "game/ui/ConfirmWindow.h"

namespace Dorvane::Ads {

float AdManager::IS_INTERVAL_DEFAULT = 180.0f;
float AdManager::IS_INTERVAL_AFTER_RV = 180.0f;
int AdManager::IS_MIN_LVL_REQ = 5;
std::function<double()> AdManager::UnscaledClock;

namespace {
// Puts the public statics back to their initial values, which repeat the definitions above and
// must change with them.
const engine::StaticResetRegistration kReset{"Dorvane::Ads::AdManager statics", [] {
    AdManager::IS_INTERVAL_DEFAULT = 180.0f;
    AdManager::IS_INTERVAL_AFTER_RV = 180.0f;
    AdManager::IS_MIN_LVL_REQ = 5;
    AdManager::UnscaledClock = nullptr;
}};

// Calling an empty std::function throws, and callers may pass none.
void Run(const std::function<void()>& callback) {
    if (callback) callback();
}
}  // namespace

void AdManager::Reflect(engine::TypeBuilder<AdManager>& t) {
    t.Field("m_AppKey", &AdManager::m_AppKey)
        .Field("m_SimulateSuccess", &AdManager::m_SimulateSuccess)
        .Field("m_SimulateAdReady", &AdManager::m_SimulateAdReady)
        .Field("m_SimulationDelay", &AdManager::m_SimulationDelay);
}

// A set UnscaledClock replaces the world's time; with neither, time stands at 0.
double AdManager::Now() {
    if (UnscaledClock) return UnscaledClock();
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->GetTime().UnscaledTime() : 0.0;
}

void AdManager::OnEnable() {
    InitializeSingletonRuntime(this);
    engine::device::Services* services = engine::device::Current();
    Initialize(std::make_unique<SelvaneAdAdapter>(services ? services->ads.get() : nullptr, m_AppKey));
}

void AdManager::Initialize(std::unique_ptr<AdAdapter> adapter) {
    m_EnableLogs = false;
    _adNetwork = std::move(adapter);
    _adNetwork->EnableLogs = m_EnableLogs;
    ShowConfirmWindow = false;
    _currentInterstitialInterval = IS_INTERVAL_DEFAULT;
    _adNetwork->InitializeAdapter();
    _adNetwork->InitializeIds();
    _adNetwork->LoadAds();
    StartLoadLoop();

    // A second Initialize could otherwise leave the earlier subscription in place.
    remoteSubscription.Reset();
    engine::device::Services* services = engine::device::Current();
    engine::device::RemoteConfig* store = services ? services->remoteConfig.get() : nullptr;
    if (!store) return;
    // Remote values are applied now if the store is ready, otherwise when it reports so; the
    // values already set hold until then.
    if (store->Initialized()) ApplyRemoteValues();
    else remoteSubscription = store->OnInitialized.Subscribe([this] { ApplyRemoteValues(); });
}

void AdManager::OnDisable() {
    if (auto* debug = dynamic_cast<DebugAdAdapter*>(_adNetwork.get())) {
        debug->SimulateAdReady = m_SimulateAdReady;
        debug->SimulateSuccess = m_SimulateSuccess;
        debug->SimulationDelay = m_SimulationDelay;
        debug->EnableLogs = m_EnableLogs;
    }
    // The loop, the watchdogs and the subscription capture this, so they are ended here and cannot
    // call into a disabled manager.
    loadLoop.Kill();
    rewardedWatchdog.Kill();
    interstitialWatchdog.Kill();
    remoteSubscription.Reset();
    ScriptableSingletonBase::OnDisable();
}

void AdManager::StartLoadLoop() {
    // Killing the old loop keeps a repeated Initialize from running two.
    loadLoop.Kill();
    if (!engine::World::CurrentOrNull()) {
        engine::log::Warning("AdManager: no world, so ads are loaded only once");
        return;
    }
    loadLoop = engine::Tweens::DelayedCall(LOAD_AD_INTERVAL, [this] { if (_adNetwork) _adNetwork->LoadAds(); }, true)
                   .SetLoops(-1)
                   .SetKillAllExempt();
}

void AdManager::ApplyRemoteValues() {
    // Only the stored settings change: the interval already in force stays until the next ad.
    IS_MIN_LVL_REQ = DVR::FIRST_IS_LEVEL();
    IS_INTERVAL_DEFAULT = static_cast<float>(DVR::IS_FREQUENCY());
    IS_INTERVAL_AFTER_RV = static_cast<float>(DVR::RV_COOLDOWN_NEXT_IS());
}

engine::Tween AdManager::StartWatchdog(std::function<void()> expire) {
    // Without a world there is no timeout, and the ad ends by the adapter's answer alone.
    if (!engine::World::CurrentOrNull()) return {};
    return engine::Tweens::DelayedCall(kShowTimeout, std::move(expire), true).SetKillAllExempt();
}

void AdManager::ShowRewardAd(AdIds placementId, std::function<void()> onSuccess, std::function<void()> onFailure) {
    if (rewarded) {
        engine::log::Warning("AdManager: a rewarded ad for {} is refused while another is open", AdIdName(placementId));
        Run(onFailure);
        return;
    }
    const std::string name(AdIdName(placementId));
    const std::uint64_t token = nextToken++;
    if (ShowConfirmWindow) {
        // Stored before the window opens, so an answer given while it opens finds its token. The
        // false records that input was not blocked, so FinishRewarded does not unblock it.
        rewarded = OpenRewarded{token, std::move(onSuccess), std::move(onFailure), false};
        const bool shown = ::Dorvane::ConfirmWindow::ShowWindow(
            "[EditorOnly]: Executing RV " + name + "?", [this, token] { FinishRewarded(token, true); },
            [this, token] { FinishRewarded(token, false); }, "Success", "Fail");
        if (!shown) FinishRewarded(token, false);
        return;
    }
    // Not ready fails at once and leaves the pacing of interstitials as it was.
    if (!_adNetwork || !_adNetwork->IsAdReady(AdCategory::RewardAd)) {
        Run(onFailure);
        return;
    }
    rewarded = OpenRewarded{token, std::move(onSuccess), std::move(onFailure), true};
    ::Dorvane::BlockInputUI::Show();
    // Stamped at the start and again in FinishRewarded, so the interval counts from the end of the
    // ad.
    _lastAdShownAt = Now();
    _adNetwork->OnRvAdSuccess = [this, token](int) { FinishRewarded(token, true); };
    _adNetwork->OnRvAdFailed = [this, token] { FinishRewarded(token, false); };
    _adNetwork->OnRvAdClosed = [] { ::Dorvane::BlockInputUI::Hide(); };
    if (!_adNetwork->ShowRewardAd(name)) {
        // If the adapter already answered during the call, this second report fails the token
        // check.
        FinishRewarded(token, false);
        return;
    }
    rewardedWatchdog = StartWatchdog([this, token] {
        engine::log::Warning("AdManager: the rewarded ad went unanswered; its caller is told it failed");
        FinishRewarded(token, false);
    });
}

void AdManager::FinishRewarded(std::uint64_t token, bool succeeded) {
    if (!rewarded || rewarded->token != token) return;  // a late or repeated report of an ad already ended
    // Moved out and cleared before the callback runs, so the callback may itself open another
    // rewarded ad.
    OpenRewarded ended = std::move(*rewarded);
    rewarded.reset();
    rewardedWatchdog.Kill();
    // Applies after a failure as well as a success.
    _currentInterstitialInterval = IS_INTERVAL_AFTER_RV;
    if (ended.blocking) ::Dorvane::BlockInputUI::Hide();
    Run(succeeded ? ended.onSuccess : ended.onFailure);
    _lastAdShownAt = Now();
}

void AdManager::ShowInterstitialAd(AdIds placementId, std::function<void()> onInterstitialEnd) {
    // Strictly later: with the last ad at 100 and an interval of 180, an interstitial is due after
    // 280, not at it.
    const bool due = Now() > _lastAdShownAt + _currentInterstitialInterval;
    if (interstitial || !due || !_adNetwork || !_adNetwork->IsAdReady(AdCategory::InterstitialAd)) {
        // A skipped ad still runs the end callback, so the caller's flow goes on.
        Run(onInterstitialEnd);
        return;
    }
    const std::uint64_t token = nextToken++;
    const float previousInterval = _currentInterstitialInterval;
    interstitial = OpenInterstitial{token, std::move(onInterstitialEnd)};
    _currentInterstitialInterval = IS_INTERVAL_DEFAULT;
    // The end callback is in place before the show, so an answer given during the show is not lost.
    _adNetwork->OnInterstitialEnd = [this, token] { FinishInterstitial(token, true); };
    if (!_adNetwork->ShowInterstitial(std::string(AdIdName(placementId)))) {
        // Nothing was shown, so the interval replaced above returns and, with shown false,
        // _lastAdShownAt stays: the next request may try again at once.
        _currentInterstitialInterval = previousInterval;
        FinishInterstitial(token, false);
        return;
    }
    interstitialWatchdog = StartWatchdog([this, token] {
        engine::log::Warning("AdManager: the interstitial went unanswered; its caller goes on");
        FinishInterstitial(token, true);
    });
}

void AdManager::FinishInterstitial(std::uint64_t token, bool shown) {
    if (!interstitial || interstitial->token != token) return;
    OpenInterstitial ended = std::move(*interstitial);
    interstitial.reset();
    interstitialWatchdog.Kill();
    Run(ended.onEnd);
    if (shown) _lastAdShownAt = Now();
}

void AdManager::ShowBannerAd(const std::string& placementId) {
    if (_adNetwork) _adNetwork->ShowBannerAd(placementId);
}

bool AdManager::IsAdReady(AdCategory category) const { return _adNetwork && _adNetwork->IsAdReady(category); }

void AdManager::OpenMediationDebugger() {
    engine::device::Services* services = engine::device::Current();
    if (services && services->ads) services->ads->OpenMediationDebugger();
}

}  // namespace Dorvane::Ads
