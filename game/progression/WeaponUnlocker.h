#pragma once
// Scene component: when its object is created it unlocks every weapon whose unlock level the player has
// reached (the level flow's completed-level count), in inventory order, one event per weapon unlocked.
#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "game/progression/WeaponData.h"

namespace Dorvane::Data {

class WeaponUnlocker : public engine::Component {
    DORVANE_OBJECT(WeaponUnlocker, engine::Component)

public:
    engine::Event<WeaponUnlocker, WeaponData&> WeaponUnlockEvent;

    // How many weapons were unlocked.
    int UnlockReachedWeapons(int totalLevelCompleted);

    void Awake() override;
};

}  // namespace Dorvane::Data
