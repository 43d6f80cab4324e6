/*
 * Lets the player swap between pistol and rifle with two buttons that take turns on screen. Start
 * decides whether and when the panel appears: at mission start, or on reaching a set room together
 * with the tutorial. Show picks the first button from the level's class list, and clicks are wired
 * once the showing has completed. Both click handlers meet in SwitchTo, which equips the weapon,
 * swaps the buttons and then tells listeners and analytics. The character and inventory are looked
 * up in Start, so a switch before that would equip nothing.
 */
#include "game/ui/hud/WeaponSwitchUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Room.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/GameServices.h"
#include "game/player/kit/InventoryBehaviour.h"
#include "game/player/kit/ServiceLocator.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/hud/HudTweens.h"

#include <algorithm>

namespace Dorvane {

namespace {
using Data::WeaponClass;

// Looks among the parents first, then asks the game mode service. The cast gives null when the
// player character is of another type, so callers must accept null.
Tessaly::Brackwell::Character* PlayerKitCharacter(const engine::Component& from) {
    if (auto* own = from.GetComponentInParent<Tessaly::Brackwell::Character>(true)) return own;
    if (auto* services = Tessaly::Brackwell::ServiceLocator::Current())
        if (auto* mode = services->TryGet<Tessaly::Brackwell::IGameModeService>())
            return dynamic_cast<Tessaly::Brackwell::Character*>(mode->GetPlayerCharacter());
    return nullptr;
}

std::vector<WeaponClass> LevelClasses() {
    const LevelManager* levels = LevelManager::Instance;
    const LevelData* level = levels ? levels->GetCurrentLevelData() : nullptr;
    return level ? level->WeaponClasses : std::vector<WeaponClass>{};
}

void Equip(Tessaly::Brackwell::Character* character, WeaponClass weaponClass) {
    Data::WeaponInventory* weapons = Data::WeaponInventory::Instance;
    if (character && weapons) character->EquipWeapon(weapons->GetEquippedWeaponOfType(weaponClass));
}
}  // namespace

void WeaponSwitchUI::Reflect(engine::TypeBuilder<WeaponSwitchUI>& t) {
    t.Field("m_PistolSwitchButton", &WeaponSwitchUI::m_PistolSwitchButton);
    t.Field("m_RifleSwitchButton", &WeaponSwitchUI::m_RifleSwitchButton);
    t.Field("m_ShowOnMissionStart", &WeaponSwitchUI::m_ShowOnMissionStart);
    t.Field("m_ShowOnRoomReached", &WeaponSwitchUI::m_ShowOnRoomReached);
    t.Field("m_OtherButtonShowDelay", &WeaponSwitchUI::m_OtherButtonShowDelay);
    t.Field("m_BlockUis", &WeaponSwitchUI::m_BlockUis);
    t.Field("m_Hand", &WeaponSwitchUI::m_Hand);
    t.Field("m_HandMovement", &WeaponSwitchUI::m_HandMovement);
    t.Field("m_BlockUIShowDelay", &WeaponSwitchUI::m_BlockUIShowDelay);
    t.Field("m_ShowFromLevel", &WeaponSwitchUI::m_ShowFromLevel);
}

bool WeaponSwitchUI::OffersSwitch(const std::vector<WeaponClass>& classes) {
    const auto has = [&](WeaponClass c) { return std::find(classes.begin(), classes.end(), c) != classes.end(); };
    return has(WeaponClass::Pistol) && has(WeaponClass::Rifle);
}

void WeaponSwitchUI::Start() {
    // Without a LevelManager the number counts as 1, which is below the default m_ShowFromLevel of
    // 2, so the panel hides. Level 2 passes, since 2 < 2 is false.
    const int levelNumber = LevelManager::Instance ? LevelManager::Instance->CurrentLevelNumber() : 1;
    if (levelNumber < m_ShowFromLevel) {
        Hide();
        return;
    }
    character.Reset(PlayerKitCharacter(*this));
    if (character) inventory.Reset(character->GetInventory());
    const std::vector<WeaponClass> classes = LevelClasses();
    // A level without both a pistol and a rifle has nothing to switch to (the loader preloads only its classes).
    if (!OffersSwitch(classes)) return;
    if (m_ShowOnMissionStart) {
        // front() is valid here because OffersSwitch has already found two classes in the list.
        if (classes.front() == WeaponClass::Sniper || classes.front() == WeaponClass::Special) return;
        if (LevelController* level = LevelController::Instance()) {
            // The state is checked first, as the listener would miss a mission that started
            // earlier.
            if (level->IsMissionStarted()) Show();
            else Listen(level->OnMissionStarted, [this] { Show(); });
        }
    } else if (Environment::Room* room = m_ShowOnRoomReached.Get()) {
        Listen(room->OnRoomReached, [this] {
            Show();
            ShowTutorial();
        });
    }
}

void WeaponSwitchUI::Show() {
    UIPanel::Show();
    const std::vector<WeaponClass> classes = LevelClasses();
    // Offers the class that is not listed first: for {Pistol, Rifle} the rifle button is on and
    // the pistol button off. An empty list turns the pistol button on.
    const bool pistolFirst = !classes.empty() && classes.front() == WeaponClass::Pistol;
    if (m_RifleSwitchButton) m_RifleSwitchButton->GetObject().SetActive(pistolFirst);
    if (m_PistolSwitchButton) m_PistolSwitchButton->GetObject().SetActive(!pistolFirst);
}

void WeaponSwitchUI::OnShowCompleted() {
    UIPanel::OnShowCompleted();
    if (m_RifleSwitchButton) {
        // Clearing first keeps one listener per button when the panel is shown again; otherwise
        // one press would switch twice. It also drops listeners added elsewhere.
        m_RifleSwitchButton->OnClick.RemoveAllListeners();
        m_RifleSwitchButton->OnClick.AddListener(Life(), [this] { SwitchToRifleButtonClicked(); });
    }
    if (m_PistolSwitchButton) {
        m_PistolSwitchButton->OnClick.RemoveAllListeners();
        m_PistolSwitchButton->OnClick.AddListener(Life(), [this] { SwitchToPistolButtonClicked(); });
    }
}

void WeaponSwitchUI::SwitchButtonClickEffect(engine::Button& button) {
    button.SetInteractable(false);
    engine::Ref<engine::Button> ref(&button);
    // Wait and shrink take 0.25 + 0.15 = 0.4 s. Scale and interactability come back only after the
    // object is inactive, so the button does not flash up again. The callback holds a Ref because
    // the button may be destroyed meanwhile.
    engine::DOScale(button.GetTransform(), 0.0f, 0.15f).SetDelay(0.25f).OnComplete([ref] {
        if (!ref) return;
        ref->GetObject().SetActive(false);
        ref->GetTransform().SetLocalScale(engine::Vec3(1.0f));
        ref->SetInteractable(true);
    });
}

void WeaponSwitchUI::SwitchTo(WeaponClass weaponClass, engine::Button* pressed, engine::Button* other) {
    if (pressed) SwitchButtonClickEffect(*pressed);
    Equip(character.Get(), weaponClass);
    engine::Ref<engine::Button> next(other);
    // With the default delay of 0.5 s the other button appears about 0.1 s after the pressed one
    // is gone.
    engine::Tweens::DelayedCall(m_OtherButtonShowDelay, [next] {
        if (next) next->GetObject().SetActive(true);
    }, true).SetLink(Life());
    // Listeners get the weapon read from the inventory after Equip, or null when Start found no
    // inventory; analytics gets the requested class.
    OnWeaponSwitched.Raise(inventory ? inventory->GetEquippedWeapon() : nullptr);
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->WeaponSwitch(weaponClass);
}

void WeaponSwitchUI::SwitchToPistolButtonClicked() { SwitchTo(WeaponClass::Pistol, m_PistolSwitchButton.Get(), m_RifleSwitchButton.Get()); }

void WeaponSwitchUI::SwitchToRifleButtonClicked() {
    SwitchTo(WeaponClass::Rifle, m_RifleSwitchButton.Get(), m_PistolSwitchButton.Get());
    // The first rifle press after ShowTutorial ends the tutorial; a pistol press leaves it
    // running.
    if (!tutorialShown) return;
    tutorialShown = false;
    handSwing.Kill();
    if (m_Hand) m_Hand->GetObject().SetActive(false);
    engine::Tweens::DelayedCall(m_BlockUIShowDelay, [this] {
        for (const auto& object : m_BlockUis)
            if (object) object->SetActive(true);
    }, true).SetLink(Life());
}

void WeaponSwitchUI::ShowTutorial() {
    tutorialShown = true;
    if (engine::RectTransform* hand = m_Hand.Get()) {
        hand->GetObject().SetActive(true);
        const engine::Vec2 at = hand->AnchoredPosition();
        handSwing.Kill();
        // From x = 100 and the default movement of 40, the hand swings between 100 and 140, 0.5 s
        // each way, until the tween is killed.
        handSwing = UI::HudTweens::AnchoredPosition(*hand, {at.x + m_HandMovement, at.y}, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (const auto& object : m_BlockUis)
        if (object) object->SetActive(false);
}

void WeaponSwitchButton::Reflect(engine::TypeBuilder<WeaponSwitchButton>& t) { t.Field("WeaponClass", &WeaponSwitchButton::WeaponClass); }

void WeaponSwitchButton::Awake() {
    button.Reset(GetComponent<engine::Button>());
    if (button) button->OnClick.AddListener(Life(), [this] { OnButtonClick(); });
}

// Finds the character anew on each press, and raises no OnWeaponSwitched event.
void WeaponSwitchButton::OnButtonClick() { Equip(PlayerKitCharacter(*this), WeaponClass); }

}  // namespace Dorvane
