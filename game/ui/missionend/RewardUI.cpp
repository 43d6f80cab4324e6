/*
 * Runs the chest screen from the progress bar to the next screen. Show fetches the level span and
 * the items, resets the state, then fills the bar or goes straight to the claim offer; it uses the
 * level number that Start loads. A claim grants the items before anything moves, and the cards
 * that follow, one by one and then in a grid, only display them. Declining, finishing the cards
 * and an unfilled bar all leave through OnNoThanksResponse. Flags reset at each Show keep the
 * grant and the exit from happening twice.
 */
#include "game/ui/missionend/RewardUI.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/HelperUi.h"
#include "framework/VibrationController.h"
#include "game/flow/LevelManager.h"
#include "game/progression/ChestConfiguration.h"
#include "game/progression/SimpleRewardManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/UnlockNewWeaponUI.h"
#include "game/ui/hud/UICameraOverlay.h"
#include "game/ui/missionend/MissionPayout.h"
#include "game/ui/missionend/RewardCard.h"

#include <algorithm>

namespace Dorvane::UI {

namespace {
// Local y that InitUI gives the animator's object before each showing.
constexpr float kAnimatorRestY = -180.0f;
constexpr float kChestDropY = -300.0f;
constexpr float kChestDropDuration = 1.4f;
constexpr float kCardStartY = -500.0f;
// Anchored y at which the top and bottom bars wait out of place; Continue slides them to 0 and
// back.
constexpr float kTopBarOut = 300.0f;
constexpr float kBottomBarOut = -290.0f;
constexpr float kBarSlide = 0.2f;
constexpr float kButtonPop = 0.2f;
// Seconds the claim button stands alone before the no-thanks button pops up.
constexpr float kNoThanksAfterClaim = 1.2f;

// Accepts null, so callers can pass an unset reference's Get() directly.
void ScaleNow(engine::Component* component, float scale) {
    if (component) component->GetTransform().SetLocalScale(engine::Vec3(scale));
}

// The getter and setter go through a Ref instead of the reference passed in, so a bar destroyed
// during the slide isn't touched.
engine::Tween AnchoredY(engine::RectTransform& rect, float to, float duration) {
    engine::Ref<engine::RectTransform> r(&rect);
    return engine::Tweens::To<float>([r] { return r ? r->AnchoredPosition().y : 0.0f; },
                                     [r](float y) {
                                         if (r) r->SetAnchoredY(y);
                                     },
                                     to, duration)
        .SetEase(engine::Ease::OutSine)
        .SetLink(rect.GetObject().Life());
}

void LoadMainMenu() {
    if (LevelManager* levels = LevelManager::Instance) levels->LoadMainMenu();
}
}  // namespace

void RewardUI::RewardBoxDepandency::Reflect(engine::TypeBuilder<RewardBoxDepandency>& t) {
    t.Field("m_RewardBoxModel", &RewardBoxDepandency::m_RewardBoxModel).Field("m_Animator", &RewardBoxDepandency::m_Animator);
}

void RewardUI::Reflect(engine::TypeBuilder<RewardUI>& t) {
    t.Field("m_ChestConfiguration", &RewardUI::m_ChestConfiguration)
        .Field("m_CurrentRewardBox", &RewardUI::m_CurrentRewardBox)
        .Field("m_AdIds", &RewardUI::m_AdIds)
        .Field("m_ShowProgress", &RewardUI::m_ShowProgress)
        .Field("m_ProgressDuration", &RewardUI::m_ProgressDuration)
        .Field("m_HideDelayAfterProgress", &RewardUI::m_HideDelayAfterProgress)
        .Field("m_FillMask", &RewardUI::m_FillMask)
        .Field("m_ShineImage", &RewardUI::m_ShineImage)
        .Field("m_ProgressionBar", &RewardUI::m_ProgressionBar)
        .Field("m_SkipButton", &RewardUI::m_SkipButton)
        .Field("m_ContinueButton", &RewardUI::m_ContinueButton)
        .Field("m_ClaimButton", &RewardUI::m_ClaimButton)
        .Field("m_NoThanksButton", &RewardUI::m_NoThanksButton)
        .Field("m_RewardProgressionText", &RewardUI::m_RewardProgressionText)
        .Field("m_RewardBoxHolder", &RewardUI::m_RewardBoxHolder)
        .Field("m_RewardCard", &RewardUI::m_RewardCard)
        .Field("m_RewardCardDelay", &RewardUI::m_RewardCardDelay)
        .Field("m_RewardCardsOnGrid", &RewardUI::m_RewardCardsOnGrid)
        .Field("m_GrantEffectDelay", &RewardUI::m_GrantEffectDelay)
        .Field("m_AllBarHideDelay", &RewardUI::m_AllBarHideDelay)
        .Field("m_UnlockNewWeaponUI", &RewardUI::m_UnlockNewWeaponUI)
        .Field("m_BottomBar", &RewardUI::m_BottomBar)
        .Field("m_TopBar", &RewardUI::m_TopBar)
        .Field("m_BgCanvas", &RewardUI::m_BgCanvas)
        .Field("m_BgPanel", &RewardUI::m_BgPanel)
        .Field("m_RewardPopEffect", &RewardUI::m_RewardPopEffect);
}

// Gives the bar's share before and after this level. With start 5 and unlock 10, level 8 goes from
// (8 - 1 - 5) / 5 = 0.4 to (8 - 5) / 5 = 0.6. The clamps hold levels outside the span at 0 or 1.
RewardUI::Fill RewardUI::ProgressFill(int levelNumber, int startLevel, int unlockLevel) {
    // A negative start counts as 0: start -1 and unlock 4 make a span of 4 levels, not 5.
    const int s = std::max(startLevel, 0);
    const int u = unlockLevel;
    // A span of no length has no steps to fill.
    if (u <= s) return {};
    const float span = static_cast<float>(u - s);
    return {std::clamp(static_cast<float>(levelNumber - 1 - s) / span, 0.0f, 1.0f),
            std::clamp(static_cast<float>(levelNumber - s) / span, 0.0f, 1.0f)};
}

std::string RewardUI::ProgressCaption(float fill) {
    // The fill is a share from 0 to 1, so 0.5 reads 50%.
    return "New Reward\n <color=#FFFF00><size=140>" + std::to_string(MissionPayout::Truncate(static_cast<double>(fill * 100.0f))) + "%</color>";
}

void RewardUI::Awake() {
    UIPanel::Awake();
    // Starts transparent, because Show fades the background in from its current alpha.
    if (m_BgPanel) m_BgPanel->SetAlpha(0.0f);
}

void RewardUI::Start() {
    if (m_Canvas) UICameraOverlay::AddUICameraToCanvas(*m_Canvas);
    if (m_BgCanvas) UICameraOverlay::AddUICameraToCanvas(*m_BgCanvas);
    LoadCurrentLevelNumber();
    // The listeners capture this, so each is bound to the component's life.
    if (m_ClaimButton) m_ClaimButton->OnClick.AddListener(Life(), [this] { OnClaimClick(); });
    if (m_NoThanksButton) m_NoThanksButton->OnClick.AddListener(Life(), [this] { OnNoThanksButtonClick(); });
    if (m_ContinueButton) m_ContinueButton->OnClick.AddListener(Life(), [this] { Continue(); });
    if (m_SkipButton) m_SkipButton->OnClick.AddListener(Life(), [this] { Skip(); });
}

void RewardUI::LoadCurrentLevelNumber() {
    if (const LevelManager* levels = LevelManager::Instance) _currentLevelNumber = levels->CurrentLevelNumber();
}

// Fills the span and the item list, and returns false when there is no chest to offer: no reward
// manager, no range for this level, no configuration or no items. A range of (0, 0) takes the
// first scheduled level as its end: with a first chest at 5, level 2 then fills from 0.2 to 0.4.
bool RewardUI::TryGetRewardData() {
    const Reward::SimpleRewardManager* schedule = Reward::SimpleRewardManager::Instance;
    if (!schedule || !schedule->TryGetRewardScheduleRange(_currentLevelNumber, _startLevel, _unlockLevel)) return false;
    // At or below the first scheduled level the span reads (0, 0): the first chest is then due at that level.
    if (_unlockLevel <= _startLevel && !schedule->m_RewardSchedule.empty() && schedule->m_RewardSchedule.front() > _startLevel)
        _unlockLevel = schedule->m_RewardSchedule.front();
    if (!m_ChestConfiguration) {
        engine::log::Error("{}: RewardUI has no m_ChestConfiguration; the chest is left out", GetObject().Path());
        return false;
    }
    // The generator gets the level number less one, so level 1 passes 0.
    _rewardableItems = m_ChestDataGenerator.GenerateData(*m_ChestConfiguration, _currentLevelNumber - 1);
    return !_rewardableItems.empty();
}

void RewardUI::Show() {
    // Without a chest the player isn't held up: the main menu loads and the panel never opens.
    if (!TryGetRewardData()) {
        LoadMainMenu();
        return;
    }
    // Must come before the panel appears, or flags, cards and button scales from an earlier
    // showing would carry over.
    InitUI();
    UIPanel::Show();
    SetRewardBoxScale(1.0f, m_AnimateInDuration);
    if (engine::CanvasGroup* background = m_BgPanel.Get()) {
        engine::Ref<engine::CanvasGroup> group(background);
        // If the group is gone, the getter reports the fade's end value and the setter does
        // nothing.
        engine::Tweens::To<float>([group] { return group ? group->Alpha() : 1.0f; },
                                  [group](float a) {
                                      if (group) group->SetAlpha(a);
                                  },
                                  1.0f, m_AnimateOutDuration)
            .SetLink(background->Life());
    }
    // With the progress display off, the chest is offered at once, whatever the level's place in
    // the span.
    if (m_ShowProgress) ShowProgression();
    else ProgressionComplete();
}

void RewardUI::InitUI() {
    _checkForTouch = false;
    _allRewardsShown = false;
    _currentRewardIndex = 0;
    // _inputBlocked lets one button click through at a time, _granted stops a second grant and
    // _movedOn stops a second exit; a new showing needs all three cleared.
    _inputBlocked = false;
    _granted = false;
    _movedOn = false;
    if (m_RewardCard) m_RewardCard->GetObject().SetActive(false);
    if (engine::Animator* animator = m_CurrentRewardBox.m_Animator.Get()) {
        // Kept off until EnableAnimator, so no clip moves the box while it rests at the height set
        // here.
        animator->SetEnabled(false);
        engine::Transform& t = animator->GetTransform();
        t.SetLocalPosition({t.LocalPosition().x, kAnimatorRestY, t.LocalPosition().z});
    }
    // Claim switches this button off, and scaling an inactive button up would not make it visible.
    if (m_NoThanksButton) m_NoThanksButton->GetObject().SetActive(true);
    // The buttons are hidden by scale alone; later tweens pop them up when their turn comes.
    ScaleNow(m_ClaimButton.Get(), 0.0f);
    ScaleNow(m_ContinueButton.Get(), 0.0f);
    ScaleNow(m_NoThanksButton.Get(), 0.0f);
    ScaleNow(m_SkipButton.Get(), 0.0f);
    if (engine::SceneObject* bar = m_ProgressionBar.Get()) {
        // ProgressionComplete shrinks the bar to 0 and switches it off, so both the active state
        // and the scale are restored.
        bar->SetActive(m_ShowProgress);
        bar->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    }
    for (const engine::Ref<RewardCard>& card : m_RewardCardsOnGrid)
        if (card) card->GetObject().SetActive(false);
}

// Stops the running scale tween first, since two tweens on one holder would fight over it. Without
// a holder it returns an empty tween, which callers must test with IsActive before adding a
// callback.
engine::Tween RewardUI::SetRewardBoxScale(float endValue, float duration) {
    if (_rewardBoxTween.IsActive()) _rewardBoxTween.Kill();
    if (!m_RewardBoxHolder) return {};
    _rewardBoxTween = engine::DOScale(m_RewardBoxHolder->GetTransform(), endValue, duration).SetEase(engine::Ease::OutSine).SetLink(Life());
    return _rewardBoxTween;
}

engine::Tween RewardUI::FillImageTween(float from, float to) {
    // The value is held in a shared float because the tween's lambdas outlive this call, and it
    // works even when no fill mask is set to read back from.
    auto value = std::make_shared<float>(from);
    auto show = [this](float v) {
        if (m_FillMask) m_FillMask->SetFillAmount(v);
        if (m_RewardProgressionText) m_RewardProgressionText->SetText(ProgressCaption(v));
    };
    // Shown at once, so the mask and caption already agree before the tween's first update.
    show(from);
    return engine::Tweens::To<float>([value] { return *value; },
                                     [value, show](float v) {
                                         *value = v;
                                         show(v);
                                     },
                                     to, m_ProgressDuration)
        .SetEase(engine::Ease::OutCubic)
        .SetLink(Life());
}

void RewardUI::ShowProgression() {
    const Fill fill = ProgressFill(_currentLevelNumber, _startLevel, _unlockLevel);
    if (m_FillMask) m_FillMask->SetFillAmount(fill.before);
    // A sequence left over from an earlier showing would still reach its callback and start the
    // offer or the exit a second time.
    _progressSequence.Kill();
    _progressSequence = engine::Tweens::Sequence();
    _progressSequence.SetLink(Life());
    _progressSequence.Append(FillImageTween(fill.before, fill.after));
    const float after = fill.after;
    _progressSequence.AppendCallback([this, after] {
        // At the unlock level the division is a number by itself, which gives exactly 1, and
        // higher levels are clamped to it, so no tolerance is needed. Start 5, unlock 10, level
        // 10: 5 / 5 = 1.
        if (after >= 1.0f) {
            ProgressionComplete();
            return;
        }
        // Not there yet: the screen steps aside for the new-weapon offer.
        engine::Sequence leave = engine::Tweens::Sequence();
        leave.SetLink(Life());
        leave.AppendInterval(m_HideDelayAfterProgress);
        leave.AppendCallback([this] { Hide(); });
        // Leaves half a second between hiding this screen and opening the next.
        leave.AppendInterval(0.5f);
        leave.AppendCallback([this] { OnNoThanksResponse(); });
    });
}

void RewardUI::EnableAnimator() {
    // InitUI left the animator disabled, so it is enabled before its trigger is set.
    if (engine::Animator* animator = m_CurrentRewardBox.m_Animator.Get()) animator->SetEnabled(true);
    SetTrigger("Unlocked");
}

// The hashes are computed on the first call and kept. A name other than "Unlocked" or "Open" fires
// "GiveNextReward", so a new trigger needs its own case here.
void RewardUI::SetTrigger(const char* name) {
    static const std::int32_t unlocked = engine::Animator::StringToHash("Unlocked");
    static const std::int32_t open = engine::Animator::StringToHash("Open");
    static const std::int32_t next = engine::Animator::StringToHash("GiveNextReward");
    engine::Animator* animator = m_CurrentRewardBox.m_Animator.Get();
    if (!animator) return;
    const std::string_view n(name);
    animator->SetTrigger(n == "Unlocked" ? unlocked : n == "Open" ? open : next);
}

void RewardUI::ShowRewardTextEffect() {
    engine::Text* caption = m_RewardProgressionText.Get();
    if (!caption) return;
    engine::Sequence pulse = engine::Tweens::Sequence();
    pulse.SetLink(caption->GetObject().Life());
    pulse.AppendInterval(0.4f);
    pulse.Append(engine::DOScale(caption->GetTransform(), 0.0f, 0.2f).SetEase(engine::Ease::OutSine));
    pulse.Append(engine::DOScale(caption->GetTransform(), 1.0f, 0.2f).SetEase(engine::Ease::OutSine));
}

engine::Tween RewardUI::ShineEffect() {
    engine::Transform* shine = m_ShineImage ? &m_ShineImage->GetTransform() : nullptr;
    // Without a shine image an empty wait of the same 0.35 seconds stands in, so the steps after
    // it keep their timing.
    if (!shine) return engine::Tweens::Sequence().AppendInterval(0.35f);
    shine->SetLocalPosition({-460.0f, shine->LocalPosition().y, shine->LocalPosition().z});
    return engine::DOLocalMoveX(*shine, 460.0f, 0.35f).SetEase(engine::Ease::Linear).SetLink(Life());
}

// Starts the chest's animation and queues the offer. With the bar shown, its swell, shine and
// shrink take 0.25 + 0.35 + 0.25 = 0.85 seconds; the claim button is full size at 1.05 and the
// no-thanks button starts to pop at 2.25. Without the bar, everything comes 0.85 seconds sooner.
void RewardUI::ProgressionComplete() {
    EnableAnimator();
    ShowRewardTextEffect();
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.SetLink(Life());
    if (m_ShowProgress)
        if (engine::SceneObject* bar = m_ProgressionBar.Get()) {
            sequence.Append(engine::DOScale(bar->GetTransform(), 1.1f, 0.25f).SetEase(engine::Ease::OutSine));
            sequence.Append(ShineEffect());
            sequence.Append(engine::DOScale(bar->GetTransform(), 0.0f, 0.25f).SetEase(engine::Ease::OutSine));
            engine::Ref<engine::SceneObject> barObject(bar);
            sequence.AppendCallback([barObject] {
                if (barObject) barObject->SetActive(false);
            });
        }
    if (Ads::ButtonPlus* claim = m_ClaimButton.Get()) {
        sequence.Append(engine::DOScale(claim->GetTransform(), 1.0f, kButtonPop).SetEase(engine::Ease::OutBack));
        engine::Ref<Ads::ButtonPlus> claimRef(claim);
        const Ads::AdIds placement = m_AdIds;
        // Runs after the pop, so the placement is reported once the button has reached full size.
        sequence.AppendCallback([claimRef, placement] {
            if (claimRef) claimRef->ButtonShown(placement);
        });
    }
    sequence.AppendInterval(kNoThanksAfterClaim);
    if (Ads::ButtonPlus* noThanks = m_NoThanksButton.Get())
        sequence.Append(engine::DOScale(noThanks->GetTransform(), 1.0f, kButtonPop).SetEase(engine::Ease::OutBack));
}

void RewardUI::OnClaimClick() {
    if (_inputBlocked) return;
    // Set before the advertisement is asked for, so further taps on either button are dropped
    // while it is pending.
    _inputBlocked = true;
    AudioManager::ButtonClick();
    Ads::AdManager* ads = Ads::AdManager::Instance;
    // A plain button, or a missing ad manager, claims directly without an advertisement.
    if (m_ClaimButton && m_ClaimButton->IsAdButton() && ads) {
        // The answer may come after this screen is gone, so both callbacks test the life watch
        // before they touch this.
        engine::LifeWatch life = Life();
        ads->ShowRewardAd(m_AdIds, [this, life] {
            if (life.Alive()) Claim();
        }, [this, life] {
            // The offer stays as it was: the chest can be claimed again.
            if (life.Alive()) _inputBlocked = false;
        });
    } else {
        Claim();
    }
}

void RewardUI::GrantAllReward() {
    if (_granted) return;
    // Set before the loop, so a grant that leads back here can't pay the items again.
    _granted = true;
    for (const auto& item : _rewardableItems)
        if (item) item->GrantReward();
}

// The items are granted before the first tween is built, so cutting the card display short costs
// the player nothing.
void RewardUI::Claim() {
    if (_granted) return;
    GrantAllReward();
    // Once claimed, the chest can no longer be declined, so the button goes at once instead of
    // shrinking.
    if (m_NoThanksButton) m_NoThanksButton->GetObject().SetActive(false);
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.SetLink(Life());
    if (m_ClaimButton) sequence.Append(engine::DOScale(m_ClaimButton->GetTransform(), 0.0f, kButtonPop).SetEase(engine::Ease::OutSine));
    sequence.AppendCallback([this] {
        SetTrigger("Open");
        // The drop runs beside the sequence, not in it: it lasts 1.4 seconds, while the first card
        // is called 0.5 seconds after it starts.
        if (engine::SceneObject* model = m_CurrentRewardBox.m_RewardBoxModel.Get())
            engine::DOLocalMoveY(model->GetTransform(), kChestDropY, kChestDropDuration).SetEase(engine::Ease::Linear).SetLink(Life());
    });
    sequence.AppendInterval(0.5f);
    sequence.AppendCallback([this] {
        if (engine::Button* skip = m_SkipButton.Get())
            _skipButtonTween = engine::DOScale(skip->GetTransform(), 1.0f, kButtonPop).SetLink(Life());
        ShowProperRewardCard();
    });
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TrackReward("Chest");
}

void RewardUI::SetUpRewardCard(RewardCard& card, const Reward::IRewardableItem& item) {
    // At scale 0 the card stays invisible when it is activated; the pop tweens of the single card
    // and of the grid bring it to 1.
    if (engine::Transform* holder = card.Holder()) holder->SetLocalScale(engine::Vec3(0.0f));
    card.SetIcon(item.RewardIcon());
    card.SetTitle(item.RewardTitle());
    card.SetOtherInfo(item.OtherInfo());
}

// Shows the item at the current index and moves on by one. With three items, the fourth call finds
// the index at 3, hides the skip button and lays out the grid.
void RewardUI::ShowProperRewardCard() {
    if (_currentRewardIndex >= static_cast<int>(_rewardableItems.size())) {
        HideSkipButton();
        ShowAllReward();
        return;
    }
    const auto& item = _rewardableItems[static_cast<std::size_t>(_currentRewardIndex)];
    // Advanced before the test below, so the repeated call for a missing card or item looks at the
    // next one and ends at the list's size.
    ++_currentRewardIndex;
    RewardCard* card = m_RewardCard.Get();
    if (!card || !item) {
        ShowProperRewardCard();
        return;
    }
    SetUpRewardCard(*card, *item);
    engine::Transform* holder = card->Holder();
    // Placed below its final spot first; the sequence then raises the holder to y 0.
    holder->SetLocalPosition({holder->LocalPosition().x, kCardStartY, holder->LocalPosition().z});
    card->GetObject().SetActive(true);
    SetTrigger("GiveNextReward");
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.SetLink(Life());
    sequence.AppendInterval(0.1f);
    const std::string sound = m_RewardPopEffect;
    sequence.AppendCallback([sound] {
        KorvaKit::Utilities::VibrationController::PlayLightTrigger();
        if (!sound.empty()) AudioManager::Play(sound, 1.0f);
    });
    sequence.Append(engine::DOLocalMoveY(*holder, 0.0f, 0.3f).SetEase(engine::Ease::OutSine));
    // Join runs the scaling beside the move, so a tap for the next card counts 0.1 + 0.3 = 0.4
    // seconds after this one is called.
    sequence.Join(engine::DOScale(*holder, 1.0f, 0.3f).SetEase(engine::Ease::OutSine));
    // Skip may come while the card still pops: the grid it laid out then takes no card taps.
    sequence.OnComplete([this] { _checkForTouch = !_allRewardsShown; });
}

void RewardUI::Update() {
    if (!_checkForTouch) return;
    const engine::InputSystem* input = engine::InputSystem::Of(GetWorld());
    if (!input || input->Touches().empty()) return;
    const engine::Touch& touch = input->Touches().front();
    // Only a touch that has just begun counts, so a finger held down doesn't run through the
    // cards.
    if (touch.phase != engine::TouchPhase::Began) return;
    // A touch on the skip button is left to its own listener; otherwise it would also call up the
    // next card.
    if (m_SkipButton && KorvaKit::Utilities::Helper::IsTouchingUIElement(m_SkipButton->GetObject(), touch.position)) return;
    // Taps are ignored until the next card has finished its pop.
    _checkForTouch = false;
    ShowProperRewardCard();
}

// Claim has already granted the items, so skipping gives up only their single-card display.
void RewardUI::Skip() {
    _checkForTouch = false;
    ShowAllReward();
    HideSkipButton();
}

void RewardUI::HideSkipButton() {
    // A pop still running would scale the button up again after it is hidden.
    if (_skipButtonTween.IsActive()) _skipButtonTween.Kill();
    ScaleNow(m_SkipButton.Get(), 0.0f);
}

void RewardUI::ShowAllReward() {
    _allRewardsShown = true;
    _checkForTouch = false;
    if (m_RewardCard) m_RewardCard->GetObject().SetActive(false);
    // The grid waits for the box to shrink out of the way; with no holder there is no tween to
    // wait for, and the cards come at once.
    engine::Tween shrink = SetRewardBoxScale(0.0f, 0.1f);
    if (shrink.IsActive()) shrink.OnComplete([this] { ShowAllRewardCards(); });
    else ShowAllRewardCards();
    // The delay grows with the item count, so the button follows the cards. With 4 items, a card
    // delay of 0.2 and the 0.1 second shrink, cards start at 0.1, 0.3, 0.5 and 0.7 seconds and the
    // button at 0.8.
    if (engine::Button* next = m_ContinueButton.Get())
        engine::DOScale(next->GetTransform(), 1.0f, kButtonPop)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(m_RewardCardDelay * static_cast<float>(_rewardableItems.size()))
            .SetLink(Life());
}

void RewardUI::ShowAllRewardCards() {
    const std::size_t shown = std::min(_rewardableItems.size(), m_RewardCardsOnGrid.size());
    if (shown < _rewardableItems.size())
        engine::log::Warning("{}: RewardUI has {} grid cards for {} items; the rest are granted but not laid out", GetObject().Path(),
                             m_RewardCardsOnGrid.size(), _rewardableItems.size());
    for (std::size_t i = 0; i < shown; ++i) {
        RewardCard* card = m_RewardCardsOnGrid[i].Get();
        // An unset card or item leaves its place empty and the rest don't move up, so item i
        // always belongs to card i, as the grant effects also expect.
        if (!card || !_rewardableItems[i]) continue;
        SetUpRewardCard(*card, *_rewardableItems[i]);
        engine::Ref<RewardCard> cardRef(card);
        const std::string sound = m_RewardPopEffect;
        // Cards are set up now but activated one after another: the first without delay, each
        // later one m_RewardCardDelay after the one before.
        engine::Tweens::DelayedCall(static_cast<float>(i) * m_RewardCardDelay, [cardRef, sound] {
            if (!cardRef) return;
            cardRef->GetObject().SetActive(true);
            engine::DOScale(*cardRef->Holder(), 1.0f, 0.2f).SetEase(engine::Ease::OutSine).SetLink(cardRef->GetObject().Life());
            KorvaKit::Utilities::VibrationController::PlayLightTrigger();
            if (!sound.empty()) AudioManager::Play(sound, 1.0f);
        }).SetLink(Life());
    }
}

// Returns the effects as one sequence for Continue to append to its own, which carries the link to
// this screen's life.
engine::Sequence RewardUI::ShowRewardGrantEffect() {
    engine::Sequence sequence = engine::Tweens::Sequence();
    for (std::size_t i = 0; i < _rewardableItems.size(); ++i) {
        std::shared_ptr<Reward::IRewardableItem> item = _rewardableItems[i];
        // An item past the end of the grid gets an empty Ref, so its effect still runs, with a
        // null card.
        engine::Ref<RewardCard> card = i < m_RewardCardsOnGrid.size() ? m_RewardCardsOnGrid[i] : engine::Ref<RewardCard>();
        // The shared pointer keeps the item alive until its effect has run, even if the list is
        // replaced meanwhile.
        sequence.AppendCallback([item, card] {
            if (item) item->RewardGrantEffect(card.Get());
        });
        sequence.AppendInterval(m_GrantEffectDelay);
    }
    return sequence;
}

void RewardUI::Continue() {
    AudioManager::ButtonClick();
    if (m_RewardProgressionText) m_RewardProgressionText->GetObject().SetActive(false);
    // Switched off on the first click, so the effects and the exit aren't started twice.
    if (m_ContinueButton) m_ContinueButton->GetObject().SetActive(false);
    engine::RectTransform* top = m_TopBar.Get();
    engine::RectTransform* bottom = m_BottomBar.Get();
    // Both bars are put outside first, so the slides that follow bring them in from there.
    if (top) top->SetAnchoredY(kTopBarOut);
    if (bottom) bottom->SetAnchoredY(kBottomBarOut);
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.SetLink(Life());
    sequence.AppendInterval(0.0f);
    if (bottom) sequence.Join(AnchoredY(*bottom, 0.0f, kBarSlide));
    if (top) sequence.Join(AnchoredY(*top, 0.0f, kBarSlide));
    sequence.Append(ShowRewardGrantEffect());
    sequence.AppendInterval(m_AllBarHideDelay);
    // Join starts a tween together with the last appended step. This empty step comes after the
    // delay, so the bars leave once it is over and not during it.
    sequence.AppendInterval(0.0f);
    if (bottom) sequence.Join(AnchoredY(*bottom, kBottomBarOut, kBarSlide));
    if (top) sequence.Join(AnchoredY(*top, kTopBarOut, kBarSlide));
    sequence.OnComplete([this] {
        Hide();
        OnNoThanksResponse();
    });
}

void RewardUI::OnNoThanksButtonClick() {
    // The flag is shared with the claim button, so the chest can't be declined while a claim waits
    // for its advertisement.
    if (_inputBlocked) return;
    _inputBlocked = true;
    AudioManager::ButtonClick();
    Ads::AdManager* ads = Ads::AdManager::Instance;
    if (m_NoThanksButton && m_NoThanksButton->IsAdButton() && ads) {
        engine::LifeWatch life = Life();
        // The exit waits for this callback, and the life watch drops it if the screen is gone by
        // then.
        ads->ShowInterstitialAd(Ads::AdIds::int_chest_no_thanks, [this, life] {
            if (life.Alive()) OnNoThanksResponse();
        });
    } else {
        OnNoThanksResponse();
    }
}

// The common exit for a declined chest, a finished claim and a bar not yet full. The first call
// hides the screen and hands over to the new-weapon screen, or to the main menu if none is set;
// later calls do nothing.
void RewardUI::OnNoThanksResponse() {
    if (_movedOn) return;
    _movedOn = true;
    Hide();
    if (UnlockNewWeaponUI* next = m_UnlockNewWeaponUI.Get()) next->Show();
    else LoadMainMenu();
}

void RewardUI::Hide() {
    UIPanel::Hide();
    // The box holder has its own scale tween, so it is shrunk along with the panel; this also
    // replaces a growth still running from Show.
    SetRewardBoxScale(0.0f, m_AnimateOutDuration);
}

}  // namespace Dorvane::UI
