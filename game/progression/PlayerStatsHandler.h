#pragma once
// On the player in a mission: when the level's first weapon class is Sniper, one second (scaled) after
// the first frame it raises the equipped weapon's damage by the level's enemy-health ratio, so sniper
// missions in later worlds keep their one-shot feel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/progression/PlayerData.h"

namespace Dorvane {
class IEquippedWeaponHolder;
}

namespace Dorvane::Characters {

class PlayerStatsHandler : public engine::Component {
    DORVANE_OBJECT(PlayerStatsHandler, engine::Component)

public:
    static constexpr float kSniperAdjustDelay = 1.0f;

    engine::Ref<PlayerData> m_PlayerData;

    // The equipped weapon's damage becomes its current tier's composed damage × the relative
    // enemy-health multiplier, truncated. Returns false when there is nothing to adjust.
    bool ApplySniperDamage();

    void Start() override;

    static void Reflect(engine::TypeBuilder<PlayerStatsHandler>& t);
};

}  // namespace Dorvane::Characters
