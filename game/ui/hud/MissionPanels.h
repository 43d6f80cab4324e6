#pragma once
// The small panels of the mission frame: the level-number label and the restart button, both shown once
// the mission starts, and the pause button that opens the settings.
#include "engine/core/Ref.h"
#include "framework/UIPanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Dorvane::UI {

class SettingsUI;

class LevelNumberUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(LevelNumberUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::Text> m_LevelNumberText;

    static void Reflect(engine::TypeBuilder<LevelNumberUI>& t);
    void Start() override;
};

class PauseButtonUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(PauseButtonUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<SettingsUI> m_SettingsPanel;
    engine::Ref<engine::Button> m_PauseButton;

    static void Reflect(engine::TypeBuilder<PauseButtonUI>& t);
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Dorvane::UI

namespace Dorvane::Prefabs::UI {

// Leaves the mission for the main menu; it does not reload the mission.
class LevelRestartUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(LevelRestartUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<engine::Button> m_RestartButton;

    static void Reflect(engine::TypeBuilder<LevelRestartUI>& t);
    void Awake() override;
    void Start() override;

    void OnRestartPressed();

private:
    void Subscribe();
    bool subscribed = false;
};

}  // namespace Dorvane::Prefabs::UI
