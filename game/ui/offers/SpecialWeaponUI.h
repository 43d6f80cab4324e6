#pragma once
// The mission's special weapon offer: when the level names a special weapon and the player has not
// equipped it, a pop-up offers it one second after the player's input block first changes. Equip
// (normally behind "rv_bonus_weapon") puts it in the player's hands and, a second later, scales its
// damage (the weapon's real tier, attachments included) to the world's enemy strength and raises the
// player's health by half. Skip leaves a heads-up button that offers it again, except until a
// special-weapon level has been completed: then Skip equips it for free.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "framework/UIPanel.h"

namespace engine {
class Button;
class Image;
class ParticleSystem;
class SceneObject;
}  // namespace engine
namespace Tessaly::Brackwell {
class CharacterBehaviour;
}
namespace Dorvane {
class IPlayerInput;
class WeaponPreview;
struct LevelData;
}  // namespace Dorvane
namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane::Data {
class WeaponData;
}

namespace Dorvane::UI {

class SpecialWeaponUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(SpecialWeaponUI, KorvaKit::UI::UIPanel)

public:
    static constexpr float SHOW_DELAY = 1.0f;
    static constexpr float HEALTH_BOOST = 1.5f;
    static constexpr float kBoostDelay = 1.0f;
    // The heads-up set among the player's children that the pop-up hides.
    static constexpr const char* kPlayerUICollectionName = "PlayerUICollection";

    engine::Ref<engine::SceneObject> m_Popup;
    engine::Ref<Ads::ButtonPlus> m_HudEquipButton;
    engine::Ref<engine::Image> m_HudButtonImage;
    engine::Ref<Ads::ButtonPlus> m_EquipButton;
    engine::Ref<engine::SceneObject> m_Headline;
    engine::Ref<WeaponPreview> m_WeaponPreview;
    engine::Ref<engine::ParticleSystem> m_SpecialParticle;
    engine::Ref<engine::Button> m_SkipButton;
    float m_SkipButtonDelay = 2.0f;

    bool IsInitialized() const { return _isInitialized; }
    bool IsTaken() const { return _isTaken; }

    void Show() override;
    void Hide() override;
    void OnEquipClick();
    void OnSkipClick();

    static void Reflect(engine::TypeBuilder<SpecialWeaponUI>& t);

    void Start() override;

private:
    void InitUI();
    void OnInputBlockChanged();
    void EquipWeapon();
    void ApplyBoost();
    void OnLevelComplete();
    void StartBreathing();
    void StopBreathing();

    bool _isInitialized = false;
    bool _isTaken = false;
    int _selectedLevelNumber = 0;  // kept with the panel; nothing reads it
    engine::Ref<engine::SceneObject> _playerUICollection;
    engine::Ref<Tessaly::Brackwell::CharacterBehaviour> _playerCharacter;
    const LevelData* _currentLevelData = nullptr;
    engine::Ref<Data::WeaponData> _specialWeaponData;
    engine::Subscription inputBlockChanged;
    engine::Subscription levelComplete;
};

}  // namespace Dorvane::UI
