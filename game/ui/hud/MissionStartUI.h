#pragma once
// The panel that opens a mission: "MISSION n", the world's name and the level's challenges, then the
// start button; a press plays the panel out and starts the mission once.
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Dorvane {

class ChallengeGroupUI;

class MissionStartUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(MissionStartUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::Button> m_MissionStartButton;
    engine::Ref<ChallengeGroupUI> m_ChallengesPanel;
    engine::Ref<engine::CanvasGroup> m_MissionLabel;
    engine::Ref<engine::Text> m_MissionNumberLabel;
    engine::Ref<engine::Text> m_MissionName;
    float m_MissionStartButtonShowDuration = 0.3f;
    engine::Ease m_MissionStartButtonShowEase = engine::Ease::OutBack;
    float m_MissionLabelShowDuration = 0.3f;
    float m_HideDelay = 0.2f;

    // Whether the panel holds the mission until its button is pressed. The game program turns it on
    // for a player's window run; scripted and headless runs start their missions themselves.
    static bool HoldsMissionStart;

    static void Reflect(engine::TypeBuilder<MissionStartUI>& t);
    void Awake() override;
    void Start() override;
    void Show() override;
    void OnShowCompleted() override;

    void OnStartPressed();
    // "MISSION " and the number in plain decimal.
    static std::string MissionLabel(int levelNumber);

private:
    void HoldLevelStart() const;
    engine::Sequence showSequence;
    engine::Sequence hideSequence;
};

}  // namespace Dorvane
