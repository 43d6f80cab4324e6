#pragma once
// The weapon switch: from the second mission on, one button that switches between the equipped pistol
// and rifle, showing the class not in hand. In a scripted room the panel shows on arrival with a hand
// that points at the rifle button while other HUD objects wait. A per-class button serves other scenes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"
#include "game/progression/WeaponTypes.h"

#include <vector>

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
class InventoryBehaviour;
class WeaponBehaviour;
}  // namespace Tessaly::Brackwell

namespace Dorvane::Environment {
class Room;
}

namespace Dorvane {

class WeaponSwitchUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(WeaponSwitchUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::Button> m_PistolSwitchButton;
    engine::Ref<engine::Button> m_RifleSwitchButton;
    bool m_ShowOnMissionStart = true;
    engine::Ref<Environment::Room> m_ShowOnRoomReached;
    float m_OtherButtonShowDelay = 0.5f;
    std::vector<engine::Ref<engine::SceneObject>> m_BlockUis;
    engine::Ref<engine::RectTransform> m_Hand;
    float m_HandMovement = 40.0f;
    float m_BlockUIShowDelay = 1.0f;
    int m_ShowFromLevel = 2;

    engine::Event<WeaponSwitchUI, Tessaly::Brackwell::WeaponBehaviour*> OnWeaponSwitched;

    static void Reflect(engine::TypeBuilder<WeaponSwitchUI>& t);
    void Start() override;
    void Show() override;
    void OnShowCompleted() override;

    void SwitchToPistolButtonClicked();
    void SwitchToRifleButtonClicked();
    void ShowTutorial();
    // The pressed button stops taking presses, shrinks away after 0.25 s and is reset for its next showing.
    static void SwitchButtonClickEffect(engine::Button& button);
    // The panel shows only when the level lets the player carry both a pistol and a rifle.
    static bool OffersSwitch(const std::vector<Data::WeaponClass>& classes);

private:
    void SwitchTo(Data::WeaponClass weaponClass, engine::Button* pressed, engine::Button* other);
    engine::Ref<Tessaly::Brackwell::Character> character;
    engine::Ref<Tessaly::Brackwell::InventoryBehaviour> inventory;
    engine::Tween handSwing;
    bool tutorialShown = false;
};

class WeaponSwitchButton : public engine::Component {
    DORVANE_OBJECT(WeaponSwitchButton, engine::Component)

public:
    Data::WeaponClass WeaponClass = Data::WeaponClass::Pistol;

    static void Reflect(engine::TypeBuilder<WeaponSwitchButton>& t);
    void Awake() override;
    void OnButtonClick();

private:
    engine::Ref<engine::Button> button;
};

}  // namespace Dorvane
