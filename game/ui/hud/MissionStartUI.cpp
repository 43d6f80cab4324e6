/*
 * Plays the mission's opening panel in and out and hands control to the level controller at the
 * end. While the hold flag is set, Awake and Start ask the controller not to start by itself;
 * Start then fills the labels and calls Show, which runs the label, challenges and button in
 * sequence. The press handler is attached in OnShowCompleted, and the mission starts only when the
 * closing sequence completes. The two sequences are kept as members and linked to the component's
 * life.
 */
#include "game/ui/hud/MissionStartUI.h"

#include "engine/base/StaticReset.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/WorldMap.h"
#include "game/services/AudioManager.h"
#include "game/ui/hud/ChallengeList.h"
#include "game/ui/hud/HudTweens.h"

namespace Dorvane {

// Off by default, so HoldLevelStart does nothing until other code turns it on.
bool MissionStartUI::HoldsMissionStart = false;

namespace {
// A static value outlives any one panel, so a reset callback is registered to put it back to
// false.
const engine::StaticResetRegistration resetHold{"Dorvane::MissionStartUI::HoldsMissionStart",
                                                [] { MissionStartUI::HoldsMissionStart = false; }};

int CurrentLevelNumber() { return LevelManager::Instance ? LevelManager::Instance->CurrentLevelNumber() : 1; }
}  // namespace

void MissionStartUI::Reflect(engine::TypeBuilder<MissionStartUI>& t) {
    t.Field("m_MissionStartButton", &MissionStartUI::m_MissionStartButton);
    t.Field("m_ChallengesPanel", &MissionStartUI::m_ChallengesPanel);
    t.Field("m_MissionLabel", &MissionStartUI::m_MissionLabel);
    t.Field("m_MissionNumberLabel", &MissionStartUI::m_MissionNumberLabel);
    t.Field("m_MissionName", &MissionStartUI::m_MissionName);
    t.Field("m_MissionStartButtonShowDuration", &MissionStartUI::m_MissionStartButtonShowDuration);
    t.Field("m_MissionStartButtonShowEase", &MissionStartUI::m_MissionStartButtonShowEase);
    t.Field("m_MissionLabelShowDuration", &MissionStartUI::m_MissionLabelShowDuration);
    t.Field("m_HideDelay", &MissionStartUI::m_HideDelay);
}

std::string MissionStartUI::MissionLabel(int levelNumber) { return "MISSION " + std::to_string(levelNumber); }

// Does nothing without a controller or once the mission has started. Awake and Start both call it,
// so HoldAutoStart can be called twice for one panel.
void MissionStartUI::HoldLevelStart() const {
    if (!HoldsMissionStart) return;
    if (LevelController* level = LevelController::Instance(); level && !level->IsMissionStarted()) level->HoldAutoStart();
}

void MissionStartUI::Awake() {
    UIPanel::Awake();
    HoldLevelStart();
}

void MissionStartUI::Start() {
    // Again on the first frame: the level controller may have been created after the panel.
    HoldLevelStart();
    if (m_MissionNumberLabel) m_MissionNumberLabel->SetText(MissionLabel(CurrentLevelNumber()));
    // With no world for the current level, the name label keeps the text it already has.
    if (m_MissionName && LevelManager::Instance)
        if (const Controllers::WorldMap* world = LevelManager::Instance->GetWorldMapForLevelIndex(LevelManager::Instance->CurrentLevelIndex()))
            m_MissionName->SetText(world->WorldName);
    Show();
}

void MissionStartUI::Show() {
    UIPanel::Show();
    if (m_ChallengesPanel) {
        const Objectives::ObjectiveManager* objectives = Objectives::ObjectiveManager::Instance();
        // Without an objective manager the panel is still initialized, with an empty list.
        m_ChallengesPanel->Initialize(objectives ? objectives->GenerateChallengeData() : std::vector<ChallengeItemData>{});
    }
    if (m_MissionLabel) m_MissionLabel->SetAlpha(0.0f);
    // Both widgets are switched off and shrunk to zero before the sequence is built; a missing one
    // gives a null entry, which the loop skips.
    for (engine::SceneObject* object : {m_ChallengesPanel ? &m_ChallengesPanel->GetObject() : nullptr,
                                        m_MissionStartButton ? &m_MissionStartButton->GetObject() : nullptr}) {
        if (!object) continue;
        object->SetActive(false);
        object->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    }
    // Show can run again, and an older sequence left alive would keep driving the same widgets.
    showSequence.Kill();
    showSequence = engine::Tweens::Sequence();
    if (m_MissionLabel) showSequence.Append(UI::HudTweens::Fade(*m_MissionLabel, 1.0f, m_MissionLabelShowDuration));
    if (m_ChallengesPanel) showSequence.Append(m_ChallengesPanel->Show());
    if (m_MissionStartButton) {
        engine::SceneObject& button = m_MissionStartButton->GetObject();
        // Made active right away but still at scale zero, so it stays unseen until its own step,
        // after the label and challenges.
        button.SetActive(true);
        showSequence.Append(engine::DOScale(button.GetTransform(), 1.0f, m_MissionStartButtonShowDuration).SetEase(m_MissionStartButtonShowEase));
    }
    showSequence.SetLink(Life());
}

void MissionStartUI::OnShowCompleted() {
    UIPanel::OnShowCompleted();
    if (!m_MissionStartButton) return;
    // Clearing first keeps a repeated show from stacking handlers, which would make one press run
    // OnStartPressed several times.
    m_MissionStartButton->OnClick.RemoveAllListeners();
    m_MissionStartButton->OnClick.AddListener(Life(), [this] { OnStartPressed(); });
}

void MissionStartUI::OnStartPressed() {
    AudioManager::ButtonClick();
    // One start: a second press finds no handler.
    if (m_MissionStartButton) m_MissionStartButton->OnClick.RemoveAllListeners();
    hideSequence = engine::Tweens::Sequence();
    hideSequence.AppendInterval(m_HideDelay);
    bool first = true;
    // The first tween is appended after the delay and the later ones join it, so they all play
    // together whichever widgets exist. Without a challenges panel, for example, the label's slide
    // is the one appended. With no widgets at all the sequence is just the delay.
    auto add = [&](engine::Tween tween) {
        if (first) hideSequence.Append(tween);
        else hideSequence.Join(tween);
        first = false;
    };
    if (m_ChallengesPanel) add(m_ChallengesPanel->Hide());
    if (m_MissionLabel)
        if (auto* rect = m_MissionLabel->GetComponent<engine::RectTransform>())
            add(UI::HudTweens::AnchoredPosition(*rect, {0.0f, rect->Size().y}, 0.25f));
    if (m_MissionStartButton)
        if (auto* rect = m_MissionStartButton->GetComponent<engine::RectTransform>()) {
            // Both anchors move to the bottom centre along with the offset, so the button ends one
            // button height below that point.
            add(UI::HudTweens::AnchorMin(*rect, {0.5f, 0.0f}, 0.25f));
            add(UI::HudTweens::AnchorMax(*rect, {0.5f, 0.0f}, 0.25f));
            add(UI::HudTweens::AnchoredPosition(*rect, {0.0f, -rect->Size().y}, 0.25f));
        }
    // The mission starts after the exit has played: with the default delay, at least 0.2 + 0.25 =
    // 0.45 seconds after the press when the label or button slides.
    hideSequence.OnComplete([this] {
        if (LevelController* level = LevelController::Instance()) level->StartMission();
        Hide();
    });
    hideSequence.SetLink(Life());
}

}  // namespace Dorvane
