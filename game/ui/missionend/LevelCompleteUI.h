#pragma once
// Two simpler success screens: LevelCompleteUI, a victory banner that slides across and fades in when a
// mission is won, and NextButton, a button that loads the next scene of the catalogue.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "framework/UIPanel.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace Dorvane::UI {

class LevelCompleteUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(LevelCompleteUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::CanvasGroup> m_VictoryPrompt;
    float m_VictoryPromptMovementAmount = 700.0f;
    engine::AnimationCurve m_MoveCurve;
    engine::AnimationCurve m_FadeCurve;
    float m_VictoryPromptDuration = 3.0f;
    engine::Ref<engine::Button> m_NextButton;

    static void Reflect(engine::TypeBuilder<LevelCompleteUI>& t);
    void Start() override;
    void OnDestroy() override;
    void Show() override;
    void ShowVictoryPrompt();
    void OnNextButtonClicked() {}

private:
    engine::Subscription levelComplete;
};

class NextButton : public engine::Component {
    DORVANE_OBJECT(NextButton, engine::Component)

public:
    static void Reflect(engine::TypeBuilder<NextButton>&) {}
    void Awake() override;
    void RestartGame();
    // The catalogue position after `current` among `count` scenes, wrapping to the first.
    static int NextBuildIndex(int current, int count) { return count > 0 ? (current + 1) % count : 0; }

private:
    engine::Ref<engine::Button> _button;
};

}  // namespace Dorvane::UI
