#pragma once
// The mission-failed screen, shown one second (unscaled) after a lost mission: "Mission 07 Failed", the
// world's strip with the mission marked failed, and three offers. Retry goes back to the main menu behind
// the "int_level_failed" interstitial; Revive ("rv_revive_player") resumes the mission; Skip
// ("rv_skip_level") counts the mission as completed and opens the main menu. A button that is not set up
// as an advertisement button acts at once.
//
// The three buttons take one press between them: the first accepted press switches them all off, so a
// double tap never skips twice or asks for two advertisements; a rewarded advertisement that fails gives
// them back. Each showing of the screen starts afresh.
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"

#include <string>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane {
class LevelProgressionMap;
}

namespace Dorvane::UI {

class LevelFailedUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(LevelFailedUI, KorvaKit::UI::UIPanel)

public:
    static constexpr float kShowDelay = 1.0f;

    engine::Ref<engine::Text> m_MissionNumberText;
    engine::Ref<Ads::ButtonPlus> m_RetryButton;
    engine::Ref<Ads::ButtonPlus> m_ReviveButton;
    engine::Ref<Ads::ButtonPlus> m_SkipButton;
    engine::Ref<engine::RectTransform> m_FailedBanner;
    engine::Ref<LevelProgressionMap> m_LevelProgressionMap;

    static void Reflect(engine::TypeBuilder<LevelFailedUI>& t);
    void Start() override;
    void OnDestroy() override;
    void Show() override;

    void OnLevelFailed();
    void ToggleBreathingEffect(bool isOn);
    void OnRetryBtnClick();
    void OnRetryLevel();
    void OnSkipBtnClick();
    void SkipLevel();
    void OnReviveBtnClick();
    void RevivePlayer();

    // "Mission 07 Failed".
    static std::string Title(int levelNumber);
    bool ButtonsTaken() const { return _pressed; }
    const engine::Sequence& ShowSequence() const { return _sequence; }

private:
    // The first accepted press of any of the three; false when one was taken already.
    bool TakePress();
    void GiveButtonsBack();

    bool _pressed = false;
    engine::Sequence _sequence;
    engine::Tween _showDelay;
    engine::Subscription levelFailed;
};

}  // namespace Dorvane::UI
