#pragma once
// Which weapon the player holds at mission start: the equipped weapon of the level's first class, or of
// the class chosen in the main menu when the level allows it. With m_GetFromLevelData off (a debugging
// set-up) the override weapon is used instead. A weapon carried for this mission only (MissionLoadout,
// the bonus mission's weapon) comes before the equipped one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "game/progression/WeaponData.h"

namespace Dorvane {

struct LevelData;

class WeaponOverride : public engine::Component {
    DORVANE_OBJECT(WeaponOverride, engine::Component)

public:
    bool m_GetFromLevelData = true;
    bool m_GetSelectionPreference = false;
    engine::Ref<Data::WeaponData> m_OverrideWeapon;

    static void Reflect(engine::TypeBuilder<WeaponOverride>& t);

    // Null when the level's class has no equipped weapon (or there is no current level).
    Data::WeaponData* GetCurrentWeaponData() const;
    // The class a level starts with under these settings; none for a level without classes.
    std::optional<Data::WeaponClass> StartingClass(const LevelData& level) const;
};

}  // namespace Dorvane
