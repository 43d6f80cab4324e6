/*
 * Ties three small panels to the mission's state and to their buttons. The level-number and
 * restart panels each check whether the mission has already started and show at once if so, since
 * a start event that has passed would not reach a new listener; the restart panel also hides on
 * completion. The pause panel does not wait for the mission.
 */
#include "game/ui/hud/MissionPanels.h"

#include "engine/core/RefCodec.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/SettingsUI.h"
#include "game/ui/hud/MissionStartUI.h"

namespace Dorvane::UI {

namespace {
// Falls back to 1 when there is no level manager, so the label then reads "MISSION 1".
int CurrentLevelNumber() { return LevelManager::Instance ? LevelManager::Instance->CurrentLevelNumber() : 1; }
}  // namespace

void LevelNumberUI::Reflect(engine::TypeBuilder<LevelNumberUI>& t) { t.Field("m_LevelNumberText", &LevelNumberUI::m_LevelNumberText); }

void LevelNumberUI::Start() {
    if (m_LevelNumberText) m_LevelNumberText->SetText(MissionStartUI::MissionLabel(CurrentLevelNumber()));
    LevelController* level = LevelController::Instance();
    if (!level) return;
    if (level->IsMissionStarted()) Show();
    else Listen(level->OnMissionStarted, [this] { Show(); });
}

void PauseButtonUI::Reflect(engine::TypeBuilder<PauseButtonUI>& t) {
    t.Field("m_SettingsPanel", &PauseButtonUI::m_SettingsPanel);
    t.Field("m_PauseButton", &PauseButtonUI::m_PauseButton);
}

void PauseButtonUI::Start() {
    if (m_PauseButton)
        m_PauseButton->OnClick.AddListener(Life(), [this] {
            AudioManager::ButtonClick();
            if (m_SettingsPanel) m_SettingsPanel->Show();
        });
    Show();
}

// Clears every handler on the button, including those added by other code.
void PauseButtonUI::OnDestroy() {
    if (m_PauseButton) m_PauseButton->OnClick.RemoveAllListeners();
}

}  // namespace Dorvane::UI

namespace Dorvane::Prefabs::UI {

void LevelRestartUI::Reflect(engine::TypeBuilder<LevelRestartUI>& t) { t.Field("m_RestartButton", &LevelRestartUI::m_RestartButton); }

void LevelRestartUI::Awake() {
    UIPanel::Awake();
    Subscribe();
}

// Called from both Awake and Start. The flag is set only once a level controller is found, so a
// failed first try leaves the second one free to run, and a successful one keeps the handlers from
// being added twice.
void LevelRestartUI::Subscribe() {
    // A level controller created after the button is picked up on the first frame instead.
    LevelController* level = LevelController::Instance();
    if (subscribed || !level) return;
    subscribed = true;
    Listen(level->OnMissionStarted, [this] { Show(); });
    Listen(level->OnMissionCompleted, [this] { Hide(); });
    // Catches up with a mission already running; one that is already complete leaves the button
    // unshown.
    if (level->IsMissionStarted() && !level->IsMissionComplete()) Show();
}

void LevelRestartUI::Start() {
    Subscribe();
    if (m_RestartButton) m_RestartButton->OnClick.AddListener(Life(), [this] { OnRestartPressed(); });
}

void LevelRestartUI::OnRestartPressed() {
    AudioManager::ButtonClick();
    // Running tweens are killed before the main menu is loaded.
    engine::Tweens::KillAll(false);
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->ReplayingUnfinishedLevel();
    if (LevelManager* levels = LevelManager::Instance) levels->LoadMainMenu();
}

}  // namespace Dorvane::Prefabs::UI
