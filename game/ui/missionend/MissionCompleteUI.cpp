/*
 * Plays the won-mission screen as one tween sequence and turns its exit presses into a delayed
 * payout. Start subscribes to the level manager's completion event, which runs Show; that notes
 * the won level, switches the parts off and has ShowMissionCompleteUI string together the tweens
 * the parts hand back. The sequence is built in one go, so a part's Show call runs at build time
 * and only its animation waits its turn. Next and Replay share the _inputBlock flag and
 * CollectRewardAndHide, and differ in what their delayed call opens.
 */
#include "game/ui/missionend/MissionCompleteUI.h"

#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/RewardPanel.h"
#include "game/ui/hud/ChallengeList.h"
#include "game/ui/menu/LevelProgressionMap.h"
#include "game/ui/missionend/MissionReportUI.h"
#include "game/ui/missionend/RewardUI.h"
#include "game/ui/missionend/RouletteUI.h"
#include "game/ui/missionend/VictoryPrompt.h"

namespace Dorvane::UI {

namespace {
// Seconds between the end of the collection and the first Hide. It is below the default
// m_DelayAfterRewardCollection of 1, so with the defaults this screen goes before the next one
// opens.
constexpr float kHideAfterCollection = 0.15f;

// A part with nothing to play may return an inactive tween, which is left out of the sequence.
void AppendIfActive(engine::Sequence& sequence, const engine::Tween& tween) {
    if (tween.IsActive()) sequence.Append(tween);
}
// A join runs beside the step added last, so its timing depends on which append came before it.
void JoinIfActive(engine::Sequence& sequence, const engine::Tween& tween) {
    if (tween.IsActive()) sequence.Join(tween);
}
}  // namespace

void MissionCompleteUI::Reflect(engine::TypeBuilder<MissionCompleteUI>& t) {
    t.Field("m_Background", &MissionCompleteUI::m_Background)
        .Field("m_BackgroundAppearDuration", &MissionCompleteUI::m_BackgroundAppearDuration)
        .Field("m_BackgroundAppearEase", &MissionCompleteUI::m_BackgroundAppearEase)
        .Field("m_VictoryPrompt", &MissionCompleteUI::m_VictoryPrompt)
        .Field("m_DelayBeforeLevelProgression", &MissionCompleteUI::m_DelayBeforeLevelProgression)
        .Field("m_LevelProgressionMap", &MissionCompleteUI::m_LevelProgressionMap)
        .Field("m_UIOpenSFX", &MissionCompleteUI::m_UIOpenSFX)
        .Field("m_ReportHolder", &MissionCompleteUI::m_ReportHolder)
        .Field("m_ChallengesPanel", &MissionCompleteUI::m_ChallengesPanel)
        .Field("m_RewardPanelCash", &MissionCompleteUI::m_RewardPanelCash)
        .Field("m_RewardPanelStar", &MissionCompleteUI::m_RewardPanelStar)
        .Field("m_NextButton", &MissionCompleteUI::m_NextButton)
        .Field("m_ButtonAppearDuration", &MissionCompleteUI::m_ButtonAppearDuration)
        .Field("m_ButtonAppearEase", &MissionCompleteUI::m_ButtonAppearEase)
        .Field("m_DelayAfterRewardCollection", &MissionCompleteUI::m_DelayAfterRewardCollection)
        .Field("m_NormalReward", &MissionCompleteUI::m_NormalReward)
        .Field("m_BonusReward", &MissionCompleteUI::m_BonusReward)
        .Field("m_RouletteUI", &MissionCompleteUI::m_RouletteUI);
}

// Without a level manager nothing is subscribed, and the screen opens only if someone calls Show
// directly. Level data that is still null here is asked for again in Show.
void MissionCompleteUI::Start() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    _levelData = levels->GetCurrentLevelData();
    levelComplete = levels->OnLevelComplete.Subscribe([this] { Show(); });
}

// The subscription's callback captures this, so it is dropped before the base class tears the
// panel down.
void MissionCompleteUI::OnDestroy() {
    levelComplete = {};
    UIPanel::OnDestroy();
}

// The refs are optional: the lambda skips a null one. It takes the common base class, so one
// helper serves parts of different types.
void MissionCompleteUI::TurnOffEverything() {
    auto off = [](engine::Component* component) {
        if (component) component->GetObject().SetActive(false);
    };
    off(m_Background.Get());
    off(m_LevelProgressionMap.Get());
    off(m_VictoryPrompt.Get());
    off(m_ChallengesPanel.Get());
    off(m_RewardPanelCash.Get());
    off(m_RewardPanelStar.Get());
    off(m_NextButton.Get());
    off(m_ReportHolder.Get());
    off(m_RouletteUI.Get());
}

void MissionCompleteUI::Show() {
    // Raised before the level manager moves on, so the current level is still the one won.
    if (const LevelManager* levels = LevelManager::Instance) {
        // Stays 0 without a level manager, which OnReplayButtonClick reads as "no known level".
        _wonLevelNumber = levels->CurrentLevelNumber();
        if (!_levelData) _levelData = levels->GetCurrentLevelData();
    }
    // Everything goes dark before the sequence is built, so a part that is never reached, such as
    // the roulette on a tutorial, stays hidden.
    TurnOffEverything();
    if (LevelProgressionMap* strip = m_LevelProgressionMap.Get(); strip && LevelManager::Instance)
        if (const Controllers::WorldMap* world = LevelProgressionMap::WorldToShow(*LevelManager::Instance, LevelManager::Instance->CurrentLevelIndex()))
            strip->Initialize(*world);
    ShowMissionCompleteUI();
}

void MissionCompleteUI::ShowMissionCompleteUI() {
    UIPanel::Show();
    if (engine::CanvasGroup* background = m_Background.Get()) {
        background->GetObject().SetActive(true);
        background->SetAlpha(0.0f);
    }
    if (!m_UIOpenSFX.empty()) AudioManager::Play(m_UIOpenSFX, 1.0f);
    if (m_NextButton) m_NextButton->OnClick.AddListener(Life(), [this] { OnNextButtonClicked(); });

    // A second showing would otherwise leave two sequences animating the same parts.
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    _sequence.SetLink(Life());
    VictoryPrompt* prompt = m_VictoryPrompt.Get();
    LevelProgressionMap* strip = m_LevelProgressionMap.Get();
    // The zero-length interval stands in for a missing prompt, so the backdrop fade and the
    // strip's entrance still have a step of their own to join.
    if (prompt) AppendIfActive(_sequence, prompt->Show());
    else _sequence.AppendInterval(0.0f);
    if (engine::CanvasGroup* background = m_Background.Get()) {
        // The tween holds a Ref instead of the raw pointer, so both lambdas can notice that the
        // group is gone; the getter then reports the end value, 1.
        engine::Ref<engine::CanvasGroup> group(background);
        JoinIfActive(_sequence, engine::Tweens::To<float>([group] { return group ? group->Alpha() : 1.0f; },
                                                          [group](float a) {
                                                              if (group) group->SetAlpha(a);
                                                          },
                                                          1.0f, m_BackgroundAppearDuration)
                                    .SetEase(m_BackgroundAppearEase)
                                    .SetLink(background->Life()));
    }
    if (strip) {
        // The delay counts from the start of the prompt: with the defaults the backdrop fades from
        // 0 to 0.3 s while the strip sets off at 0.2 s.
        engine::Tween stripIn = strip->Show();
        if (stripIn.IsActive()) JoinIfActive(_sequence, stripIn.SetDelay(m_DelayBeforeLevelProgression));
    }
    // Appended steps start after the longest step so far, so the strip advances once prompt, fade
    // and entrance are all over.
    _sequence.AppendInterval(0.05f);
    if (strip) AppendIfActive(_sequence, strip->Progress());
    if (prompt) AppendIfActive(_sequence, prompt->MoveUp());
    else _sequence.AppendInterval(0.0f);
    if (strip) JoinIfActive(_sequence, strip->MoveUp());
    // The report's Show works out the rows and secures their payouts right here, before the
    // counters' own Show calls; the counting itself plays later, with both counters coming in as
    // the report starts.
    if (MissionReportUI* report = m_ReportHolder.Get()) AppendIfActive(_sequence, report->Show());
    else _sequence.AppendInterval(0.0f);
    if (RewardPanel* stars = m_RewardPanelStar.Get()) JoinIfActive(_sequence, stars->Show());
    if (RewardPanel* cash = m_RewardPanelCash.Get()) JoinIfActive(_sequence, cash->Show());
    const LevelController* level = LevelController::Instance();
    // A missing level controller counts as "not a tutorial", so a roulette that is set gets shown.
    const bool tutorial = level && level->IsTutorialLevel;
    if (!m_RouletteUI || tutorial) {
        if (engine::Button* next = m_NextButton.Get()) AppendIfActive(_sequence, ShowButton(*next));
    } else {
        AppendIfActive(_sequence, m_RouletteUI->Show());
    }
}

// The button is activated while the sequence is still being built; the zero scale keeps it out of
// sight until its turn comes.
engine::Tween MissionCompleteUI::ShowButton(engine::Button& button) {
    button.GetObject().SetActive(true);
    button.GetTransform().SetLocalScale(engine::Vec3(0.0f));
    return engine::DOScale(button.GetTransform(), 1.0f, m_ButtonAppearDuration).SetEase(m_ButtonAppearEase).SetLink(button.GetObject().Life());
}

// If collecting takes 0.8 s, the screen hides at 0.95 s through CollectRewardAndHide, and with the
// default delay the chest opens at 1.8 s.
void MissionCompleteUI::OnNextButtonClicked() {
    if (_inputBlock) return;
    AudioManager::ButtonClick();
    _inputBlock = true;
    const float t = CollectRewardAndHide();
    engine::Tweens::DelayedCall(t + m_DelayAfterRewardCollection, [this] {
        Hide();
        ShowProperRewardPanel();
    }, true).SetLink(Life());
}

// Returns the two collection times added together, not the longer one: 0.5 and 0.3 give 0.8. With
// neither panel set the result is 0 and the hide follows after 0.15 s.
float MissionCompleteUI::CollectRewardAndHide() {
    float t = 0.0f;
    if (RewardPanel* cash = m_RewardPanelCash.Get()) t += cash->CollectReward();
    if (RewardPanel* stars = m_RewardPanelStar.Get()) t += stars->CollectReward();
    engine::Tweens::DelayedCall(t + kHideAfterCollection, [this] { Hide(); }, true).SetLink(Life());
    return t;
}

void MissionCompleteUI::ShowProperRewardPanel() {
    // Missing level data counts as a normal level.
    RewardUI* chest = _levelData && _levelData->IsBonusLevel ? m_BonusReward.Get() : m_NormalReward.Get();
    if (chest) {
        chest->Show();
        return;
    }
    // Without a chest screen the chain still ends where it always does.
    engine::log::Warning("{}: MissionCompleteUI has no chest screen for this level; the main menu opens", GetObject().Name());
    if (LevelManager* levels = LevelManager::Instance) levels->LoadMainMenu();
}

void MissionCompleteUI::OnReplayButtonClick() {
    if (_inputBlock) return;
    AudioManager::ButtonClick();
    _inputBlock = true;
    const float t = CollectRewardAndHide();
    const int won = _wonLevelNumber;
    // The number is copied into the callback and the level manager is looked up again when it
    // fires, so a manager that has gone by then simply ends the replay.
    engine::Tweens::DelayedCall(t + m_DelayAfterRewardCollection, [won] {
        LevelManager* levels = LevelManager::Instance;
        if (!levels) return;
        if (won > 0) levels->PlayLevel(won);
        else levels->ReplayCurrentLevel();
    }, true).SetLink(Life());
}

}  // namespace Dorvane::UI
