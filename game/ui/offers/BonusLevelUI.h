#pragma once
// The main menu's bonus mission: when the current level is a bonus level, this panel shows its thumbnail,
// brief and bonus weapon. Play (normally behind "rv_bonus_mission") starts the mission carrying the bonus
// weapon for that mission only: the weapon is never stored as the class's equipped weapon, so a weapon
// the player does not own is not theirs after the mission. Skip appears after a delay; until a bonus
// level has been played it plays the mission for free, afterwards it skips the level and opens the
// level selection.
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "framework/UIPanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace Dorvane {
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

class BonusLevelUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(BonusLevelUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<Ads::ButtonPlus> m_PlayButton;
    engine::Ref<engine::Text> m_LevelTitle;
    engine::Ref<engine::Image> m_LevelImage;
    engine::Ref<WeaponPreview> m_WeaponPreview;
    engine::Ref<engine::Button> m_SkipButton;
    float m_SkipButtonDelay = 2.0f;
    // The menu's level-selection screen, shown after a skip.
    engine::Ref<KorvaKit::UI::UIPanel> m_LevelSelection;

    bool IsInputBlocked() const { return _inputBlock; }

    void Show() override;
    void Hide() override;
    void OnPlayClick();
    void OnSkipButtonClick();

    static void Reflect(engine::TypeBuilder<BonusLevelUI>& t);

    void Start() override;

private:
    void InitUI();
    void PlayLevel();

    const LevelData* _currentLevelData = nullptr;
    engine::Ref<Data::WeaponData> _bonusWeaponData;
    bool _inputBlock = false;
};

}  // namespace Dorvane::UI
