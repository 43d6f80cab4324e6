#pragma once
// The three economy multipliers that the remote configuration tunes. They are 1 until the device's
// remote store has its values; then they are filled once (at enable when the store is already ready,
// otherwise when it raises OnInitialized) and stay for the rest of the process.
#include "engine/events/Event.h"
#include "framework/ScriptableSingletonBase.h"

namespace Dorvane {

class RemoteConfigValues : public KorvaKit::Utilities::ScriptableSingletonBase<RemoteConfigValues> {
    DORVANE_OBJECT(RemoteConfigValues, KorvaKit::Utilities::ScriptableSingletonBase<RemoteConfigValues>)

public:
    // Multiplier of the cash that the mission-end report and reward rows grant.
    float EOLMultiplier = 1.0f;
    // Extra multiplier of enemy health from the second world on.
    float EnemyHealthMultiplier = 1.0f;
    // Multiplier of weapon upgrade prices.
    float WeaponUpgradeCostMultiplier = 1.0f;

    void LookUpValuesFromCloud();
    void UpdateValues();
    void Initialize() { LookUpValuesFromCloud(); }

    // The current instance's upgrade-cost multiplier, or 1 when no instance is loaded.
    static float CurrentUpgradeCostMultiplier() { return Instance ? Instance->WeaponUpgradeCostMultiplier : 1.0f; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<RemoteConfigValues>& t);

private:
    engine::Subscription initializedSubscription;
};

}  // namespace Dorvane
