/*
 * Runs a chain of tutorial steps, each an Enter method that sets _stage, moves the hand and waits
 * for the next tap or selection. Start decides whether the chain begins at all, and from then on
 * only events drive it. Button listeners take themselves off when they fire, so a step entered
 * again must not leave an older listener behind. The way through the list, buy and upgrade steps
 * can loop back: OnSelectionChanged sends the player to the list whenever another weapon is
 * picked. Most of the later code relies on Start having checked m_TargetWeaponData.
 */
#include "game/ui/armory/ArmoryTutorial.h"

#include "engine/core/RefCodec.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/player/WeaponPreview.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/WeaponData.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/armory/ArmoryUI.h"
#include "game/ui/menu/MainMenuWeaponSelectorUI.h"

namespace Dorvane {

void ArmoryTutorial::Reflect(engine::TypeBuilder<ArmoryTutorial>& t) {
    t.Field("m_ArmoryButtonTutorialHand", &ArmoryTutorial::m_ArmoryButtonTutorialHand);
    // The registered name has no underscore, unlike the member it is bound to, so the two must be
    // matched by hand when either is renamed.
    t.Field("ShowTutorialAt", &ArmoryTutorial::_showTutorialAt);
    t.Field("m_MissionButton", &ArmoryTutorial::m_MissionButton);
    t.Field("m_MissionButtonTutorialHand", &ArmoryTutorial::m_MissionButtonTutorialHand);
    t.Field("m_WeaponChooseTutorialHand", &ArmoryTutorial::m_WeaponChooseTutorialHand);
    t.Field("m_WeaponSelectorHand", &ArmoryTutorial::m_WeaponSelectorHand);
    t.Field("m_BuyTutorialHand", &ArmoryTutorial::m_BuyTutorialHand);
    t.Field("m_UpgradeTutorialHand", &ArmoryTutorial::m_UpgradeTutorialHand);
    t.Field("m_BuyButton", &ArmoryTutorial::m_BuyButton);
    t.Field("m_UpgradeButton", &ArmoryTutorial::m_UpgradeButton);
    t.Field("m_EquipButton", &ArmoryTutorial::m_EquipButton);
    t.Field("m_MissionStartButton", &ArmoryTutorial::m_MissionStartButton);
    t.Field("m_ArmoryButton", &ArmoryTutorial::m_ArmoryButton);
    t.Field("m_WeaponSelectionButton", &ArmoryTutorial::m_WeaponSelectionButton);
    t.Field("m_ScrollRectToDisable", &ArmoryTutorial::m_ScrollRectToDisable);
    t.Field("m_MainMenuUpgrade", &ArmoryTutorial::m_MainMenuUpgrade);
    t.Field("m_HeadersToDisable", &ArmoryTutorial::m_HeadersToDisable);
    t.Field("m_WeaponPreview", &ArmoryTutorial::m_WeaponPreview);
    t.Field("m_TargetWeaponData", &ArmoryTutorial::m_TargetWeaponData);
    t.Field("m_BottomBar", &ArmoryTutorial::m_BottomBar);
    t.Field("m_ArmoryUI", &ArmoryTutorial::m_ArmoryUI);
}

// Publishes this instance through IArmoryTutorial, so other code can ask for the start level and
// running state without knowing this class.
void ArmoryTutorial::Awake() { Reward::IArmoryTutorial::SetCurrent(this); }

void ArmoryTutorial::OnDestroy() {
    // Clears the shared pointer only if it is still this object; a successor that has already
    // registered itself stays registered.
    if (Reward::IArmoryTutorial::Current() == this) Reward::IArmoryTutorial::SetCurrent(nullptr);
    // The selection callback captures a raw this and is not given Life(), unlike the button
    // listeners, so the subscription has to end with the component.
    _selectionChanged.Reset();
}

void ArmoryTutorial::Report(int step) {
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TrackWeaponTutorial(step);
}

// One overload for each way the hands are held: as a RectTransform, whose object is switched, or
// as the object itself. An unset hand is skipped in both.
void ArmoryTutorial::ShowHand(engine::Component* hand, bool shown) {
    if (hand) hand->GetObject().SetActive(shown);
}

void ArmoryTutorial::ShowHand(engine::SceneObject* hand, bool shown) {
    if (hand) hand->SetActive(shown);
}

// Hides or restores the selector panel by scale (0 or 1) and leaves its active state alone.
void ArmoryTutorial::SetSelectorScale(float scale) {
    if (MainMenuWeaponSelectorUI* selector = m_MainMenuUpgrade.Get())
        if (engine::RectTransform* rect = selector->PanelRect()) rect->SetLocalScale(engine::Vec3(scale));
}

// The level test works on completed missions, one less than the mission about to be played. With
// _showTutorialAt at 3, two completed missions start the tutorial and one does not. Without a
// LevelManager the count is 0.
void ArmoryTutorial::Start() {
    const int completed = LevelManager::Instance ? LevelManager::Instance->TotalLevelCompleted() : 0;
    // Done for good once the key exists, whatever it holds.
    if (engine::PlayerPrefs::HasKey(kDoneKey) || completed < _showTutorialAt - 1 || !m_TargetWeaponData) {
        // Leaving here changes nothing else: no listener is added, no button is locked and
        // m_IsRunning stays false.
        _stage = Stage::Off;
        return;
    }
    EnterArmoryTabStep();
}

// Raises each balance to the price and no further. Leaving early because there is no
// CurrencyManager does not store the key, so a later start can still grant the amounts.
void ArmoryTutorial::TopUpWallets() {
    // Once: a reload that starts the tutorial again must not hand out the same stars and cash again.
    if (engine::PlayerPrefs::GetInt(kTopUpsKey, 0) == 1) return;
    Data::WeaponData& target = *m_TargetWeaponData;
    const Currencies::CurrencyManager* wallets = Currencies::CurrencyManager::Instance;
    if (!wallets) return;
    // Stars are added only while the target is not owned. With a price of 50 and 20 in the
    // account, 30 are added; with exactly 50, the call adds 0.
    if (Currencies::Currency* stars = wallets->StarCurrency(); stars && !target.BuyState() && target.Price >= stars->CurrencyInAccount)
        stars->AddToAccount(target.Price - stars->CurrencyInAccount, Currencies::Currency::FlowType::Other, "Force_Weapon_Buy", true);
    // Stats[1] holds the price of the first upgrade, so a weapon with fewer than two entries gets
    // no cash. With a price of 200 and 150 in the account, 50 are added.
    if (Currencies::Currency* cash = wallets->CashCurrency(); cash && target.Stats.size() > 1) {
        const int price = target.Stats[1].GetPrice();
        if (cash->CurrencyInAccount < price)
            cash->AddToAccount(price - cash->CurrencyInAccount, Currencies::Currency::FlowType::Other, "Force_Weapon_Upgrade", true);
    }
    engine::PlayerPrefs::SetInt(kTopUpsKey, 1);
}

// Needs a non-null m_TargetWeaponData, which Start has tested. It locks the mission start and
// hides the selector before the first hand shows, leaving the armory button as the way on.
void ArmoryTutorial::EnterArmoryTabStep() {
    _stage = Stage::ArmoryTab;
    if (m_MissionStartButton) m_MissionStartButton->SetInteractable(false);
    SetSelectorScale(0.0f);
    m_IsRunning = true;
    m_TargetWeaponData->SetNewUnlocked(true);
    // The equip button is visible from the start only for a weapon already owned;
    // OnSelectionChanged later makes the same choice between equip and buy.
    const bool owned = m_TargetWeaponData->BuyState();
    if (m_EquipButton) m_EquipButton->GetObject().SetActive(owned);
    TopUpWallets();
    ShowHand(m_ArmoryButtonTutorialHand.Get(), true);
    if (m_ArmoryButton)
        _armoryListener = m_ArmoryButton->OnClick.AddListener(Life(), [this] {
            Report(2);
            if (m_ArmoryButton) m_ArmoryButton->OnClick.RemoveListener(_armoryListener);
            ShowHand(m_ArmoryButtonTutorialHand.Get(), false);
            if (m_BottomBar) m_BottomBar->SetInteractable(false);
            // The tab is opened before the list step subscribes, so a selection raised while
            // OpenTab runs does not reach OnSelectionChanged.
            if (m_ArmoryUI) m_ArmoryUI->OpenTab(m_TargetWeaponData->Class);
            EnterWeaponListStep();
        });
    Report(1);
}

// Turns scrolling off at once but moves the content back to x = 0 a frame later, which overrides a
// position set during the current frame. The reference is tested again because the wait may
// outlast it.
engine::Routine ArmoryTutorial::ResetWeaponList() {
    if (m_ScrollRectToDisable) m_ScrollRectToDisable->SetEnabled(false);
    co_await engine::NextFrame{};
    if (m_ScrollRectToDisable)
        if (engine::RectTransform* content = m_ScrollRectToDisable->Content()) content->SetAnchoredX(0.0f);
}

void ArmoryTutorial::EnterWeaponListStep() {
    _stage = Stage::WeaponList;
    StartRoutine(ResetWeaponList());
    if (m_HeadersToDisable) m_HeadersToDisable->SetInteractable(false);
    // These hands are already hidden on the first entry. The calls matter when OnSelectionChanged
    // comes back from the buy or upgrade step.
    ShowHand(m_BuyTutorialHand.Get(), false);
    ShowHand(m_UpgradeTutorialHand.Get(), false);
    ShowHand(m_WeaponSelectorHand.Get(), true);
    if (m_WeaponPreview)
        _selectionChanged = m_WeaponPreview->SelectionChanged.Subscribe([this](Data::WeaponData* weapon) { OnSelectionChanged(weapon); });
}

// Decides the next step from the weapon now selected. The first notification goes back to the list
// step whatever it carries, even the target; from the second on, only the target moves the
// tutorial forward.
void ArmoryTutorial::OnSelectionChanged(Data::WeaponData* weapon) {
    const bool first = _firstTime;
    _firstTime = false;
    if (first || weapon != m_TargetWeaponData.Get()) {
        // The old subscription is dropped before EnterWeaponListStep makes a new one, so one
        // selection is handled once.
        _selectionChanged.Reset();
        EnterWeaponListStep();
        return;
    }
    // Reached when the player bought or equipped the target, looked at another weapon and came
    // back: the buy step is skipped.
    if (_isBroughtOrEquipped) {
        EnterUpgradeStep();
        return;
    }
    Report(3);
    if (m_TargetWeaponData->BuyState()) EnterBuyStep(m_EquipButton.Get(), Stage::Equip);
    else EnterBuyStep(m_BuyButton.Get(), Stage::Buy);
}

// Shared by buying and equipping; the stage and the button are the only differences. It can run
// several times, since each return to the target enters it again.
void ArmoryTutorial::EnterBuyStep(engine::Button* button, Stage stage) {
    _stage = stage;
    ShowHand(m_WeaponSelectorHand.Get(), false);
    ShowHand(m_BuyTutorialHand.Get(), true);
    // Removes the listener from the button it was added to, which may not be the one passed in
    // now. Without this a second visit would report step 4 twice for one tap.
    if (_buyOrEquip && _buyListener) _buyOrEquip->OnClick.RemoveListener(_buyListener);
    _buyOrEquip.Reset(button);
    _buyListener = 0;
    if (!button) return;
    _buyListener = button->OnClick.AddListener(Life(), [this] {
        Report(4);
        // Set before moving on, because later selections of the target read it to go straight to
        // the upgrade step.
        _isBroughtOrEquipped = true;
        ShowHand(m_BuyTutorialHand.Get(), false);
        if (_buyOrEquip) _buyOrEquip->OnClick.RemoveListener(_buyListener);
        _buyListener = 0;
        EnterUpgradeStep();
    });
}

// Entered from the buy tap and again from OnSelectionChanged, so any earlier upgrade listener is
// removed before a new one is added.
void ArmoryTutorial::EnterUpgradeStep() {
    _stage = Stage::Upgrade;
    ShowHand(m_WeaponSelectorHand.Get(), false);
    ShowHand(m_UpgradeTutorialHand.Get(), true);
    if (!m_UpgradeButton) return;
    if (_upgradeListener) m_UpgradeButton->OnClick.RemoveListener(_upgradeListener);
    _upgradeListener = m_UpgradeButton->OnClick.AddListener(Life(), [this] {
        Report(5);
        // From here on Start turns the tutorial off, even if the player leaves before tapping the
        // missions button.
        engine::PlayerPrefs::SetInt(kDoneKey, 1);
        if (m_UpgradeButton) m_UpgradeButton->OnClick.RemoveListener(_upgradeListener);
        _upgradeListener = 0;
        if (m_EquipButton && _buyOrEquip.Get() == m_EquipButton.Get() && _buyListener) m_EquipButton->OnClick.RemoveListener(_buyListener);
        // Ends the loop back to the list: selecting another weapon no longer changes the step.
        _selectionChanged.Reset();
        ShowHand(m_UpgradeTutorialHand.Get(), false);
        EnterMissionsTabStep();
    });
}

void ArmoryTutorial::EnterMissionsTabStep() {
    _stage = Stage::MissionsTab;
    if (m_BottomBar) m_BottomBar->SetInteractable(true);
    SetSelectorScale(1.0f);
    if (m_MissionButton) {
        // This listener gives back the list's scrolling and the headers, and turns the start
        // button off. The second one must run after it, since Complete turns that button on again.
        _missionListenerA = m_MissionButton->OnClick.AddListener(Life(), [this] {
            if (m_MissionButton) m_MissionButton->OnClick.RemoveListener(_missionListenerA);
            if (m_MissionStartButton) m_MissionStartButton->SetInteractable(false);
            if (m_ScrollRectToDisable) m_ScrollRectToDisable->SetEnabled(true);
            if (m_HeadersToDisable) m_HeadersToDisable->SetInteractable(true);
        });
        _missionListenerB = m_MissionButton->OnClick.AddListener(Life(), [this] {
            Report(6);
            if (m_MissionButton) m_MissionButton->OnClick.RemoveListener(_missionListenerB);
            ShowHand(m_MissionButtonTutorialHand.Get(), false);
            Complete();
        });
    }
    ShowHand(m_MissionButtonTutorialHand.Get(), true);
}

// The end shared by the missions tap and the optional weapon choice. It stores nothing; it only
// frees the start button and lowers the flag that IsRunning returns.
void ArmoryTutorial::Complete() {
    _stage = Stage::Done;
    ShowHand(m_WeaponChooseTutorialHand.Get(), false);
    if (m_MissionStartButton) m_MissionStartButton->SetInteractable(true);
    m_IsRunning = false;
}

// Leaves _stage as it is until the tap, when Complete sets it to Done. Without a selection button
// the hand is shown but no step 8 follows.
void ArmoryTutorial::WeaponChooseTutorial() {
    Report(7);
    ShowHand(m_WeaponChooseTutorialHand.Get(), true);
    if (!m_WeaponSelectionButton) return;
    _weaponChoiceListener = m_WeaponSelectionButton->OnClick.AddListener(Life(), [this] {
        Report(8);
        if (m_WeaponSelectionButton) m_WeaponSelectionButton->OnClick.RemoveListener(_weaponChoiceListener);
        Complete();
    });
}

void WeaponSelectorHand::Reflect(engine::TypeBuilder<WeaponSelectorHand>& t) { t.Field("m_WeaponButton", &WeaponSelectorHand::m_WeaponButton); }

// Plays no tween: it copies the button's anchored position to the hand in one go, and does nothing
// if either rect is absent.
void WeaponSelectorHand::PlayTapAnimation() {
    auto* rect = GetObject().GetComponent<engine::RectTransform>();
    if (rect && m_WeaponButton) rect->SetAnchoredPosition(m_WeaponButton->AnchoredPosition());
}

}  // namespace Dorvane
