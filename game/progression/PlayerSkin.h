#pragma once
// One skin of a playable character, with its unlocked and new flags saved under "<UniqId>_unlocked" and
// "<UniqId>_new". The first read of a missing flag writes its initial value.
#include "engine/assets/AssetReference.h"
#include "engine/assets/DataAsset.h"
#include "engine/events/Event.h"

#include <string>

namespace Dorvane::Characters {

class PlayerSkin : public engine::DataAsset {
    DORVANE_OBJECT(PlayerSkin, engine::DataAsset)

public:
    std::string Icon;
    bool InitiallyUnlocked = false;
    // Stable identifier and prefix of the skin's saved keys.
    std::string UniqId;
    // The skin's model template, loaded by the player model loader.
    engine::AssetReference RefObj;

    // Raised whenever the new flag is set.
    engine::Event<PlayerSkin> OnNewState;

    std::string UnlockSaveKey() const { return UniqId + "_unlocked"; }
    std::string NewSaveKey() const { return UniqId + "_new"; }

    bool Unlocked();
    void SetUnlocked(bool value);
    bool IsNew();
    // Stores and writes the flag, then raises OnNewState.
    void SetIsNew(bool value);
    void UnlockAsReward(bool showNotification);
    void SetSkinAsNew(bool value) { SetIsNew(value); }

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<PlayerSkin>& t);

private:
    bool unlocked = false;
    bool isNew = false;
};

}  // namespace Dorvane::Characters
