#include "game/progression/DVR.h"

#include "engine/device/CurrentServices.h"
#include "engine/device/Services.h"

namespace Dorvane {
namespace {

const engine::device::RemoteConfig* Store() {
    engine::device::Services* services = engine::device::Current();
    return services ? services->remoteConfig.get() : nullptr;
}

// A day bounds the intervals and a generous level count the first level; a multiplier outside
// 0..100 is a broken configuration rather than a balancing choice.
constexpr int kMaxSeconds = 24 * 60 * 60;
constexpr int kMaxLevel = 100000;
constexpr double kMaxMultiplier = 100.0;

int ReadInt(const char* key, int fallback, int max) {
    const auto* store = Store();
    return store ? store->GetInt(key, fallback, 0, max) : fallback;
}

double ReadMultiplier(const char* key) {
    const auto* store = Store();
    return store ? store->GetDouble(key, 1.0, 0.0, kMaxMultiplier) : 1.0;
}

}  // namespace

int DVR::RV_COOLDOWN_NEXT_IS() { return ReadInt(kRvCooldownNextIsKey, 200, kMaxSeconds); }
int DVR::IS_FREQUENCY() { return ReadInt(kIsFrequencyKey, 120, kMaxSeconds); }
int DVR::FIRST_IS_LEVEL() { return ReadInt(kFirstIsLevelKey, 5, kMaxLevel); }
double DVR::UPGRADE_COST_MULTIPLIER() { return ReadMultiplier(kUpgradeCostMultiplierKey); }
double DVR::ENEMY_HEALTH_MULTIPLIER() { return ReadMultiplier(kEnemyHealthMultiplierKey); }
double DVR::EOL_REWARD_MULTIPLIER() { return ReadMultiplier(kEolRewardMultiplierKey); }

}  // namespace Dorvane
