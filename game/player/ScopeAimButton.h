#pragma once
// The heads-up display's scope toggle: whether a shot first aims down the sights. Hidden until the first
// room starts, and for sniper rifles; its selection is kept for the scene and pushed into every weapon it
// is shown for (AimDownFire). A click while scoping also toggles the aim. The K key clicks it. The first
// scoping change of the process punches the selected image as a hint.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Tessaly::Brackwell {
class Character;
class Inventory;
}  // namespace Tessaly::Brackwell

namespace Dorvane {

class ScopeAimButton final : public engine::Component {
    DORVANE_OBJECT(ScopeAimButton, engine::Component)

public:
    engine::Ref<Tessaly::Brackwell::Inventory> m_PlayerInventory;
    engine::Ref<engine::Button> m_ScopeButton;
    engine::Ref<engine::Image> m_SelectedImage;
    engine::Ref<engine::Image> m_UnSelectedImage;
    engine::Ref<Tessaly::Brackwell::Character> m_Character;
    bool IsScopeSelected = false;
    bool IsScopingButtonVisible = false;

    static constexpr float kPopUpDelay = 0.5f;
    static constexpr float kPopUpPunch = 0.25f;
    static constexpr float kPopUpDuration = 0.2f;

    static void Reflect(engine::TypeBuilder<ScopeAimButton>& t);

    void ShowScopingButton(bool value);
    void SetSelectedState(bool selected);
    void OnScopeButtonClick();
    void CheckToShowScopeButton();
    void PopUp(bool scoping);
    // How many times the hint ran in this process.
    static int PopUpCount() { return _popUp; }
    static void PopUpCountReset() { _popUp = 0; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnRoomStarted();
    void OnWeaponEquipped();

    static int _popUp;
    bool _firstRoomStarted = false;
};

}  // namespace Dorvane
