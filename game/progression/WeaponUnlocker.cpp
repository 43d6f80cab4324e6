/*
 * Brings weapon unlocks up to date with the completed-level count, read once in Awake from the
 * level progress link and handed on to the unlock pass. Without that link or a loaded inventory it
 * logs a warning and unlocks nothing.
 */
#include "game/progression/WeaponUnlocker.h"

#include "engine/base/Log.h"
#include "game/progression/ProgressionLinks.h"
#include "game/progression/WeaponInventory.h"

namespace Dorvane::Data {

void WeaponUnlocker::Awake() {
    const ILevelProgress* progress = ProgressionLinks::LevelProgress();
    if (!progress) {
        engine::log::Warning("WeaponUnlocker on {}: the level progress is not available; no weapon is unlocked", Name());
        return;
    }
    UnlockReachedWeapons(progress->TotalLevelCompleted());
}

int WeaponUnlocker::UnlockReachedWeapons(int totalLevelCompleted) {
    WeaponInventory* inventory = WeaponInventory::Instance;
    if (!inventory) {
        engine::log::Warning("WeaponUnlocker on {}: no weapon inventory is loaded", Name());
        return 0;
    }
    int count = 0;
    for (WeaponData* weapon : inventory->GetAllWeaponData()) {
        // A weapon with UnlocksAtLevel 5 passes at 5 completed levels; one already unlocked is
        // neither counted nor announced.
        if (weapon->UnlocksAtLevel > totalLevelCompleted || weapon->GetUnlockedStatus()) continue;
        weapon->SetUnlocked(true);
        ++count;
        WeaponUnlockEvent.Raise(*weapon);
    }
    return count;
}

}  // namespace Dorvane::Data
