/*
 * Registers the tuning values with reflection and checks that they make sense as times and
 * factors. The check adds each problem to the caller's list and carries on, so one pass reports
 * them together; the field names it reports match the registered ones.
 */
#include "game/player/PlayerInvincibilityData.h"

#include <fmt/format.h>

namespace Dorvane::Data {

void PlayerInvincibilityData::Reflect(engine::TypeBuilder<PlayerInvincibilityData>& t) {
    t.Field("ScopingInvincibility", &PlayerInvincibilityData::ScopingInvincibility);
    t.Field("ResetDelayAfterHit", &PlayerInvincibilityData::ResetDelayAfterHit);
    t.Field("DamageMultiplierWithinResetDelay", &PlayerInvincibilityData::DamageMultiplierWithinResetDelay);
    t.Field("Pistol", &PlayerInvincibilityData::Pistol);
    t.Field("Rifle", &PlayerInvincibilityData::Rifle);
    t.Field("Sniper", &PlayerInvincibilityData::Sniper);
    t.Field("BonusWeapon", &PlayerInvincibilityData::BonusWeapon);
}

void PlayerInvincibilityData::CheckContent(std::vector<engine::ContentError>& problems) const {
    // A negative time would make the player hittable (or a hit forced) before the window even opens.
    auto time = [&](const std::string& field, float value) {
        // Written as a negated comparison so that NaN, for which every ordering test is false, is
        // reported too.
        if (!(value >= 0.0f)) problems.push_back(Problem(field, fmt::format("{} is not a time of 0 s or more", value)));
    };
    time("ScopingInvincibility", ScopingInvincibility);
    time("ResetDelayAfterHit.x", ResetDelayAfterHit.x);
    time("ResetDelayAfterHit.y", ResetDelayAfterHit.y);
    // Zero passes: hits in the after-hit phase then do no damage.
    if (!(DamageMultiplierWithinResetDelay >= 0.0f))
        problems.push_back(Problem("DamageMultiplierWithinResetDelay", "a damage factor below 0 would heal"));
    for (const auto& [name, row] : {std::pair<const char*, const WeaponValue&>{"Pistol", Pistol}, {"Rifle", Rifle},
                                    {"Sniper", Sniper}, {"BonusWeapon", BonusWeapon}}) {
        // The row name is put in front, giving for example "Rifle.Default", so a report tells the
        // four rows apart.
        time(std::string(name) + ".Default", row.Default);
        time(std::string(name) + ".Extra", row.Extra);
        time(std::string(name) + ".Max", row.Max);
    }
}

}  // namespace Dorvane::Data
