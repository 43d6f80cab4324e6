#pragma once
// The game's remote-configuration keys with their defaults. Each read asks the device's remote store
// (engine::device::Current()) and answers the default when there is no store, the key is missing, or
// its value is out of range (the store warns then, naming the key).
namespace Dorvane {

class DVR {
public:
    DVR() = delete;

    // Seconds between a rewarded advertisement and the next interstitial.
    static int RV_COOLDOWN_NEXT_IS();
    // Seconds between interstitials.
    static int IS_FREQUENCY();
    // First level with interstitials.
    static int FIRST_IS_LEVEL();
    static double UPGRADE_COST_MULTIPLIER();
    static double ENEMY_HEALTH_MULTIPLIER();
    static double EOL_REWARD_MULTIPLIER();

    static constexpr const char* kRvCooldownNextIsKey = "I_RV_COOLDOWN_NEXT_IS";
    static constexpr const char* kIsFrequencyKey = "I_IS_FREQUENCY";
    static constexpr const char* kFirstIsLevelKey = "I_FIRST_IS_LEVEL";
    static constexpr const char* kUpgradeCostMultiplierKey = "F_UPGRADE_COST_MULTIPLIER";
    static constexpr const char* kEnemyHealthMultiplierKey = "F_ENEMY_HEALTH_MULTIPLIER";
    static constexpr const char* kEolRewardMultiplierKey = "F_EOL_REWARD_MULTIPLIER";
};

}  // namespace Dorvane
