#pragma once
// The entry screen of the main menu: the card of one mission, arrows and swipes to page between the
// missions up to the next unplayed one, and "TAP TO PLAY", behind an interstitial from the minimum
// advertising level on. The progression strip, the currency bars and the tab bar stay hidden until the
// tutorial mission is behind the player.
//
// Paging and the selection share one bound: the next unplayed mission, and at least mission 2 once the
// tutorial is done. Paging at the bound leaves the selection as it is, so Play always starts the
// mission the card shows.
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/SwipeEventListeners.h"
#include "framework/UIPanel.h"

namespace Dorvane {

class BottomBarUI;
class ButtonShineEffect;
class LevelProgressionMap;
class MainMenuWeaponSelectorUI;
class MissionHolder;
class MissionHolder3D;
class WeaponUpgradeAlertUI;

class LevelSelectionUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(LevelSelectionUI, KorvaKit::UI::UIPanel)

public:
    static constexpr const char* kTutorialCompletedKey = "Tutorialcompleted";

    engine::Ref<KorvaKit::Utilities::SwipeEventListeners> m_SwipeEventListeners;
    engine::Ref<MissionHolder3D> m_MissionHolder3D;
    engine::Ref<MissionHolder> m_MissionHolder;
    engine::Ref<MissionHolder> m_MissionHolderTemp;
    engine::Ref<engine::Button> m_PreviousButton;
    engine::Ref<engine::Button> m_NextButton;
    engine::Ref<engine::Button> m_MissionStartButton;
    engine::Ref<engine::Text> m_StartMissionText;
    float m_AnimateDuration = 0.25f;
    engine::Ease m_AnimateInEase = engine::Ease::Linear;
    engine::Ease m_AnimateOutEase = engine::Ease::Linear;
    engine::Ease m_FadeInEase = engine::Ease::OutQuad;
    engine::Ease m_FadeOutEase = engine::Ease::OutQuad;
    engine::Ref<LevelProgressionMap> m_LevelProgressionMap;
    engine::Ref<engine::SceneObject> m_CurrencyUI;
    engine::Ref<engine::SceneObject> m_SecondCurrencyUI;
    engine::Ref<BottomBarUI> m_BottomBarUI;
    engine::Ref<MainMenuWeaponSelectorUI> m_MainMenuWeaponSelectorUI;
    engine::Ref<WeaponUpgradeAlertUI> m_WeaponUpgradeAlertUI;
    float m_StartMissionButtonPossitonForTutorial = 0.0f;
    bool m_ChangePosForTutorial = false;
    SlideDirection SlideDirectionOverride = SlideDirection::Left;

    static bool IsTutorialCompleted();

    void Initialize();
    void OnNextButtonClick();
    void OnPreviousButtonClick();
    void OnSwipeEventCompleted(engine::Vec2 position, KorvaKit::Utilities::SwipeEventListeners::Direction direction);
    void OnMissionStartButtonClick() { Play(); }
    void Play();
    void SetupStartMissionText(const std::string& text);

    int SelectedLevelNumber() const { return _selectedLevelNumber; }
    bool SelectionLocked() const { return _locked; }
    bool InputBlocked() const { return _inputBlocked; }
    // The highest mission the player may page to and select.
    int SelectionBound() const;

    void Awake() override;
    void Show() override;
    void OnShowCompleted() override;
    void Hide() override;

    static void Reflect(engine::TypeBuilder<LevelSelectionUI>& t);

private:
    void SetupMissionHolder();
    void AnimateMissionHolderTemp(bool fromLeft);
    void RefreshButtons();
    int LevelCount() const;
    int Completed() const;

    int _selectedLevelNumber = 1;
    bool _locked = false;
    bool _inputBlocked = false;
    engine::Ref<ButtonShineEffect> _missionStartButtonShineEffect;
    engine::Sequence _paging;
};

}  // namespace Dorvane
