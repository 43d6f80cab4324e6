/*
 * Runs the mission-failed screen, from the delayed opening to the retry, skip and revive choices.
 * The failure event schedules Show, which shrinks the banner and buttons to nothing, opens the
 * panel and plays one sequence that brings them in. Each button handler first goes through
 * TakePress, so one choice is accepted at a time, and then either shows an ad or acts at once. A
 * rewarded ad that does not pay out returns the buttons through GiveButtonsBack.
 */
#include "game/ui/missionend/LevelFailedUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/hud/Effects.h"
#include "game/ui/menu/LevelProgressionMap.h"

namespace Dorvane::UI {

namespace {
constexpr float kPop = 0.3f;

// Takes null, so Show can pass optional fields without testing them.
void ScaleNow(engine::Component* component, float scale) {
    if (component) component->GetTransform().SetLocalScale(engine::Vec3(scale));
}
// Grows from the current scale to 1, so it shows nothing unless ScaleNow has set 0 first. The
// tween is linked to the target's own object, which may go before the panel does.
engine::Tween PopUp(engine::Component& component) {
    return engine::DOScale(component.GetTransform(), 1.0f, kPop).SetEase(engine::Ease::OutBack).SetLink(component.GetObject().Life());
}
}  // namespace

void LevelFailedUI::Reflect(engine::TypeBuilder<LevelFailedUI>& t) {
    t.Field("m_MissionNumberText", &LevelFailedUI::m_MissionNumberText)
        .Field("m_RetryButton", &LevelFailedUI::m_RetryButton)
        .Field("m_ReviveButton", &LevelFailedUI::m_ReviveButton)
        .Field("m_SkipButton", &LevelFailedUI::m_SkipButton)
        .Field("m_FailedBanner", &LevelFailedUI::m_FailedBanner)
        .Field("m_LevelProgressionMap", &LevelFailedUI::m_LevelProgressionMap);
}

std::string LevelFailedUI::Title(int levelNumber) { return "Mission " + LevelManager::GetProperLevelNo(levelNumber) + " Failed"; }

void LevelFailedUI::Start() {
    LevelManager* levels = LevelManager::Instance;
    if (levels) levelFailed = levels->OnLevelFailed.Subscribe([this] { OnLevelFailed(); });
    // The buttons are wired before the level manager test, so they respond even when no manager
    // exists.
    if (m_ReviveButton) m_ReviveButton->OnClick.AddListener(Life(), [this] { OnReviveBtnClick(); });
    if (m_SkipButton) m_SkipButton->OnClick.AddListener(Life(), [this] { OnSkipBtnClick(); });
    if (m_RetryButton) m_RetryButton->OnClick.AddListener(Life(), [this] { OnRetryBtnClick(); });
    if (!levels) return;
    if (LevelProgressionMap* strip = m_LevelProgressionMap.Get())
        if (const Controllers::WorldMap* world = LevelProgressionMap::WorldToShow(*levels, levels->CurrentLevelIndex())) strip->Initialize(*world);
    if (m_MissionNumberText) m_MissionNumberText->SetText(Title(levels->CurrentLevelNumber()));
}

void LevelFailedUI::OnDestroy() {
    levelFailed = {};
    UIPanel::OnDestroy();
}

void LevelFailedUI::OnLevelFailed() {
    // A repeated failure event restarts the wait, so the screen opens once.
    _showDelay.Kill();
    _showDelay = engine::Tweens::DelayedCall(kShowDelay, [this] { Show(); }, true).SetLink(Life());
}

// Scales are zeroed before the panel opens, otherwise the banner and buttons would be there at
// full size before their entrance.
void LevelFailedUI::Show() {
    _pressed = false;
    ScaleNow(m_FailedBanner.Get(), 0.0f);
    ScaleNow(m_RetryButton.Get(), 0.0f);
    ScaleNow(m_ReviveButton.Get(), 0.0f);
    ScaleNow(m_SkipButton.Get(), 0.0f);
    GiveButtonsBack();
    ToggleBreathingEffect(false);
    UIPanel::Show();

    // The screen can open again after a revive, and an older sequence still running would scale
    // the same objects.
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    _sequence.SetLink(Life());
    // The wait of 0.5, the banner's 0.3 and the next wait of 0.2 put the progression strip at 1.0;
    // without a banner it starts at 0.7.
    _sequence.AppendInterval(0.5f);
    if (m_FailedBanner) _sequence.Append(PopUp(*m_FailedBanner));
    _sequence.AppendInterval(0.2f);
    if (LevelProgressionMap* strip = m_LevelProgressionMap.Get()) {
        // The strip may hand back a tween that is not active, which is left out of the sequence.
        if (engine::Tween in = strip->Show(); in.IsActive()) _sequence.Append(in);
        if (engine::Tween failed = strip->ProgressAsFailed(); failed.IsActive()) _sequence.Append(failed);
    }
    _sequence.AppendInterval(0.0f);
    // Retry is appended and the other two are joined to it, so all three pop in together.
    if (m_RetryButton) _sequence.Append(PopUp(*m_RetryButton));
    if (m_ReviveButton) _sequence.Join(PopUp(*m_ReviveButton));
    if (m_SkipButton) _sequence.Join(PopUp(*m_SkipButton));
    // Breathing starts only after the last pop has finished.
    _sequence.AppendCallback([this] { ToggleBreathingEffect(true); });

    if (m_ReviveButton) m_ReviveButton->ButtonShown(Ads::AdIds::rv_revive_player);
    if (m_SkipButton) m_SkipButton->ButtonShown(Ads::AdIds::rv_skip_level);
    if (m_RetryButton) m_RetryButton->ButtonShown(Ads::AdIds::int_level_failed);
}

// Retry is left out on purpose of the list: only revive and skip are switched, and a button
// without the effect is passed over.
void LevelFailedUI::ToggleBreathingEffect(bool isOn) {
    for (Ads::ButtonPlus* button : {m_ReviveButton.Get(), m_SkipButton.Get()}) {
        if (!button) continue;
        auto* breathing = button->GetObject().GetComponent<Utilities::BreathingEffect>();
        if (!breathing) continue;
        if (isOn) breathing->StartBreathing();
        else breathing->StopEffect();
    }
}

// The flag turns away a second press, and all three buttons are disabled so that, say, skip cannot
// follow retry while an ad is up.
bool LevelFailedUI::TakePress() {
    if (_pressed) return false;
    _pressed = true;
    for (Ads::ButtonPlus* button : {m_RetryButton.Get(), m_ReviveButton.Get(), m_SkipButton.Get()})
        if (button) button->DisableUntilNextRefresh();
    return true;
}

void LevelFailedUI::GiveButtonsBack() {
    _pressed = false;
    // Each button is given the category it already has, so nothing changes but the refresh that
    // ends DisableUntilNextRefresh.
    for (Ads::ButtonPlus* button : {m_RetryButton.Get(), m_ReviveButton.Get(), m_SkipButton.Get()})
        if (button) button->ChangeCategory(button->m_AdCategory);
}

void LevelFailedUI::OnRetryBtnClick() {
    if (!TakePress()) return;
    AudioManager::ButtonClick();
    Ads::AdManager* ads = Ads::AdManager::Instance;
    if (m_RetryButton && m_RetryButton->IsAdButton() && ads) {
        // The ad may outlast this panel, and the callback holds a bare this, so the life watch is
        // tested before it is used.
        engine::LifeWatch life = Life();
        ads->ShowInterstitialAd(Ads::AdIds::int_level_failed, [this, life] {
            if (life.Alive()) OnRetryLevel();
        });
    } else {
        OnRetryLevel();
    }
}

// Retry leads to the main menu and does not reload the level. Tweens are killed first, so none
// runs on into the scene change.
void LevelFailedUI::OnRetryLevel() {
    engine::Tweens::KillAll();
    if (LevelManager* levels = LevelManager::Instance) levels->LoadMainMenu();
}

void LevelFailedUI::OnSkipBtnClick() {
    if (!TakePress()) return;
    Ads::AdManager* ads = Ads::AdManager::Instance;
    if (m_SkipButton && m_SkipButton->IsAdButton() && ads) {
        engine::LifeWatch life = Life();
        // The first callback grants the skip; the second restores the buttons so the player can
        // choose again.
        ads->ShowRewardAd(Ads::AdIds::rv_skip_level, [this, life] {
            if (life.Alive()) SkipLevel();
        }, [this, life] {
            if (life.Alive()) GiveButtonsBack();
        });
    } else {
        SkipLevel();
    }
}

void LevelFailedUI::SkipLevel() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    const LevelController* level = LevelController::Instance();
    // Pistol is reported when no level controller exists to name the equipped class.
    levels->SkipLevelWithAnalytics(level ? level->EquippedWeaponClass() : Data::WeaponClass::Pistol);
    levels->LoadMainMenu();
}

void LevelFailedUI::OnReviveBtnClick() {
    if (!TakePress()) return;
    Ads::AdManager* ads = Ads::AdManager::Instance;
    if (m_ReviveButton && m_ReviveButton->IsAdButton() && ads) {
        engine::LifeWatch life = Life();
        ads->ShowRewardAd(Ads::AdIds::rv_revive_player, [this, life] {
            if (life.Alive()) RevivePlayer();
        }, [this, life] {
            if (life.Alive()) GiveButtonsBack();
        });
    } else {
        RevivePlayer();
    }
}

// The panel closes before the mission resumes. The press flag stays set until the next Show clears
// it.
void LevelFailedUI::RevivePlayer() {
    Hide();
    if (LevelController* level = LevelController::Instance()) level->MissionRevived();
}

}  // namespace Dorvane::UI
