/*
 * Offers a bonus mission together with the weapon lent for it. Start opens the panel only when the
 * current level is a bonus level, and then wires the buttons and shows the level's picture, brief
 * and weapon. Play starts the mission, behind a rewarded advertisement when its button is set up
 * for one. Both buttons share a lock that only a failed advertisement releases.
 */
#include "game/ui/offers/BonusLevelUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformTweens.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MissionLoadout.h"
#include "game/player/WeaponPreview.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/menu/LevelSelectionUI.h"

#include <algorithm>

namespace Dorvane::UI {

using Ads::AdIds;

void BonusLevelUI::Reflect(engine::TypeBuilder<BonusLevelUI>& t) {
    t.Field("m_PlayButton", &BonusLevelUI::m_PlayButton)
        .Field("m_LevelTitle", &BonusLevelUI::m_LevelTitle)
        .Field("m_LevelImage", &BonusLevelUI::m_LevelImage)
        .Field("m_WeaponPreview", &BonusLevelUI::m_WeaponPreview)
        .Field("m_SkipButton", &BonusLevelUI::m_SkipButton)
        .Field("m_SkipButtonDelay", &BonusLevelUI::m_SkipButtonDelay)
        .Field("m_LevelSelection", &BonusLevelUI::m_LevelSelection);
}

void BonusLevelUI::Start() {
    const LevelManager* levels = LevelManager::Instance;
    _currentLevelData = levels ? levels->GetCurrentLevelData() : nullptr;
    if (!_currentLevelData || !_currentLevelData->IsBonusLevel) return;
    _bonusWeaponData = _currentLevelData->BonusWeaponData;
    InitUI();
}

void BonusLevelUI::InitUI() {
    if (m_PlayButton) {
        // Cleared first, so running InitUI again doesn't make one tap fire the handler twice.
        m_PlayButton->OnClick.RemoveAllListeners();
        m_PlayButton->OnClick.AddListener(Life(), [this] { OnPlayClick(); });
    }
    if (m_SkipButton) {
        m_SkipButton->OnClick.RemoveAllListeners();
        m_SkipButton->OnClick.AddListener(Life(), [this] { OnSkipButtonClick(); });
    }
    Show();
}

void BonusLevelUI::Show() {
    // Shrunk before the panel appears, so the button isn't seen until its delayed reveal.
    if (m_SkipButton) m_SkipButton->GetTransform().SetLocalScale(engine::Vec3(0.0f));
    UIPanel::Show();
    if (_currentLevelData) {
        if (m_LevelImage) m_LevelImage->SetSprite(_currentLevelData->Thumbnail);
        if (m_LevelTitle) m_LevelTitle->SetText(_currentLevelData->Brief);
    }
    if (m_WeaponPreview) m_WeaponPreview->Preview(_bonusWeaponData.Get());
    if (m_SkipButton) {
        engine::Sequence reveal = engine::Tweens::Sequence();
        reveal.AppendInterval(m_SkipButtonDelay).Append(engine::DOScale(m_SkipButton->GetTransform(), 1.0f, 0.3f));
        // The reveal runs on unscaled time, so a stopped or slowed game clock doesn't hold it
        // back.
        reveal.SetUpdate(true).SetLink(Life());
    }
    if (m_PlayButton) m_PlayButton->ButtonShown(AdIds::rv_bonus_mission);
}

void BonusLevelUI::Hide() { UIPanel::Hide(); }

void BonusLevelUI::OnPlayClick() {
    if (_inputBlock) return;
    _inputBlock = true;
    AudioManager::ButtonClick();
    if (m_PlayButton && m_PlayButton->IsAdButton() && Ads::AdManager::Instance) {
        Ads::AdManager::Instance->ShowRewardAd(
            AdIds::rv_bonus_mission,
            [life = Life(), this] {
                if (life.Alive()) PlayLevel();
            },
            [life = Life(), this] {
                if (life.Alive()) _inputBlock = false;
            });
        return;
    }
    PlayLevel();
}

void BonusLevelUI::PlayLevel() {
    Hide();
    LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    // The next mission is one past the completed total, held within the existing levels: 12
    // completed of 40 gives 13, and 40 of 40 stays at 40. The inner max keeps the upper bound at 1
    // or more, because clamp needs its bounds in order even when there are no levels.
    const int levelNumber = std::clamp(levels->TotalLevelCompleted() + 1, 1, std::max(1, levels->LevelCount()));
    // The bonus weapon is carried for this mission only; the class's equipped weapon stays the player's.
    const LevelData* level = levels->GetCurrentLevelData();
    // Set before PlayLevel so the loadout is in place when the mission starts; a missing level
    // passes no weapon.
    MissionLoadout::Set(levelNumber, level ? level->BonusWeaponData.Get() : nullptr);
    levels->PlayLevel(levelNumber);
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TrackReward("BonusLevel");
}

void BonusLevelUI::OnSkipButtonClick() {
    if (_inputBlock) return;
    _inputBlock = true;
    AudioManager::ButtonClick();
    // Only the key's presence counts, not its stored value. Without it this button also starts the
    // mission, with no advertisement.
    if (!engine::PlayerPrefs::HasKey(LevelManager::kSpecialMissionCheatKey)) {
        PlayLevel();
        return;
    }
    Hide();
    if (LevelManager* levels = LevelManager::Instance) levels->SkipCurrentLevel();
    if (!m_LevelSelection) return;
    // The level is skipped first, so the selection is initialised after that change. A panel of
    // another type is simply shown.
    if (auto* selection = dynamic_cast<LevelSelectionUI*>(m_LevelSelection.Get())) selection->Initialize();
    m_LevelSelection->Show();
}

}  // namespace Dorvane::UI
