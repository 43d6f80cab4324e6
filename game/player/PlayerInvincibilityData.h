#pragma once
// The tuning of the player's vulnerability windows: how long scoping protects, how long after a hit the
// enemies must wait, and per weapon class how long they may not, may, and then must hit.
#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"

namespace Dorvane::Data {

class PlayerInvincibilityData : public engine::DataAsset {
    DORVANE_OBJECT(PlayerInvincibilityData, engine::DataAsset)

public:
    // Seconds of scaled time.
    struct WeaponValue {
        float Default = 1.0f;  // the window after scoping starts or stops
        float Extra = 0.0f;    // added to Default for the window after the after-hit phase
        float Max = 1.0f;      // further wait after which a hit is forced

        static void Reflect(engine::TypeBuilder<WeaponValue>& t) {
            t.Field("Default", &WeaponValue::Default);
            t.Field("Extra", &WeaponValue::Extra);
            t.Field("Max", &WeaponValue::Max);
        }
    };

    float ScopingInvincibility = 0.5f;
    // x: the window right after a hit; y: how long until the normal window returns.
    engine::Vec2 ResetDelayAfterHit{0.1f, 0.5f};
    float DamageMultiplierWithinResetDelay = 0.25f;
    WeaponValue Pistol;
    WeaponValue Rifle;
    WeaponValue Sniper;
    WeaponValue BonusWeapon;

    static void Reflect(engine::TypeBuilder<PlayerInvincibilityData>& t);
    void CheckContent(std::vector<engine::ContentError>& problems) const override;
};

}  // namespace Dorvane::Data
