/*
 * Requests the type description of each offer component declared in the headers included here. The
 * results are discarded, so the calls matter only for what the request itself does; a new
 * component here needs its own line.
 */
#include "game/ui/offers/RegisterOffersTypes.h"

#include "game/ui/offers/BonusLevelUI.h"
#include "game/ui/offers/BuyStarWithRvUI.h"
#include "game/ui/offers/HealthPackPopupUI.h"
#include "game/ui/offers/HealthPackUI.h"
#include "game/ui/offers/MainMenuRewardLinks.h"
#include "game/ui/offers/NewWeaponUnlockedUI.h"
#include "game/ui/offers/SpecialWeaponUI.h"

namespace Dorvane {

void RegisterOffersTypes() {
    engine::TypeOf<UI::HealthPackUI>();
    engine::TypeOf<UI::HealthPackPopupUI>();
    engine::TypeOf<UI::BuyStarWithRvUI>();
    engine::TypeOf<UI::BonusLevelUI>();
    engine::TypeOf<UI::SpecialWeaponUI>();
    engine::TypeOf<UI::NewWeaponUnlockedUI>();
    engine::TypeOf<Reward::MainMenuRewardLinks>();
}

}  // namespace Dorvane
