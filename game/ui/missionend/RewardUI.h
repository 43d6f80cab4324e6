#pragma once
// The chest reward screen. After the mission's payout it shows how far the player has come towards the
// next chest of the schedule; a full bar offers the chest behind a rewarded advertisement (Claim) or an
// interstitial (No thanks). An opened chest grants all its items at once, shows them one card at a time
// (a tap for the next, Skip for all), lays them out on a grid, and Continue plays their grant effects
// before the new-weapon offer, which leads to the main menu.
//
// Claim and No thanks take one press: a second tap while the first is under way grants nothing twice and
// opens nothing twice; a rewarded advertisement that fails gives the buttons back. A chest span of no
// length never divides: the bar counts as full once the level has reached the span's end. More items
// than grid cards leave the extra items off the grid (they are granted all the same).
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/UIPanel.h"
#include "game/progression/ChestDataGenerator.h"
#include "game/services/AdIds.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane::Reward {
class ChestConfiguration;
}

namespace Dorvane::UI {

class RewardCard;
class UnlockNewWeaponUI;

class RewardUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(RewardUI, KorvaKit::UI::UIPanel)

public:
    struct RewardBoxDepandency {
        engine::Ref<engine::SceneObject> m_RewardBoxModel;
        engine::Ref<engine::Animator> m_Animator;
        static void Reflect(engine::TypeBuilder<RewardBoxDepandency>& t);
    };

    // The fill before and after the level, over the span (start, unlock); a span of no length is empty
    // before its end and full from it.
    struct Fill {
        float before = 0.0f;
        float after = 0.0f;
    };
    static Fill ProgressFill(int levelNumber, int startLevel, int unlockLevel);
    // "New Reward\n <color=#FFFF00><size=140>40%</color>".
    static std::string ProgressCaption(float fill);

    engine::Ref<Reward::ChestConfiguration> m_ChestConfiguration;
    Reward::ChestDataGenerator m_ChestDataGenerator;
    RewardBoxDepandency m_CurrentRewardBox;
    Ads::AdIds m_AdIds = Ads::AdIds::rv_chest_unlock;
    bool m_ShowProgress = true;
    float m_ProgressDuration = 0.6f;
    float m_HideDelayAfterProgress = 0.6f;
    engine::Ref<engine::Image> m_FillMask;
    engine::Ref<engine::SceneObject> m_ShineImage;
    engine::Ref<engine::SceneObject> m_ProgressionBar;
    engine::Ref<engine::Button> m_SkipButton;
    engine::Ref<engine::Button> m_ContinueButton;
    engine::Ref<Ads::ButtonPlus> m_ClaimButton;
    engine::Ref<Ads::ButtonPlus> m_NoThanksButton;
    engine::Ref<engine::Text> m_RewardProgressionText;
    engine::Ref<engine::SceneObject> m_RewardBoxHolder;
    engine::Ref<RewardCard> m_RewardCard;
    float m_RewardCardDelay = 0.3f;
    std::vector<engine::Ref<RewardCard>> m_RewardCardsOnGrid;
    float m_GrantEffectDelay = 0.2f;
    float m_AllBarHideDelay = 1.2f;
    engine::Ref<UnlockNewWeaponUI> m_UnlockNewWeaponUI;
    engine::Ref<engine::RectTransform> m_BottomBar;
    engine::Ref<engine::RectTransform> m_TopBar;
    engine::Ref<engine::Canvas> m_BgCanvas;
    engine::Ref<engine::CanvasGroup> m_BgPanel;
    std::string m_RewardPopEffect;

    static void Reflect(engine::TypeBuilder<RewardUI>& t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Show() override;
    void Hide() override;

    bool TryGetRewardData();
    void InitUI();
    void ShowProgression();
    void ProgressionComplete();
    void OnClaimClick();
    void Claim();
    void GrantAllReward();
    void ShowProperRewardCard();
    void SetUpRewardCard(RewardCard& card, const Reward::IRewardableItem& item);
    void Skip();
    void HideSkipButton();
    void ShowAllReward();
    void ShowAllRewardCards();
    void Continue();
    engine::Sequence ShowRewardGrantEffect();
    void OnNoThanksButtonClick();
    void OnNoThanksResponse();
    void OnComplete() { OnNoThanksResponse(); }
    engine::Tween SetRewardBoxScale(float endValue, float duration);
    engine::Tween FillImageTween(float from, float to);
    void EnableAnimator();
    void ShowRewardTextEffect();
    engine::Tween ShineEffect();
    void LoadCurrentLevelNumber();
    // The mission the chest is counted for, in place of the level manager's (previews and tests).
    void SetLevelNumber(int levelNumber) { _currentLevelNumber = levelNumber; }

    const std::vector<std::shared_ptr<Reward::IRewardableItem>>& Items() const { return _rewardableItems; }
    int StartLevel() const { return _startLevel; }
    int UnlockLevel() const { return _unlockLevel; }
    bool WaitsForTap() const { return _checkForTouch; }
    int CurrentRewardIndex() const { return _currentRewardIndex; }
    bool InputBlocked() const { return _inputBlocked; }

private:
    void SetTrigger(const char* name);
    void OpenNext();
    bool Granted() const { return _granted; }

    int _startLevel = 0;
    int _unlockLevel = 0;
    int _currentLevelNumber = 0;
    bool _checkForTouch = false;
    bool _allRewardsShown = false;
    int _currentRewardIndex = 0;
    bool _inputBlocked = false;
    bool _granted = false;
    bool _movedOn = false;
    engine::Tween _skipButtonTween;
    engine::Tween _rewardBoxTween;
    engine::Sequence _progressSequence;
    std::vector<std::shared_ptr<Reward::IRewardableItem>> _rewardableItems;
};

}  // namespace Dorvane::UI
