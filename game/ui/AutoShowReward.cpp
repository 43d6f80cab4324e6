/*
 * Carries one earned weapon or character to the menu and opens the matching screen there after a
 * delay. SetReward fills a static slot that outlives the component; Start checks it and either
 * shows the reward or waits for the contract to be hidden. OnDisable empties the slot.
 */
#include "game/ui/AutoShowReward.h"

#include "engine/assets/DataAsset.h"
#include "engine/base/StaticReset.h"
#include "game/flow/LevelManager.h"
#include "game/progression/PlayerData.h"
#include "game/progression/WeaponData.h"

namespace Dorvane::Reward {

namespace {

// The slot and its reset registration are created together on first use.
engine::Ref<engine::DataAsset>& Pending() {
    static engine::Ref<engine::DataAsset> reward;
    static const engine::StaticResetRegistration reset{"Dorvane.AutoShowReward", [] { reward = nullptr; }};
    return reward;
}

class PendingRewardRecorder final : public IRewardRecorder {
public:
    void SetReward(engine::DataAsset* reward) override { AutoShowReward::SetReward(reward); }
};

}  // namespace

void AutoShowReward::Reflect(engine::TypeBuilder<AutoShowReward>& t) {
    t.Field("m_Delay", &AutoShowReward::m_Delay).Field("m_Menu", &AutoShowReward::m_Menu);
}

IRewardRecorder& AutoShowReward::Recorder() {
    static PendingRewardRecorder recorder;
    return recorder;
}

void AutoShowReward::SetReward(engine::DataAsset* reward) {
    // Only a weapon is turned away: a character replaces anything, and null clears even a pending
    // character.
    if (PlayerData() && dynamic_cast<Data::WeaponData*>(reward)) return;  // a pending character stays
    Pending() = reward;
}

Data::WeaponData* AutoShowReward::WeaponData() { return dynamic_cast<Data::WeaponData*>(Pending().Get()); }

Characters::PlayerData* AutoShowReward::PlayerData() { return dynamic_cast<Characters::PlayerData*>(Pending().Get()); }

IAutoShowMenu* AutoShowReward::Menu() const { return dynamic_cast<IAutoShowMenu*>(m_Menu.Get()); }

void AutoShowReward::Start() {
    if (!WeaponData() && !PlayerData()) return;
    IAutoShowMenu* menu = Menu();
    if (!menu) {
        engine::log::Warning("{}: AutoShowReward has no main menu (m_Menu); the pending reward is not shown", GetObject().Name());
        return;
    }
    const LevelManager* levels = LevelManager::Instance;
    // The reward stays out of the way at the tutorial's level.
    if (levels && levels->CurrentLevelNumber() == menu->ArmoryTutorialLevel()) return;
    if (menu->HasContract()) {
        // The contract is on screen, so showing waits for its hidden event.
        contractHidden = menu->ContractHidden().Subscribe([this] { ShowReward(); });
        return;
    }
    ShowReward();
}

void AutoShowReward::OnDisable() {
    contractHidden.Reset();
    // Runs whether or not the reward was shown, so it is not offered again later.
    Pending() = nullptr;
}

void AutoShowReward::ShowReward() {
    // The class is passed by value, so the routine no longer needs the slot during its delay.
    if (Data::WeaponData* weapon = WeaponData()) StartRoutine(ShowRewardWeapon(weapon->Class));
    else if (PlayerData()) StartRoutine(ShowRewardCharacter());
}

engine::Routine AutoShowReward::ShowRewardWeapon(Data::WeaponClass weaponClass) {
    co_await engine::Seconds(m_Delay);
    // The menu is looked up again because it may have gone during the delay.
    if (IAutoShowMenu* menu = Menu()) menu->OpenArmoryTab(weaponClass);
}

engine::Routine AutoShowReward::ShowRewardCharacter() {
    co_await engine::Seconds(m_Delay);
    if (IAutoShowMenu* menu = Menu()) menu->OpenCharacters();
}

}  // namespace Dorvane::Reward
