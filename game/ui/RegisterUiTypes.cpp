/*
 * Registers the UI component types and hooks the pending-reward slot into progression, both in one
 * start-up call.
 */
#include "game/ui/RegisterUiTypes.h"

#include "game/progression/ProgressionLinks.h"
#include "game/ui/AlertWindow.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/BlockInputUI.h"
#include "game/ui/ConfirmWindow.h"
#include "game/ui/MissionRewardsPreview.h"
#include "game/ui/RewardPanel.h"
#include "game/ui/UnlockNewWeaponUI.h"

namespace Dorvane {

void InstallRewardRecorder() {
    // Grants made anywhere (chests, reward screens, cards) are pending for the main menu.
    ProgressionLinks::SetRewardRecorder(&Reward::AutoShowReward::Recorder());
}

void RegisterGameUiTypes() {
    // The results are unused; the calls are made for their effect of registering each type.
    engine::TypeOf<UI::AlertWindow>();
    engine::TypeOf<ConfirmWindow>();
    engine::TypeOf<BlockInputUI>();
    engine::TypeOf<RewardPanel>();
    engine::TypeOf<MissionRewardsPreview>();
    engine::TypeOf<UI::UnlockNewWeaponUI>();
    engine::TypeOf<Reward::AutoShowReward>();
    // Included here so that start-up needs one call; the hook alone can be set again later without
    // going through the types.
    InstallRewardRecorder();
}

}  // namespace Dorvane
