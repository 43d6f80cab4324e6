/*
 * Works out the weapon afresh on each call and stores nothing, so the answer follows the current
 * level, the carried loadout and the inventory. GetCurrentWeaponData tries its sources in turn and
 * asks StartingClass for a class only when no weapon is carried.
 */
#include "game/player/WeaponOverride.h"

#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MissionLoadout.h"
#include "game/progression/WeaponInventory.h"

#include <algorithm>

namespace Dorvane {

using Data::WeaponClass;
using Data::WeaponInventory;

void WeaponOverride::Reflect(engine::TypeBuilder<WeaponOverride>& t) {
    t.Field("m_GetFromLevelData", &WeaponOverride::m_GetFromLevelData)
        .Field("m_GetSelectionPreference", &WeaponOverride::m_GetSelectionPreference)
        .Field("m_OverrideWeapon", &WeaponOverride::m_OverrideWeapon);
}

std::optional<WeaponClass> WeaponOverride::StartingClass(const LevelData& level) const {
    if (level.WeaponClasses.empty()) return std::nullopt;
    WeaponClass chosen = level.WeaponClasses.front();
    if (m_GetSelectionPreference) {
        const WeaponClass selected = WeaponInventory::GetSelectedWeaponClass();
        // The selected class counts only if the level lists it. With classes {A, B}, selecting B
        // gives B, while selecting C keeps A, the front entry.
        if (std::find(level.WeaponClasses.begin(), level.WeaponClasses.end(), selected) != level.WeaponClasses.end()) chosen = selected;
    }
    return chosen;
}

Data::WeaponData* WeaponOverride::GetCurrentWeaponData() const {
    if (!m_GetFromLevelData) return m_OverrideWeapon.Get();
    const LevelManager* levels = LevelManager::Instance;
    if (!levels) return nullptr;
    const auto& all = levels->AllLevelData();
    const int index = levels->CurrentLevelIndex();
    // This check comes before the carried weapon is asked for, so an index outside the level list
    // gives null even when a weapon is carried.
    if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
    if (Data::WeaponData* carried = MissionLoadout::For(levels->CurrentLevelNumber())) return carried;
    const std::optional<WeaponClass> weaponClass = StartingClass(all[static_cast<std::size_t>(index)]);
    if (!weaponClass || !WeaponInventory::Instance) return nullptr;
    return WeaponInventory::Instance->GetEquippedWeaponOfType(*weaponClass);
}

}  // namespace Dorvane
