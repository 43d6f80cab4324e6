/*
 * Rescales the equipped weapon's damage once for sniper levels. Start checks the weapon class and
 * schedules ApplySniperDamage, which looks up the level progress and the weapon again, as either
 * may have changed during the delay.
 */
#include "game/progression/PlayerStatsHandler.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/progression/IEquippedWeaponHolder.h"
#include "game/progression/ProgressionLinks.h"
#include "game/progression/WeaponData.h"

#include <cmath>
#include <limits>

namespace Dorvane::Characters {

void PlayerStatsHandler::Reflect(engine::TypeBuilder<PlayerStatsHandler>& t) {
    t.Field("m_PlayerData", &PlayerStatsHandler::m_PlayerData);
}

void PlayerStatsHandler::Start() {
    const ILevelProgress* progress = ProgressionLinks::LevelProgress();
    // An empty optional also compares unequal to Sniper, so a level without weapon classes stops
    // here.
    if (!progress || progress->CurrentLevelFirstWeaponClass() != Data::WeaponClass::Sniper) return;
    // The lambda captures this, so the call is linked to the component's life.
    engine::Tweens::DelayedCall(kSniperAdjustDelay, [this] { ApplySniperDamage(); }).SetLink(Life());
}

bool PlayerStatsHandler::ApplySniperDamage() {
    const ILevelProgress* progress = ProgressionLinks::LevelProgress();
    auto* holder = GetObject().GetComponent<IEquippedWeaponHolder>();
    Data::WeaponData* weapon = holder ? holder->GetEquippedWeaponData() : nullptr;
    if (!progress || !weapon) {
        engine::log::Warning("PlayerStatsHandler on {}: no equipped weapon or level progress; the sniper damage stays", Name());
        return false;
    }
    // The tier the weapon really has, with its attachments: the same damage the weapon was set up with.
    const int damage = weapon->GetCurrentLevelUpgrades().Stats.Damage;
    // Damage 35 at a ratio of 1.5 gives 52.5, stored as 52.
    const float scaled = std::trunc(static_cast<float>(damage) * progress->EnemyHealthMultiplierRelativeToFirstWorld());
    constexpr float kIntLimit = 2147483648.0f;  // 2^31
    int result = 0;
    // Converting an out-of-range float to int is undefined, so large values are clamped and NaN
    // leaves 0.
    if (scaled >= kIntLimit) result = std::numeric_limits<int>::max();
    else if (scaled <= -kIntLimit) result = std::numeric_limits<int>::min();
    else if (!std::isnan(scaled)) result = static_cast<int>(scaled);
    holder->SetEquippedWeaponDamage(result);
    return true;
}

}  // namespace Dorvane::Characters
