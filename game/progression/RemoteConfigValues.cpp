/*
 * Fills the multipliers from DVR as soon as the remote store is ready. OnEnable publishes the
 * instance and starts the lookup, which either updates at once or waits on a subscription; without
 * a store the authored values stay.
 */
#include "game/progression/RemoteConfigValues.h"

#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"
#include "game/progression/DVR.h"

namespace Dorvane {

void RemoteConfigValues::Reflect(engine::TypeBuilder<RemoteConfigValues>& t) {
    t.Field("EOLMultiplier", &RemoteConfigValues::EOLMultiplier)
        .Field("EnemyHealthMultiplier", &RemoteConfigValues::EnemyHealthMultiplier)
        .Field("WeaponUpgradeCostMultiplier", &RemoteConfigValues::WeaponUpgradeCostMultiplier);
}

void RemoteConfigValues::OnEnable() {
    InitializeSingletonRuntime(this);
    LookUpValuesFromCloud();
}

void RemoteConfigValues::OnDisable() {
    // The handler captures this, so it is released before the instance is disabled.
    initializedSubscription.Reset();
    ScriptableSingletonBase::OnDisable();
}

void RemoteConfigValues::LookUpValuesFromCloud() {
    engine::device::Services* services = engine::device::Current();
    engine::device::RemoteConfig* store = services ? services->remoteConfig.get() : nullptr;
    if (!store) {
        engine::log::Info("RemoteConfigValues: no remote configuration service; the multipliers stay as authored");
        return;
    }
    if (store->Initialized()) {
        UpdateValues();
        return;
    }
    // Assigning to the member replaces an earlier wait, so calling Initialize after OnEnable still
    // leaves one subscription.
    initializedSubscription = store->OnInitialized.Subscribe([this] {
        UpdateValues();
        // Dropped after the first raise, so a later one does not refill the values.
        initializedSubscription.Reset();
    });
}

void RemoteConfigValues::UpdateValues() {
    EOLMultiplier = static_cast<float>(DVR::EOL_REWARD_MULTIPLIER());
    EnemyHealthMultiplier = static_cast<float>(DVR::ENEMY_HEALTH_MULTIPLIER());
    WeaponUpgradeCostMultiplier = static_cast<float>(DVR::UPGRADE_COST_MULTIPLIER());
}

}  // namespace Dorvane
