/*
 * Holds a skin's unlocked and new flags in PlayerPrefs. The getters read the store again whenever
 * the key exists, so the private members only mirror the last value read or written.
 */
#include "game/progression/PlayerSkin.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/SaveKeys.h"

namespace Dorvane::Characters {

using engine::PlayerPrefs;

void PlayerSkin::Reflect(engine::TypeBuilder<PlayerSkin>& t) {
    t.Field("Icon", &PlayerSkin::Icon)
        .Field("InitiallyUnlocked", &PlayerSkin::InitiallyUnlocked)
        .Field("UniqId", &PlayerSkin::UniqId)
        .Field("RefObj", &PlayerSkin::RefObj);
}

void PlayerSkin::OnEnable() {
    SaveKeys::Claim(UnlockSaveKey(), *this, "UniqId");
    SaveKeys::Claim(NewSaveKey(), *this, "UniqId");
}

bool PlayerSkin::Unlocked() {
    if (PlayerPrefs::HasKey(UnlockSaveKey())) {
        unlocked = PlayerPrefs::GetInt(UnlockSaveKey(), 0) == 1;
    } else {
        unlocked = InitiallyUnlocked;
        PlayerPrefs::SetInt(UnlockSaveKey(), unlocked ? 1 : 0);
    }
    return unlocked;
}

void PlayerSkin::SetUnlocked(bool value) {
    unlocked = value;
    PlayerPrefs::SetInt(UnlockSaveKey(), value ? 1 : 0);
}

bool PlayerSkin::IsNew() {
    if (PlayerPrefs::HasKey(NewSaveKey())) {
        isNew = PlayerPrefs::GetInt(NewSaveKey(), 0) == 1;
    } else {
        isNew = false;
        // Writes the key directly, without SetIsNew, so merely reading the flag never raises
        // OnNewState.
        PlayerPrefs::SetInt(NewSaveKey(), 0);
    }
    return isNew;
}

void PlayerSkin::SetIsNew(bool value) {
    isNew = value;
    PlayerPrefs::SetInt(NewSaveKey(), value ? 1 : 0);
    // Raised after the save, even when the value did not change, so listeners calling IsNew() get
    // the new state.
    OnNewState.Raise();
}

void PlayerSkin::UnlockAsReward(bool showNotification) {
    // Saved first, so OnNewState listeners already see the skin as unlocked.
    SetUnlocked(true);
    if (showNotification) SetIsNew(true);
}

}  // namespace Dorvane::Characters
