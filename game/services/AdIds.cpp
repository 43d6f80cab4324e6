/*
 * Maps a placement's enum number to its name through a table indexed by that number.
 */
#include "game/services/AdIds.h"

#include <array>

namespace Dorvane::Ads {

namespace {
// Must follow the order of AdIds, since the position is the lookup: rv_roulette is 1. Leaving a
// name out still compiles and shifts those after it, ending in an empty name.
constexpr std::array<std::string_view, kAdIdsCount> kNames{
    "none", "rv_roulette", "rv_gun_unlock", "rv_chest_unlock", "rv_b_chest_unlock", "rv_p_chest_unlock",
    "rv_up_weapon_1x", "rv_up_weapon_2x", "rv_up_weapon_3x", "rv_up_weapon_h_1x", "rv_up_weapon_h_2x",
    "rv_up_weapon_h_3x", "rv_up_player_1x", "rv_up_player_2x", "rv_up_player_3x", "rv_up_player_h_1x",
    "rv_up_player_h_2x", "rv_up_player_h_3x", "rv_free_stars", "rv_revive_player", "rv_skip_level",
    "rv_attachment_equip", "rv_bonus_weapon", "rv_bonus_mission", "rv_health_pack", "int_level_failed",
    "int_chest_no_thanks", "int_level_end", "int_gun_unlock", "int_level_start", "banner_ad",
};
}  // namespace

std::string_view AdIdName(AdIds id) {
    const int index = static_cast<int>(id);
    // A number outside 0..30 gives "none".
    return index >= 0 && index < kAdIdsCount ? kNames[static_cast<std::size_t>(index)] : std::string_view("none");
}

}  // namespace Dorvane::Ads
