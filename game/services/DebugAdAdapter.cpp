#include "game/services/DebugAdAdapter.h"

#include "engine/tween/Tweens.h"

namespace Dorvane::Ads {

// The simulated ad outlives scene loads like a real one, so its timer is spared by a kill-all.
bool DebugAdAdapter::ShowInterstitial(const std::string&) {
    engine::Tweens::DelayedCall(SimulationDelay, [this] { if (OnInterstitialEnd) OnInterstitialEnd(); }, true)
        .SetKillAllExempt();
    return true;
}

bool DebugAdAdapter::ShowRewardAd(const std::string&) {
    const bool wasReady = SimulateAdReady;
    SimulateAdReady = false;
    engine::Tweens::DelayedCall(SimulationDelay, [this, wasReady] {
        SimulateAdReady = wasReady;
        if (SimulateSuccess) {
            if (OnRvAdSuccess) OnRvAdSuccess(1);
        } else if (OnRvAdFailed) {
            OnRvAdFailed();
        }
    }, true).SetKillAllExempt();
    return true;
}

}  // namespace Dorvane::Ads
