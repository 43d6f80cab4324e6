#pragma once
// The advertisement placements. A placement's name is the id sent to the network; its prefix says its kind.
#include <string>
#include <string_view>

namespace Dorvane::Ads {

enum class AdIds {
    none, rv_roulette, rv_gun_unlock, rv_chest_unlock, rv_b_chest_unlock, rv_p_chest_unlock,
    rv_up_weapon_1x, rv_up_weapon_2x, rv_up_weapon_3x, rv_up_weapon_h_1x, rv_up_weapon_h_2x, rv_up_weapon_h_3x,
    rv_up_player_1x, rv_up_player_2x, rv_up_player_3x, rv_up_player_h_1x, rv_up_player_h_2x, rv_up_player_h_3x,
    rv_free_stars, rv_revive_player, rv_skip_level, rv_attachment_equip, rv_bonus_weapon, rv_bonus_mission,
    rv_health_pack, int_level_failed, int_chest_no_thanks, int_level_end, int_gun_unlock, int_level_start,
    banner_ad,
};

inline constexpr int kAdIdsCount = static_cast<int>(AdIds::banner_ad) + 1;

enum class AdCategory { None = 0, InterstitialAd = 1, RewardAd = 2, BannerAd = 3 };

std::string_view AdIdName(AdIds id);

}  // namespace Dorvane::Ads
