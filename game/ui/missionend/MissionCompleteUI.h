#pragma once
// The mission-complete screen: on a won mission it pops the victory prompt over a fading backdrop, brings
// in and advances the world's progression strip, moves both up, plays the mission report into the cash
// and star counters, then offers the reward roulette (or a Next button without one, and on the
// tutorial). Next, or the roulette's way out, collects the counters, hides the screen and opens the chest
// screen (the bonus instance for a bonus level), which leads on to the main menu.
//
// One press is taken: the first Next, roulette exit or Replay starts the collection, later ones do
// nothing. Replay plays the mission that was won (the level manager has moved on to the next one by then).
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace Dorvane {
class ChallengeGroupUI;
class LevelProgressionMap;
class RewardPanel;
class VictoryPrompt;
struct LevelData;
}  // namespace Dorvane

namespace Dorvane::UI {

class MissionReportUI;
class RewardUI;
class RouletteUI;

class MissionCompleteUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(MissionCompleteUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::CanvasGroup> m_Background;
    float m_BackgroundAppearDuration = 0.3f;
    engine::Ease m_BackgroundAppearEase = engine::Ease::OutQuad;
    engine::Ref<VictoryPrompt> m_VictoryPrompt;
    float m_DelayBeforeLevelProgression = 0.2f;
    engine::Ref<LevelProgressionMap> m_LevelProgressionMap;
    std::string m_UIOpenSFX;
    engine::Ref<MissionReportUI> m_ReportHolder;
    engine::Ref<ChallengeGroupUI> m_ChallengesPanel;
    engine::Ref<RewardPanel> m_RewardPanelCash;
    engine::Ref<RewardPanel> m_RewardPanelStar;
    engine::Ref<engine::Button> m_NextButton;
    float m_ButtonAppearDuration = 0.25f;
    engine::Ease m_ButtonAppearEase = engine::Ease::OutBack;
    float m_DelayAfterRewardCollection = 1.0f;
    engine::Ref<RewardUI> m_NormalReward;
    engine::Ref<RewardUI> m_BonusReward;
    engine::Ref<RouletteUI> m_RouletteUI;

    static void Reflect(engine::TypeBuilder<MissionCompleteUI>& t);

    void Start() override;
    void OnDestroy() override;
    void Show() override;

    void TurnOffEverything();
    void ShowMissionCompleteUI();
    engine::Tween ShowButton(engine::Button& button);
    void OnNextButtonClicked();
    float CollectRewardAndHide();
    void ShowProperRewardPanel();
    void OnReplayButtonClick();

    bool InputBlocked() const { return _inputBlock; }
    // The mission the screen was opened for (0 before it opened).
    int WonLevelNumber() const { return _wonLevelNumber; }
    // The running main sequence (inactive once it has ended).
    const engine::Sequence& MainSequence() const { return _sequence; }

private:
    const LevelData* _levelData = nullptr;
    bool _inputBlock = false;
    int _wonLevelNumber = 0;
    engine::Sequence _sequence;
    engine::Subscription levelComplete;
};

}  // namespace Dorvane::UI
