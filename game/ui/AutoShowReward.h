#pragma once
// The pending reward: whatever grants a weapon or a character as a reward records it here, and when the
// main menu starts this component waits m_Delay and opens the armory tab of the weapon's class, or the
// characters screen, so the player sees the new item. A pending character is never replaced by a weapon.
// The slot is static, so a grant made in a mission is still pending when the menu loads.
//
// The menu widgets it drives (tab bar, armory, contract panel, armory tutorial) are reached through
// IAutoShowMenu, which the main menu implements on m_Menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "engine/routine/Routine.h"
#include "game/progression/IRewardRecorder.h"
#include "game/progression/WeaponTypes.h"

namespace engine {
class DataAsset;
}
namespace Dorvane::Data {
class WeaponData;
}
namespace Dorvane::Characters {
class PlayerData;
}

namespace Dorvane::Reward {

class IAutoShowMenu {
public:
    virtual ~IAutoShowMenu() = default;
    // A new world's contract is due now; its panel raises ContractHidden when it has hidden.
    virtual bool HasContract() = 0;
    virtual engine::EventSink<>& ContractHidden() = 0;
    // The level number at which the armory tutorial runs.
    virtual int ArmoryTutorialLevel() const = 0;
    virtual void OpenArmoryTab(Data::WeaponClass weaponClass) = 0;
    virtual void OpenCharacters() = 0;
};

class AutoShowReward : public engine::Component {
    DORVANE_OBJECT(AutoShowReward, engine::Component)

public:
    // Seconds of scaled time before the switch.
    float m_Delay = 0.5f;
    // A component of the main menu that implements IAutoShowMenu.
    engine::Ref<engine::Component> m_Menu;

    // A WeaponData or a PlayerData; none clears the slot.
    static void SetReward(engine::DataAsset* reward);
    static Data::WeaponData* WeaponData();
    static Characters::PlayerData* PlayerData();
    // The recorder that progression's grants call; RegisterGameUiTypes installs it.
    static IRewardRecorder& Recorder();

    static void Reflect(engine::TypeBuilder<AutoShowReward>& t);

    void Start() override;
    void OnDisable() override;

private:
    void ShowReward();
    engine::Routine ShowRewardWeapon(Data::WeaponClass weaponClass);
    engine::Routine ShowRewardCharacter();
    IAutoShowMenu* Menu() const;

    engine::Subscription contractHidden;
};

}  // namespace Dorvane::Reward
