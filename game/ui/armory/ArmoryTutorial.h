#pragma once
// The armory tutorial: once, from a configured mission number, a pointing hand leads the player to the
// armory tab, the target weapon in the list, its buy (or equip) button, its upgrade button and back to
// the missions tab, reporting each step. It tops the wallets up so the purchase and the first upgrade
// are affordable (once: a menu load that starts it again grants nothing more), keeps the mission start,
// the tab bar and the list's scrolling out of reach while it runs, and ends for good once
// "TutorialWeaponPurchased" is stored at the upgrade tap.
//
// WeaponSelectorHand puts a hand over the button it points at.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEvent.h"
#include "game/ui/ArmoryLinks.h"

namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane {

class ArmoryUI;
class MainMenuWeaponSelectorUI;
class WeaponPreview;

class ArmoryTutorial : public engine::Component, public Reward::IArmoryTutorial {
    DORVANE_OBJECT(ArmoryTutorial, engine::Component)

public:
    static constexpr const char* kDoneKey = "TutorialWeaponPurchased";
    static constexpr const char* kTopUpsKey = "TutorialWeaponTopUps";

    engine::Ref<engine::SceneObject> m_ArmoryButtonTutorialHand;
    engine::Ref<engine::Button> m_MissionButton;
    engine::Ref<engine::SceneObject> m_MissionButtonTutorialHand;
    engine::Ref<engine::SceneObject> m_WeaponChooseTutorialHand;
    engine::Ref<engine::RectTransform> m_WeaponSelectorHand;
    engine::Ref<engine::RectTransform> m_BuyTutorialHand;
    engine::Ref<engine::RectTransform> m_UpgradeTutorialHand;
    engine::Ref<engine::Button> m_BuyButton;
    engine::Ref<engine::Button> m_UpgradeButton;
    engine::Ref<engine::Button> m_EquipButton;
    engine::Ref<engine::Button> m_MissionStartButton;
    engine::Ref<engine::Button> m_ArmoryButton;
    engine::Ref<engine::Button> m_WeaponSelectionButton;
    engine::Ref<engine::ScrollRect> m_ScrollRectToDisable;
    engine::Ref<MainMenuWeaponSelectorUI> m_MainMenuUpgrade;
    engine::Ref<engine::CanvasGroup> m_HeadersToDisable;
    engine::Ref<WeaponPreview> m_WeaponPreview;
    engine::Ref<Data::WeaponData> m_TargetWeaponData;
    engine::Ref<engine::CanvasGroup> m_BottomBar;
    engine::Ref<ArmoryUI> m_ArmoryUI;
    bool m_IsRunning = false;

    int ShowTutorialAt() const override { return _showTutorialAt; }
    void SetShowTutorialAt(int level) { _showTutorialAt = level; }
    bool IsRunning() const override { return m_IsRunning; }
    // The optional weapon-choice step; nothing in the main flow enters it.
    void WeaponChooseTutorial();

    enum class Stage { Off, ArmoryTab, WeaponList, Buy, Equip, Upgrade, MissionsTab, Done };
    Stage CurrentStage() const { return _stage; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<ArmoryTutorial>& t);

private:
    void EnterArmoryTabStep();
    void EnterWeaponListStep();
    void OnSelectionChanged(Data::WeaponData* weapon);
    void EnterBuyStep(engine::Button* button, Stage stage);
    void EnterUpgradeStep();
    void EnterMissionsTabStep();
    void Complete();
    void TopUpWallets();
    void Report(int step);
    engine::Routine ResetWeaponList();
    void ShowHand(engine::Component* hand, bool shown);
    void ShowHand(engine::SceneObject* hand, bool shown);
    void SetSelectorScale(float scale);

    int _showTutorialAt = 3;
    bool _firstTime = true;
    bool _isBroughtOrEquipped = false;
    Stage _stage = Stage::Off;
    engine::Subscription _selectionChanged;
    engine::Ref<engine::Button> _buyOrEquip;
    engine::ListenerId _armoryListener = 0, _buyListener = 0, _upgradeListener = 0, _missionListenerA = 0, _missionListenerB = 0,
                       _weaponChoiceListener = 0;
};

class WeaponSelectorHand : public engine::Component {
    DORVANE_OBJECT(WeaponSelectorHand, engine::Component)

public:
    engine::Ref<engine::RectTransform> m_WeaponButton;

    void PlayTapAnimation();

    static void Reflect(engine::TypeBuilder<WeaponSelectorHand>& t);
};

}  // namespace Dorvane
