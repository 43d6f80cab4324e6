/*
 * Fills one or two weapon buttons from the current mission's classes and the equipped weapons, and
 * keeps their marks in step with the class stored in PlayerPrefs. Enabling the panel runs
 * Initialize, which chooses the weapons and hands them to the buttons through Init; Init replaces
 * the model and reads the stored class. A tap runs SelectWeapon, which writes the preference and
 * then has the other button reread it. The stored value is thus what the two buttons share, and it
 * has to be written before either refreshes.
 */
#include "game/ui/menu/MainMenuWeaponSelectorUI.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/HelperPose.h"
#include "game/flow/LevelManager.h"
#include "game/player/kit/Weapon.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/ui/menu/WeaponUpgradeUI.h"

namespace Dorvane {

using Data::WeaponClass;

void MainMenuWeaponSelectionButton::Reflect(engine::TypeBuilder<MainMenuWeaponSelectionButton>& t) {
    t.Field("m_OtherWeaponSelectionButton", &MainMenuWeaponSelectionButton::m_OtherWeaponSelectionButton);
    t.Field("m_Rect", &MainMenuWeaponSelectionButton::m_Rect);
    t.Field("m_WeaponParent", &MainMenuWeaponSelectionButton::m_WeaponParent);
    t.Field("m_WeaponUpgradeUI", &MainMenuWeaponSelectionButton::m_WeaponUpgradeUI);
    t.Field("SelectButton", &MainMenuWeaponSelectionButton::SelectButton);
    t.Field("m_SelectedState", &MainMenuWeaponSelectionButton::m_SelectedState);
    t.Field("m_RecommendedState", &MainMenuWeaponSelectionButton::m_RecommendedState);
    t.Field("m_UpgradeParticleSystem", &MainMenuWeaponSelectionButton::m_UpgradeParticleSystem);
    t.Field("m_AllWeaponUpgrades", &MainMenuWeaponSelectionButton::m_AllWeaponUpgrades);
}

void MainMenuWeaponSelectionButton::Awake() {
    if (!m_Rect) m_Rect.Reset(GetObject().GetComponent<engine::RectTransform>());
    if (SelectButton) SelectButton->OnClick.AddListener(Life(), [this] { SelectWeapon(); });
}

void MainMenuWeaponSelectionButton::OnDestroy() { ReleaseModel(); }

void MainMenuWeaponSelectionButton::ReleaseModel() {
    // The model may already be marked for destruction, for instance while its scene is torn down;
    // then only the reference is dropped.
    if (engine::SceneObject* model = _currentWeapon.Get())
        if (!model->DestroyRequested()) GetWorld().Destroy(*model);
    _currentWeapon = nullptr;
}

void MainMenuWeaponSelectionButton::Init(Data::WeaponData* weaponData, const LevelData* levelData) {
    _weaponUpgradeAlertUI.Reset(WeaponUpgradeAlertUI::Instance);
    _levelData = levelData;
    _weaponData.Reset(weaponData);
    // The front class is the mission's own, and it is recommended only where there is a choice:
    // classes {Rifle, Pistol} recommend the rifle, {Rifle} alone recommends nothing.
    _isRecommended = weaponData && levelData && levelData->WeaponClasses.size() > 1 && levelData->WeaponClasses.front() == weaponData->Class;

    // Init runs again whenever the panel is refilled. Without this release the former model would
    // stay under the parent beside the new one. With null weapon data the button simply ends up
    // empty.
    ReleaseModel();
    if (weaponData && !weaponData->WeaponRef.key.empty()) {
        // The model ships with the game: instantiated in place, so it shows in the first menu frame.
        engine::SceneObject* model = engine::Assets(GetWorld()).Instantiate(weaponData->WeaponRef.key, m_WeaponParent.Get());
        if (model) {
            _currentWeapon = model;
            KorvaKit::Utilities::Helper::SetOffset(model->GetTransform(), weaponData->MainMenuOffset);
            model->SetLayerRecursively(kPreviewLayer);
        }
    }
    // Special weapons have no upgrade block and are not stored as a choice, so this returns before
    // the marks are read from the preference.
    if (weaponData && weaponData->Class == WeaponClass::Special) {
        if (m_WeaponUpgradeUI) m_WeaponUpgradeUI->GetObject().SetActive(false);
        return;
    }
    if (m_WeaponUpgradeUI) m_WeaponUpgradeUI->Initialize(weaponData);
    RefreshSelection();
}

void MainMenuWeaponSelectionButton::RefreshSelection() {
    Data::WeaponData* weapon = _weaponData.Get();
    if (!weapon) return;
    // With nothing stored yet the default is Pistol, so the pistol button starts out selected.
    const int stored = engine::PlayerPrefs::GetInt(kSelectedWeaponClassKey, static_cast<int>(WeaponClass::Pistol));
    _selected = stored == static_cast<int>(weapon->Class);
    if (_selected) ShowSelected();
    else DeselectWeapon();
}

// The two marks exclude each other: selecting hides the recommendation, and DeselectWeapon brings
// it back only on a recommended button.
void MainMenuWeaponSelectionButton::ShowSelected() {
    _selected = true;
    if (m_SelectedState) m_SelectedState->SetActive(true);
    if (m_RecommendedState) m_RecommendedState->SetActive(false);
}

void MainMenuWeaponSelectionButton::SelectWeapon() {
    Data::WeaponData* weapon = _weaponData.Get();
    AudioManager::ButtonClick();
    ShowSelected();
    // Only Pistol and Rifle are stored. The write must come before the other button's
    // RefreshSelection below: that button compares its class with the stored one, so in the
    // opposite order it would still find itself selected.
    if (weapon && (weapon->Class == WeaponClass::Pistol || weapon->Class == WeaponClass::Rifle)) {
        engine::PlayerPrefs::SetInt(kSelectedWeaponClassKey, static_cast<int>(weapon->Class));
        if (auto* analytics = Analytics::AnalyticsController::Instance)
            analytics->TrackButtonClick("WeaponChoice_" + Data::WeaponClassName(weapon->Class));
    }
    if (MainMenuWeaponSelectionButton* other = m_OtherWeaponSelectionButton.Get()) other->RefreshSelection();
    if (WeaponUpgradeAlertUI* alert = _weaponUpgradeAlertUI.Get()) alert->DetermineIfAlertShouldBeShown();
}

void MainMenuWeaponSelectionButton::DeselectWeapon() {
    _selected = false;
    if (m_SelectedState) m_SelectedState->SetActive(false);
    if (_isRecommended && m_RecommendedState) m_RecommendedState->SetActive(true);
}

void MainMenuWeaponSelectionButton::PlayUpdateEffect() {
    if (m_UpgradeParticleSystem) m_UpgradeParticleSystem->Play();
    if (engine::SceneObject* model = _currentWeapon.Get()) {
        // The punch is 15 percent of the preview scale, so large and small models swell in
        // proportion: a scale of 2 gives 0.3 per axis. Without weapon data the base is 1.
        const engine::Vec3 punch = 0.15f * (_weaponData ? _weaponData->PreviewScale : engine::Vec3(1.0f));
        engine::DOPunchScale(model->GetTransform(), punch, 0.2f, 10, 1.0f).SetEase(engine::Ease::OutSine);
    }
    if (WeaponUpgradeAlertUI* alert = WeaponUpgradeAlertUI::Instance) alert->DetermineIfAlertShouldBeShown();
}

// Acts on the preview instance, not on the weapon data; a model without a Weapon component is left
// as it is.
void MainMenuWeaponSelectionButton::ApplyUpgrades() {
    if (engine::SceneObject* model = _currentWeapon.Get())
        if (auto* weapon = model->GetComponent<Tessaly::Brackwell::Weapon>()) weapon->ApplyUpgrades();
}

void MainMenuWeaponSelectionButton::RefreshAllWindows() {
    for (const auto& upgrade : m_AllWeaponUpgrades)
        if (upgrade) upgrade->UpdateUpgradeButtonStatus();
}

void MainMenuWeaponSelectorUI::Reflect(engine::TypeBuilder<MainMenuWeaponSelectorUI>& t) {
    t.Field("m_WeaponSelectionButton1", &MainMenuWeaponSelectorUI::m_WeaponSelectionButton1);
    t.Field("m_WeaponSelectionButton2", &MainMenuWeaponSelectorUI::m_WeaponSelectionButton2);
}

namespace {

// The buttons wake only when the panel first shows, so their rects are looked up here.
engine::RectTransform* RectOf(MainMenuWeaponSelectionButton& button) {
    if (!button.m_Rect) button.m_Rect.Reset(button.GetObject().GetComponent<engine::RectTransform>());
    return button.m_Rect.Get();
}

}  // namespace

void MainMenuWeaponSelectorUI::Awake() {
    UIPanel::Awake();
    if (auto* inventory = Data::WeaponInventory::Instance) inventory->ResetWeaponClassToDefaultEquipIndex(WeaponClass::Special);
    // The authored position has to be read before Initialize first centres the button. Read later,
    // its x could already be 0, and the two-weapon layout would have no place to return to.
    if (MainMenuWeaponSelectionButton* first = m_WeaponSelectionButton1.Get())
        if (engine::RectTransform* rect = RectOf(*first)) _weaponSelection1InitialPosition = rect->AnchoredPosition();
}

void MainMenuWeaponSelectorUI::OnEnable() {
    // Opens the gate in Initialize for good. Refilling on each enable also picks up a mission or
    // weapon changed while the panel was off.
    _isReadyForInitializing = true;
    Initialize();
}

void MainMenuWeaponSelectorUI::Show() {
    UIPanel::Show();
    // If the object was inactive, switching it on leads to OnEnable and so to freshly filled
    // buttons.
    GetObject().SetActive(true);
}

void MainMenuWeaponSelectorUI::OnHideCompleted() {
    UIPanel::OnHideCompleted();
    // Waits for the end of the hide, since an inactive object could not show its closing
    // animation.
    GetObject().SetActive(false);
}

void MainMenuWeaponSelectorUI::Initialize() {
    if (!_isReadyForInitializing) return;
    const LevelManager* levels = LevelManager::Instance;
    const Data::WeaponInventory* inventory = Data::WeaponInventory::Instance;
    const LevelData* mission = levels ? levels->GetCurrentLevelData() : nullptr;
    MainMenuWeaponSelectionButton* first = m_WeaponSelectionButton1.Get();
    MainMenuWeaponSelectionButton* second = m_WeaponSelectionButton2.Get();
    if (!mission || !inventory || !first) return;

    std::vector<Data::WeaponData*> weapons;
    // Classes without an equipped weapon drop out here, so the layout follows what can be shown. A
    // mission with two classes but one equipped weapon gets the single centred button.
    for (WeaponClass weaponClass : mission->WeaponClasses)
        if (Data::WeaponData* weapon = inventory->GetEquippedWeaponOfType(weaponClass)) weapons.push_back(weapon);
    if (weapons.empty()) {
        first->GetObject().SetActive(false);
        if (second) second->GetObject().SetActive(false);
        return;
    }
    first->GetObject().SetActive(true);
    if (weapons.size() == 1) {
        // Only x is centred and the authored height stays: an initial (-180, 40) becomes (0, 40).
        if (engine::RectTransform* rect = RectOf(*first)) rect->SetAnchoredPosition({0.0f, _weaponSelection1InitialPosition.y});
        first->Init(weapons.front(), mission);
        if (second) second->GetObject().SetActive(false);
        return;
    }
    Data::WeaponData* pistol = nullptr;
    Data::WeaponData* rifle = nullptr;
    for (Data::WeaponData* weapon : weapons) {
        // The first weapon of each class wins, should the mission list a class twice.
        if (weapon->Class == WeaponClass::Pistol && !pistol) pistol = weapon;
        if (weapon->Class == WeaponClass::Rifle && !rifle) rifle = weapon;
    }
    // A mission without a pistol among several classes shows its first weapon on the first button.
    first->Init(pistol ? pistol : weapons.front(), mission);
    // The second button is reserved for a rifle that the first does not already show. For {Rifle,
    // Special} the first button takes the rifle as the front weapon, so the second is hidden and
    // the first centred. For {Special, Rifle} both are used.
    if (rifle && rifle != (pistol ? pistol : weapons.front()) && second) {
        second->Init(rifle, mission);
        // An earlier mission with one weapon may have centred this button, so its authored
        // position is put back.
        if (engine::RectTransform* rect = RectOf(*first)) rect->SetAnchoredPosition(_weaponSelection1InitialPosition);
        second->GetObject().SetActive(true);
    } else {
        if (engine::RectTransform* rect = RectOf(*first)) rect->SetAnchoredPosition({0.0f, _weaponSelection1InitialPosition.y});
        if (second) second->GetObject().SetActive(false);
    }
}

}  // namespace Dorvane
