#pragma once
// The advertisement service: owns the one ad adapter, keeps it loading, and shows rewarded ads and
// interstitials by placement with interstitial pacing on unscaled time.
//
// Every request gets exactly one outcome: a rewarded request its success or its failure, an interstitial
// request its end. A rewarded request made while another is still open fails at once instead of taking
// the first caller's callbacks; a show that the network never answers ends after kShowTimeout. The loading
// loop is a service timer that a kill-all of the tweens (scene loads, debug jumps) leaves running.
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/ScriptableSingletonBase.h"
#include "game/services/AdAdapter.h"
#include "game/services/AdIds.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Dorvane::Ads {

class AdManager : public KorvaKit::Utilities::ScriptableSingletonBase<AdManager> {
    DORVANE_OBJECT(AdManager, KorvaKit::Utilities::ScriptableSingletonBase<AdManager>)

public:
    static float IS_INTERVAL_DEFAULT;
    static float IS_INTERVAL_AFTER_RV;
    static int IS_MIN_LVL_REQ;
    static constexpr float LOAD_AD_INTERVAL = 10.0f;
    static constexpr bool DISABLE_INTERSTITIAL = false;
    // How long a full-screen ad may stay unanswered before its caller is told it failed (or ended).
    static constexpr float kShowTimeout = 120.0f;

    // Tests replace the unscaled clock; empty means the current world's unscaled time.
    static std::function<double()> UnscaledClock;

    // The mediation app key: content, not code, so each build can carry its own.
    std::string m_AppKey;
    bool m_EnableLogs = false;
    bool ShowConfirmWindow = false;
    bool m_SimulateSuccess = true;
    bool m_SimulateAdReady = true;
    float m_SimulationDelay = 2.0f;

    void OnEnable() override;
    void OnDisable() override;
    // The enable steps with a given adapter (the network adapter over the device's ads network otherwise).
    void Initialize(std::unique_ptr<AdAdapter> adapter);

    void ShowRewardAd(AdIds placementId, std::function<void()> onSuccess = {}, std::function<void()> onFailure = {});
    void ShowInterstitialAd(AdIds placementId, std::function<void()> onInterstitialEnd = {});
    void ShowBannerAd(const std::string& placementId);
    bool IsAdReady(AdCategory category) const;
    void OpenMediationDebugger();

    AdAdapter* Adapter() const { return _adNetwork.get(); }
    double LastAdShownAt() const { return _lastAdShownAt; }
    float CurrentInterstitialInterval() const { return _currentInterstitialInterval; }
    bool IsRewardedOpen() const { return rewarded.has_value(); }
    bool IsInterstitialOpen() const { return interstitial.has_value(); }
    void ApplyRemoteValues();

    static void Reflect(engine::TypeBuilder<AdManager>& t);

private:
    struct OpenRewarded {
        std::uint64_t token = 0;
        std::function<void()> onSuccess;
        std::function<void()> onFailure;
        bool blocking = false;
    };
    struct OpenInterstitial {
        std::uint64_t token = 0;
        std::function<void()> onEnd;
    };

    static double Now();
    void StartLoadLoop();
    void FinishRewarded(std::uint64_t token, bool succeeded);
    void FinishInterstitial(std::uint64_t token, bool shown);
    engine::Tween StartWatchdog(std::function<void()> expire);

    std::unique_ptr<AdAdapter> _adNetwork;
    double _lastAdShownAt = 0.0;
    float _currentInterstitialInterval = 180.0f;
    std::optional<OpenRewarded> rewarded;
    std::optional<OpenInterstitial> interstitial;
    std::uint64_t nextToken = 1;
    engine::Tween loadLoop;
    engine::Tween rewardedWatchdog;
    engine::Tween interstitialWatchdog;
    engine::Subscription remoteSubscription;
};

}  // namespace Dorvane::Ads
