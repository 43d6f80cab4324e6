/*
 * Registers progression's enums and types in one pass, a line for each type. The TypeOf results
 * are discarded because the calls are made for their registering effect. A new type that content
 * should name needs its own line here.
 */
#include "game/progression/RegisterProgressionTypes.h"

#include "game/progression/AttachmentData.h"
#include "game/progression/ChestConfiguration.h"
#include "game/progression/CurrencyLabelUI.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerStatsHandler.h"
#include "game/progression/PlayerUpgradePopupData.h"
#include "game/progression/RemoteConfigValues.h"
#include "game/progression/RewardCardBase.h"
#include "game/progression/SimpleRewardManager.h"
#include "game/progression/WeaponInventory.h"
#include "game/progression/WeaponUnlocker.h"

namespace Dorvane {

void RegisterProgressionTypes() {
    Data::RegisterWeaponEnums();
    // Names and numbers are paired by hand, so a change to the values of FlowType must be repeated
    // here.
    engine::RegisterEnum<Currencies::Currency::FlowType>(
        {{"RewardedAd", 0}, {"LevelCompleted", 1}, {"PurchasedSomething", 2}, {"Other", 3}});

    engine::TypeOf<Data::AttachmentData>();
    engine::TypeOf<Data::AttachmentSkinData>();
    engine::TypeOf<Data::WeaponData>();
    engine::TypeOf<Data::WeaponInventory>();
    engine::TypeOf<Data::WeaponUnlocker>();
    engine::TypeOf<Currencies::Currency>();
    engine::TypeOf<Currencies::CurrencyManager>();
    engine::TypeOf<Characters::PlayerSkin>();
    engine::TypeOf<Characters::PlayerData>();
    engine::TypeOf<Characters::PlayerManager>();
    engine::TypeOf<Characters::PlayerStatsHandler>();
    engine::TypeOf<Characters::PlayerUpgradePopupData>();
    engine::TypeOf<RemoteConfigValues>();
    // The reward enums are registered just ahead of the chest and reward types, as the weapon
    // enums are ahead of the weapon types.
    Reward::RegisterRewardEnums();
    engine::TypeOf<Reward::ChestConfiguration>();
    engine::TypeOf<Reward::SimpleRewardManager>();
    engine::TypeOf<Currencies::CurrencyLabelUI>();
    engine::TypeOf<UI::RewardCardBase>();
}

}  // namespace Dorvane
