/*
 * Drives the mission selection panel: it picks the next playable mission, pages between missions
 * with arrows or swipes, and starts the chosen one, with an interstitial ad first at higher
 * levels. Awake wires the input, then runs Initialize and Show; once the slide-in ends, the start
 * button gets its listener and the mission card is filled. Mission numbers count from 1, and
 * SelectionBound limits how far the player may page. The _inputBlocked flag is shared by paging
 * and Play, so neither can begin while the other is under way.
 */
#include "game/ui/menu/LevelSelectionUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/ui/menu/BottomBarUI.h"
#include "game/ui/menu/ButtonShineEffect.h"
#include "game/ui/menu/LevelProgressionMap.h"
#include "game/ui/menu/MainMenuWeaponSelectorUI.h"
#include "game/ui/menu/MissionHolder.h"
#include "game/ui/ArmoryLinks.h"
#include "game/ui/menu/WeaponUpgradeUI.h"

#include <algorithm>

namespace Dorvane {

void LevelSelectionUI::Reflect(engine::TypeBuilder<LevelSelectionUI>& t) {
    t.Field("m_SwipeEventListeners", &LevelSelectionUI::m_SwipeEventListeners);
    t.Field("m_MissionHolder3D", &LevelSelectionUI::m_MissionHolder3D);
    t.Field("m_MissionHolder", &LevelSelectionUI::m_MissionHolder);
    t.Field("m_MissionHolderTemp", &LevelSelectionUI::m_MissionHolderTemp);
    t.Field("m_PreviousButton", &LevelSelectionUI::m_PreviousButton);
    t.Field("m_NextButton", &LevelSelectionUI::m_NextButton);
    t.Field("m_MissionStartButton", &LevelSelectionUI::m_MissionStartButton);
    t.Field("m_StartMissionText", &LevelSelectionUI::m_StartMissionText);
    t.Field("m_AnimateDuration", &LevelSelectionUI::m_AnimateDuration);
    t.Field("m_AnimateInEase", &LevelSelectionUI::m_AnimateInEase);
    t.Field("m_AnimateOutEase", &LevelSelectionUI::m_AnimateOutEase);
    t.Field("m_FadeInEase", &LevelSelectionUI::m_FadeInEase);
    t.Field("m_FadeOutEase", &LevelSelectionUI::m_FadeOutEase);
    t.Field("m_LevelProgressionMap", &LevelSelectionUI::m_LevelProgressionMap);
    t.Field("m_CurrencyUI", &LevelSelectionUI::m_CurrencyUI);
    t.Field("m_SecondCurrencyUI", &LevelSelectionUI::m_SecondCurrencyUI);
    t.Field("m_BottomBarUI", &LevelSelectionUI::m_BottomBarUI);
    t.Field("m_MainMenuWeaponSelectorUI", &LevelSelectionUI::m_MainMenuWeaponSelectorUI);
    t.Field("m_WeaponUpgradeAlertUI", &LevelSelectionUI::m_WeaponUpgradeAlertUI);
    t.Field("m_StartMissionButtonPossitonForTutorial", &LevelSelectionUI::m_StartMissionButtonPossitonForTutorial);
    t.Field("m_ChangePosForTutorial", &LevelSelectionUI::m_ChangePosForTutorial);
    t.Field("SlideDirectionOverride", &LevelSelectionUI::SlideDirectionOverride);
}

int LevelSelectionUI::LevelCount() const { return LevelManager::Instance ? LevelManager::Instance->LevelCount() : 0; }
int LevelSelectionUI::Completed() const { return LevelManager::Instance ? LevelManager::Instance->TotalLevelCompleted() : 0; }

// Either sign is enough: the stored flag, or at least one completed level. A player with progress
// but no flag therefore still counts as past the tutorial.
bool LevelSelectionUI::IsTutorialCompleted() {
    const int completed = LevelManager::Instance ? LevelManager::Instance->TotalLevelCompleted() : 0;
    return engine::PlayerPrefs::GetInt(kTutorialCompletedKey, 0) > 0 || completed > 0;
}

int LevelSelectionUI::SelectionBound() const {
    // The first mission is the tutorial: once it is done, mission 2 is open even before a count exists.
    const int floor = IsTutorialCompleted() ? 2 : 1;
    // With 20 levels, 7 completed gives 8 and all 20 completed gives 20. With none completed the
    // bound is 1, or 2 once the tutorial flag is set. The inner max keeps the upper limit at 1 or
    // more when there are no levels, as std::clamp needs its low limit not to exceed its high one.
    return std::clamp(std::max(Completed() + 1, floor), 1, std::max(1, LevelCount()));
}

void LevelSelectionUI::Awake() {
    UIPanel::Awake();
    _inputBlocked = false;
    if (m_MissionStartButton) _missionStartButtonShineEffect.Reset(m_MissionStartButton->GetObject().GetComponentInChildren<ButtonShineEffect>(true));
    // The scene's bindings of the arrows and the swipe detector.
    if (m_PreviousButton) m_PreviousButton->OnClick.AddListener(Life(), [this] { OnPreviousButtonClick(); });
    if (m_NextButton) m_NextButton->OnClick.AddListener(Life(), [this] { OnNextButtonClick(); });
    if (m_SwipeEventListeners)
        m_SwipeEventListeners->SwipeEvent.AddListener(
            Life(), [this](engine::Vec2 position, KorvaKit::Utilities::SwipeEventListeners::Direction direction) {
                OnSwipeEventCompleted(position, direction);
            });
    // Initialize comes first because Show's completion callback builds the card from the selection
    // that Initialize makes.
    Initialize();
    Show();
}

void LevelSelectionUI::Initialize() {
    // From here until the slide-in completes the start button has no listener, so a tap on it
    // during the slide starts nothing.
    if (m_MissionStartButton) m_MissionStartButton->OnClick.RemoveAllListeners();
    // The completed count plus one is the next mission's number. The same count without the one is
    // that mission's zero-based index, which is what WorldToShow takes below.
    _selectedLevelNumber = std::clamp(Completed() + 1, 1, std::max(1, LevelCount()));
    if (m_LevelProgressionMap && LevelManager::Instance)
        if (const Controllers::WorldMap* world = LevelProgressionMap::WorldToShow(*LevelManager::Instance, Completed()))
            m_LevelProgressionMap->Initialize(*world);
    if (m_WeaponUpgradeAlertUI) m_WeaponUpgradeAlertUI->DetermineIfAlertShouldBeShown();
    if (m_MainMenuWeaponSelectorUI) m_MainMenuWeaponSelectorUI->Initialize();
}

void LevelSelectionUI::Show() {
    if (!m_Canvas || !m_Panel) return;
    AudioManager::ButtonClick();
    // The panel is made transparent before its canvas is switched on, so it does not flash at full
    // opacity ahead of the slide.
    m_Panel->SetAlpha(0.0f);
    SetAnimating(true);
    m_Canvas->GetObject().SetActive(true);
    m_Canvas->SetEnabled(true);
    // Raycasts are blocked from the start of the slide, so touches do not reach what lies behind,
    // while the panel's own controls become interactable only when the slide has ended.
    m_Panel->SetBlocksRaycasts(true);
    SlideIn(
        [this] {
            if (m_Panel) m_Panel->SetInteractable(true);
            OnShowCompleted();
            SetupMissionHolder();
        },
        SlideDirectionOverride);
    GetObject().SetAsLastSibling();

    // Until the tutorial is done the progression strip, the bottom bar and both currency displays
    // stay hidden, which leaves the mission card and its start button.
    const bool tutorialDone = IsTutorialCompleted();
    if (m_LevelProgressionMap) m_LevelProgressionMap->GetObject().SetActive(tutorialDone);
    if (m_BottomBarUI) m_BottomBarUI->GetObject().SetActive(tutorialDone);
    if (m_CurrencyUI) m_CurrencyUI->SetActive(tutorialDone);
    if (m_SecondCurrencyUI) m_SecondCurrencyUI->SetActive(tutorialDone);
    // The start button is moved only for the tutorial layout; otherwise it keeps the position it
    // already has.
    if (!tutorialDone && m_ChangePosForTutorial && m_MissionStartButton)
        if (auto* rect = m_MissionStartButton->GetObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredY(m_StartMissionButtonPossitonForTutorial);
}

void LevelSelectionUI::OnShowCompleted() {
    UIPanel::OnShowCompleted();
    if (!m_MissionStartButton) return;
    // One listener whatever the number of shows: Hide and Initialize take it away again.
    m_MissionStartButton->OnClick.RemoveAllListeners();
    m_MissionStartButton->OnClick.AddListener(Life(), [this] { OnMissionStartButtonClick(); });
}

void LevelSelectionUI::SetupMissionHolder() {
    if (m_MissionHolder && m_MissionHolder->CanvasGroup) m_MissionHolder->CanvasGroup->SetAlpha(1.0f);
    // The selection is first capped to what is open, then lifted to mission 2 once the tutorial is
    // done. With the flag set and nothing completed, Initialize picks 1 and this step turns it
    // into 2, unless the game has just one level.
    _selectedLevelNumber = std::min(_selectedLevelNumber, SelectionBound());
    if (IsTutorialCompleted()) _selectedLevelNumber = std::min(std::max(_selectedLevelNumber, 2), std::max(1, LevelCount()));
    _locked = _selectedLevelNumber > SelectionBound();
    if (m_MissionHolder) m_MissionHolder->Setup(_selectedLevelNumber, _locked);
    SetupStartMissionText("TAP TO PLAY");
    if (m_MissionHolder3D) m_MissionHolder3D->Setup(_selectedLevelNumber);
    RefreshButtons();
}

// Controls go dead at once, but raycasts stay blocked until the slide-out ends, so a tap during
// the slide cannot fall through. The canvas object is switched off last, before OnHideCompleted
// runs.
void LevelSelectionUI::Hide() {
    if (!m_Canvas || !m_Panel) return;
    m_Panel->SetInteractable(false);
    SetAnimating(true);
    SlideOut(
        [this] {
            if (m_Panel) m_Panel->SetBlocksRaycasts(false);
            if (m_Canvas) m_Canvas->GetObject().SetActive(false);
            OnHideCompleted();
        },
        SlideDirectionOverride);
    if (m_MissionStartButton) m_MissionStartButton->OnClick.RemoveAllListeners();
}

void LevelSelectionUI::SetupStartMissionText(const std::string& text) {
    if (m_StartMissionText) m_StartMissionText->SetText(text);
}

void LevelSelectionUI::OnNextButtonClick() {
    if (_inputBlocked) return;
    const int n = _selectedLevelNumber + 1;
    // A step past the open missions is ignored before the click sound, so a swipe on the last open
    // mission stays silent.
    if (n > SelectionBound()) return;
    AudioManager::ButtonClick();
    if (n > LevelCount()) {
        _selectedLevelNumber = LevelCount();
        return;
    }
    _selectedLevelNumber = n;
    // The block is set before the animation call, because that call lifts it again at once when
    // the cards cannot be animated. Setting it afterwards would leave paging blocked for good.
    _inputBlocked = true;
    AnimateMissionHolderTemp(false);
    RefreshButtons();
}

void LevelSelectionUI::OnPreviousButtonClick() {
    if (_inputBlocked) return;
    const int n = _selectedLevelNumber - 1;
    if (n < 1) {
        _selectedLevelNumber = 1;
        return;
    }
    AudioManager::ButtonClick();
    // The new number is stored before the animation call, which reads it to fill the incoming
    // card.
    _selectedLevelNumber = n;
    _inputBlocked = true;
    AnimateMissionHolderTemp(true);
    RefreshButtons();
}

void LevelSelectionUI::OnSwipeEventCompleted(engine::Vec2, KorvaKit::Utilities::SwipeEventListeners::Direction direction) {
    using Direction = KorvaKit::Utilities::SwipeEventListeners::Direction;
    // The cards follow the finger: a swipe to the right brings the previous mission in from the
    // left.
    if (direction == Direction::Right) OnPreviousButtonClick();
    else if (direction == Direction::Left) OnNextButtonClick();
}

namespace {

// The tween keeps its own reference to the canvas group and not to the card, so it does nothing if
// the group is destroyed midway.
engine::Tween FadeCard(MissionHolder& card, float to, float duration, engine::Ease ease) {
    engine::Ref<engine::CanvasGroup> group = card.CanvasGroup;
    return engine::Tweens::To<float>([group] { return group ? group->Alpha() : 0.0f; },
                                     [group](float a) {
                                         if (group) group->SetAlpha(a);
                                     },
                                     to, duration)
        .SetEase(ease);
}

engine::Tween SlideCard(MissionHolder& card, float toX, float duration, engine::Ease ease) {
    engine::Ref<engine::RectTransform> rect = card.RectTransform;
    return engine::Tweens::To<float>([rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
                                     [rect](float x) {
                                         if (rect) rect->SetAnchoredX(x);
                                     },
                                     toX, duration)
        .SetEase(ease);
}

}  // namespace

// Pages with two cards: the temporary one slides in with the new mission while the shown one
// slides out. The two never swap roles, so m_MissionHolder is the resting card before and after
// each page.
void LevelSelectionUI::AnimateMissionHolderTemp(bool fromLeft) {
    _locked = _selectedLevelNumber > SelectionBound();
    MissionHolder* incoming = m_MissionHolderTemp.Get();
    MissionHolder* shown = m_MissionHolder.Get();
    // Without both cards and their rects there is nothing to slide, so the shown card is refilled
    // in place and input is released here, as no completion callback will do it.
    if (!incoming || !shown || !incoming->RectTransform || !shown->RectTransform) {
        if (shown) shown->Setup(_selectedLevelNumber, _locked);
        _inputBlocked = false;
        return;
    }
    incoming->Setup(_selectedLevelNumber, _locked);
    incoming->GetObject().SetActive(true);
    // The extra fifth of the width leaves a gap between the cards. For a card 500 wide, the
    // incoming one starts at 600, or at -600 from the left, and the shown one leaves to the
    // opposite side.
    const float offset = 1.2f * incoming->RectTransform->SizeDelta().x * (fromLeft ? -1.0f : 1.0f);
    incoming->RectTransform->SetAnchoredX(offset);
    if (incoming->CanvasGroup) incoming->CanvasGroup->SetAlpha(0.0f);

    _paging.Kill();
    _paging = engine::Tweens::Sequence();
    _paging.Append(FadeCard(*incoming, 1.0f, m_AnimateDuration, m_FadeInEase))
        .Join(SlideCard(*incoming, 0.0f, m_AnimateDuration, m_AnimateInEase))
        .Join(FadeCard(*shown, 0.0f, m_AnimateDuration, m_FadeOutEase))
        .Join(SlideCard(*shown, -offset, m_AnimateDuration, m_AnimateOutEase));
    // The resting card takes over the new mission at the centre and the temporary one disappears
    // in the same callback, so the exchange is not visible. Paging is blocked until then, so the
    // selection read here is the one the incoming card was filled with.
    _paging.SetUpdate(true).SetLink(Life()).OnComplete([this] {
        if (MissionHolder* card = m_MissionHolder.Get()) {
            card->Setup(_selectedLevelNumber, _locked);
            if (card->CanvasGroup) card->CanvasGroup->SetAlpha(1.0f);
            if (card->RectTransform) card->RectTransform->SetAnchoredX(0.0f);
        }
        if (MissionHolder* temp = m_MissionHolderTemp.Get()) {
            if (temp->CanvasGroup) temp->CanvasGroup->SetAlpha(0.0f);
            temp->GetObject().SetActive(false);
        }
        _inputBlocked = false;
    });
}

void LevelSelectionUI::RefreshButtons() {
    if (m_PreviousButton) m_PreviousButton->SetInteractable(_selectedLevelNumber != 1);
    // Next needs both limits: the mission must exist and must already be open. With 7 of 20
    // completed it goes dead at mission 8.
    if (m_NextButton) m_NextButton->SetInteractable(_selectedLevelNumber < LevelCount() && _selectedLevelNumber < SelectionBound());
    // The armory tutorial keeps the start out of reach while it runs.
    const Reward::IArmoryTutorial* tutorial = Reward::IArmoryTutorial::Current();
    if (m_MissionStartButton) m_MissionStartButton->SetInteractable(!_locked && !(tutorial && tutorial->IsRunning()));
    if (ButtonShineEffect* shine = _missionStartButtonShineEffect.Get()) shine->SetEnabled(!_locked);
}

void LevelSelectionUI::Play() {
    if (_inputBlocked) return;
    AudioManager::ButtonClick();
    // The block stays on after a successful start, so repeated taps cannot launch the level twice
    // or page away during the ad.
    _inputBlocked = true;
    // The number is copied so that analytics and the later start both use the mission that was
    // tapped, whatever the selection is by then.
    const int level = _selectedLevelNumber;
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->ClickedStartMission(level);
    auto start = [this, level] {
        LevelManager* levels = LevelManager::Instance;
        // A refused start (another scene change running) must not leave the menu unusable.
        if (!levels || !levels->PlayLevel(level)) _inputBlocked = false;
    };
    Ads::AdManager* ads = Ads::AdManager::Instance;
    // Missions below the ad threshold, or a game without an ad manager, start directly.
    if (level < Ads::AdManager::IS_MIN_LVL_REQ || !ads) {
        start();
        return;
    }
    // The ad's callback can arrive after this panel is destroyed, and start uses this, so the life
    // watch is asked first.
    engine::LifeWatch life = Life();
    ads->ShowInterstitialAd(Ads::AdIds::int_level_start, [life, start] {
        if (life.Alive()) start();
    });
}

}  // namespace Dorvane
