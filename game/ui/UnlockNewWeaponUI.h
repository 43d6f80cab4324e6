#pragma once
// The boss-kill reward of the mission-end sequence: the weapon the reward schedule hands out at this
// level, shown with a spin and a light sweep. Equip (normally behind "rv_gun_unlock") grants it; Continue
// (normally behind "int_gun_unlock") leaves it. Both load the main menu; with no weapon scheduled here,
// showing the panel loads the main menu at once.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/events/Event.h"
#include "framework/UIPanel.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace engine
namespace Dorvane {
class WeaponPreview;
}
namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane::Currencies {
class Currency;
}
namespace Dorvane::Data {
class WeaponData;
class WeaponInventory;
}  // namespace Dorvane::Data

namespace Dorvane::UI {

class UnlockNewWeaponUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(UnlockNewWeaponUI, KorvaKit::UI::UIPanel)

public:
    static constexpr const char* kHeadline = "BOSS KILL REWARD";

    engine::Event<UnlockNewWeaponUI> OnProgressionTweenComplete;
    engine::Ref<Currencies::Currency> m_Money;  // kept with the panel; nothing reads it
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Image> m_FillImage;  // kept with the panel; nothing reads it
    float m_ShineImageTweenDuration = 0.0f;  // kept with the panel; nothing reads it
    engine::Ref<Ads::ButtonPlus> m_EquipButton;
    engine::Ref<engine::Text> m_EquipButtonTxt;  // kept with the panel; nothing reads it
    engine::Ref<WeaponPreview> m_WeaponPreview;
    engine::Ref<Ads::ButtonPlus> m_ContinueButton;
    float m_ProgressDuration = 0.0f;           // kept with the panel; nothing reads it
    float m_HideDurationAfterProgress = 0.0f;  // kept with the panel; nothing reads it
    engine::Ref<Data::WeaponInventory> m_WeaponInventory;
    std::vector<engine::Ref<engine::SceneObject>> m_CompareBarList;
    engine::Ref<engine::SceneObject> m_WeaponStatsUI;
    bool m_IsTesting = false;
    std::int32_t m_DummyLevelNo = 1;
    engine::Ref<engine::Text> m_WeaponNameText;
    engine::Ref<engine::Text> m_WeaponLevelText;
    engine::Ref<engine::SceneObject> m_GunHolder;
    float m_RotateDuration = 1.0f;
    engine::Ref<engine::SceneObject> m_ShineLight;
    engine::Vec3 m_ShineStartPosition{0.0f};
    engine::Vec3 m_ShineEndPosition{0.0f};
    float m_ShineDuration = 0.5f;
    engine::Ref<engine::ParticleSystem> m_Particle;

    Data::WeaponData* RewardWeapon() const;
    int CurrentLevelNumber() const { return _currentLevelNumber; }

    void Show() override;
    void OnEquipClicked();
    void ContinueButtonClick();

    static void Reflect(engine::TypeBuilder<UnlockNewWeaponUI>& t);

    void Start() override;

private:
    // False, with the main menu loading, when no weapon is scheduled at this level.
    bool TryGetWeaponData();
    void ProgressionComplete();
    void WeaponShowcaseEffect();
    void Shine();
    void OnEquip();
    void OnContinue();

    engine::Ref<Data::WeaponData> _rewardWeaponData;
    int _currentLevelNumber = 0;
    engine::Vec3 _gunHolderInitialScale{1.0f};
    engine::Subscription weaponReady;
    bool started = false;
};

}  // namespace Dorvane::UI
