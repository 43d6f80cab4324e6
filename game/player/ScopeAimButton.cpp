/*
 * Joins the equipped weapon, the start of the first room and the kit character's scoping into one
 * toggle button. Weapon and room events both end in CheckToShowScopeButton, which shows or hides
 * the button by weapon class and, when showing it, passes the stored choice to the weapon. Clicks
 * and the key share one handler that flips this choice. The scoping event drives just the hint,
 * whose count is a static shared by the instances.
 */
#include "game/player/ScopeAimButton.h"

#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/LevelController.h"
#include "game/player/kit/Character.h"
#include "game/player/kit/Inventory.h"
#include "game/player/kit/WeaponBehaviour.h"

namespace Dorvane {

int ScopeAimButton::_popUp = 0;

namespace {
// Puts the shared count back to 0 on an engine static reset, so the hint can run again afterwards.
const engine::StaticResetRegistration kResetPopUp{"ScopeAimButton._popUp", [] { ScopeAimButton::PopUpCountReset(); }};
}  // namespace

void ScopeAimButton::Reflect(engine::TypeBuilder<ScopeAimButton>& t) {
    t.Field("m_PlayerInventory", &ScopeAimButton::m_PlayerInventory)
        .Field("m_ScopeButton", &ScopeAimButton::m_ScopeButton)
        .Field("m_SelectedImage", &ScopeAimButton::m_SelectedImage)
        .Field("m_UnSelectedImage", &ScopeAimButton::m_UnSelectedImage)
        .Field("m_Character", &ScopeAimButton::m_Character)
        .Field("IsScopeSelected", &ScopeAimButton::IsScopeSelected);
}

void ScopeAimButton::Awake() {
    if (m_PlayerInventory) Listen(m_PlayerInventory->OnWeaponEquipped, [this](Data::WeaponData*) { OnWeaponEquipped(); });
}

void ScopeAimButton::Start() {
    if (m_ScopeButton) {
        m_ScopeButton->GetObject().SetActive(false);
        m_ScopeButton->OnClick.AddListener(Life(), [this] { OnScopeButtonClick(); });
    }
    if (LevelController* level = LevelController::Instance())
        Listen(level->OnRoomStarted, [this](Environment::Room&) { OnRoomStarted(); });
    if (m_Character) Listen(m_Character->OnScoping, [this](bool scoping) { PopUp(scoping); });
}

void ScopeAimButton::OnRoomStarted() {
    if (_firstRoomStarted) return;
    _firstRoomStarted = true;
    // OnWeaponEquipped ignores a weapon equipped before the first room, so it is caught up with
    // here.
    if (m_PlayerInventory && m_PlayerInventory->GetEquipped()) CheckToShowScopeButton();
}

void ScopeAimButton::OnWeaponEquipped() {
    if (_firstRoomStarted) CheckToShowScopeButton();
}

void ScopeAimButton::CheckToShowScopeButton() {
    const Data::WeaponData* weapon = m_PlayerInventory ? m_PlayerInventory->GetEquipped() : nullptr;
    // Empty hands leave the button as it was. A sniper rifle hides it, and as ShowScopingButton
    // pushes the selection only when showing, that rifle's aim setting is not touched.
    if (weapon) ShowScopingButton(weapon->Class != Data::WeaponClass::Sniper);
}

void ScopeAimButton::ShowScopingButton(bool value) {
    IsScopingButtonVisible = value;
    if (m_ScopeButton) m_ScopeButton->GetObject().SetActive(value);
    if (value) SetSelectedState(IsScopeSelected);
}

void ScopeAimButton::SetSelectedState(bool selected) {
    IsScopeSelected = selected;
    if (m_SelectedImage) m_SelectedImage->GetObject().SetActive(selected);
    if (m_UnSelectedImage) m_UnSelectedImage->GetObject().SetActive(!selected);
    if (m_PlayerInventory)
        if (Tessaly::Brackwell::WeaponBehaviour* weapon = m_PlayerInventory->GetEquippedWeapon()) weapon->SetAimDownFire(selected);
}

void ScopeAimButton::OnScopeButtonClick() {
    SetSelectedState(!IsScopeSelected);
    // Comes after the selection is stored, so the weapon already has the new setting when the aim
    // toggles.
    if (m_Character && m_Character->IsScoping()) m_Character->ToggleAim();
}

void ScopeAimButton::Update() {
    const engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (input && input->GetKeyDown(engine::Key::K)) OnScopeButtonClick();
}

void ScopeAimButton::PopUp(bool) {
    if (_popUp == 1) return;
    // Counted before the delay, so a second scoping change within the 0.5 seconds cannot queue
    // another hint. The count is spent even if the image is gone when the delay ends.
    ++_popUp;
    engine::Tweens::DelayedCall(kPopUpDelay, [this] {
        engine::Image* image = m_SelectedImage.Get();
        if (!image) return;
        engine::Transform* target = &image->GetTransform();
        // Three loops of 0.2 seconds after the 0.5 second delay end about 1.1 seconds after the
        // scoping change. The link to the image's life matters because the callbacks write through
        // a raw pointer to its transform.
        engine::Tweens::Punch([target] { return target->LocalScale(); }, [target](engine::Vec3 v) { target->SetLocalScale(v); },
                              engine::Vec3(kPopUpPunch), kPopUpDuration, 1, 1.0f)
            .SetLoops(3, engine::LoopType::Incremental)
            .SetLink(image->Life());
    }).SetLink(Life());
}

}  // namespace Dorvane
