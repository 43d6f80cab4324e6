/*
 * Adds up frame time until the interval is reached, then reduces the system's network state to
 * reachable or not. Only a change of that answer goes on to analytics.
 */
#include "game/services/NetworkReachability.h"

#include "engine/core/World.h"
#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "game/services/AnalyticsController.h"

namespace Dorvane::Utilities {

void NetworkReachability::Reflect(engine::TypeBuilder<NetworkReachability>& t) {
    t.Field("m_UpdateIntervalInSecond", &NetworkReachability::m_UpdateIntervalInSecond);
}

// Read once, so the controller must exist by now for changes to be reported.
void NetworkReachability::Start() { _hasAnalytics = Analytics::AnalyticsController::Instance != nullptr; }

void NetworkReachability::Update() {
    _currentPassedTime += GetWorld().GetTime().UnscaledDeltaTime();
    if (_currentPassedTime < m_UpdateIntervalInSecond) return;
    // The excess is dropped: with an interval of 2 s and frames of 0.03 s, the poll comes at about
    // 2.01 and counting restarts from 0.
    _currentPassedTime = 0.0f;
    Poll();
}

void NetworkReachability::Poll() {
    engine::device::Services* services = engine::device::Current();
    if (!services || !services->deviceInfo) return;
    bool reachable = false;
    switch (services->deviceInfo->Reachability()) {
        case engine::device::NetworkReachability::NotReachable: reachable = false; break;
        case engine::device::NetworkReachability::ViaCarrierDataNetwork:
        case engine::device::NetworkReachability::ViaLocalAreaNetwork: reachable = true; break;
        // An unlisted state keeps the last answer.
        default: return;
    }
    if (reachable == _isReachable) return;
    _isReachable = reachable;
    if (_hasAnalytics && Analytics::AnalyticsController::Instance)
        Analytics::AnalyticsController::Instance->NetworkReachabilityChanged(reachable);
}

}  // namespace Dorvane::Utilities
