/*
 * Offers the contract for a new world and makes sure the world's content is there before the
 * player goes on. Start asks HasContract, which also loads the world that the rest of the panel
 * works on, and Show fills the texts and begins the download early. A tap then goes on at once,
 * waits for the running download, or warns and later retries. Success ends in
 * ShowLevelSelectionUI, which records the acceptance. WarningPopupUI is a separate pop-up leading
 * to the weapon panel or into play.
 */
#include "game/ui/menu/StartContractUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/player/WeaponModelDownload.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/ui/AlertWindow.h"
#include "game/ui/menu/BottomBarUI.h"
#include "game/ui/menu/LevelSelectionUI.h"

namespace Dorvane::UI {

void StartContractUI::Reflect(engine::TypeBuilder<StartContractUI>& t) {
    t.Field("m_ContractNoText", &StartContractUI::m_ContractNoText);
    t.Field("m_ContractNameText", &StartContractUI::m_ContractNameText);
    t.Field("m_ContractBriefText", &StartContractUI::m_ContractBriefText);
    t.Field("m_ContractIcon", &StartContractUI::m_ContractIcon);
    t.Field("m_StartContractButton", &StartContractUI::m_StartContractButton);
    t.Field("m_LoadingUI", &StartContractUI::m_LoadingUI);
    t.Field("m_EnemeyLevelCountText", &StartContractUI::m_EnemeyLevelCountText);
    t.Field("m_LevelSelectionUI", &StartContractUI::m_LevelSelectionUI);
}

void StartContractUI::Start() {
    if (m_StartContractButton) m_StartContractButton->OnClick.AddListener(Life(), [this] { OnStartContractButtonClicked(); });
    if (HasContract()) Show();
}

// More than a test: it fills _currentWorldMapIndex and _worldMap, which Show and the button
// handler read, so it has to run before them.
bool StartContractUI::HasContract() {
    const LevelManager* levels = LevelManager::Instance;
    if (!levels) return false;
    // The number of completed missions is also the 0-based index of the next one, and is used that
    // way below.
    const int n = levels->TotalLevelCompleted();
    _currentWorldMapIndex = levels->GetWorldMapIndex(n);
    const Controllers::WorldMap* world = levels->GetWorldMapForLevelIndex(n);
    if (!world) return false;
    _worldMap = *world;
    _contractAcceptedForWorldIndex = engine::PlayerPrefs::GetInt(CONTRACT_ACCEPTED_FOR_WORLD, 0);
    // Due only when the next mission is the first of its world. With a world of index 1 starting
    // at 10, it is due at 10 completed missions and no longer at 11, or once 1 has been stored as
    // accepted. The world that starts at 0 has no contract.
    return n == _worldMap.WorldStartsAt && _worldMap.WorldStartsAt != 0 && _contractAcceptedForWorldIndex != _currentWorldMapIndex;
}

void StartContractUI::Show() {
    UIPanel::Show();
    const int number = _currentWorldMapIndex + 1;
    if (m_ContractBriefText) m_ContractBriefText->SetText(_worldMap.WorldBrief);
    if (m_ContractIcon) m_ContractIcon->SetSprite(_worldMap.MapIcon);
    if (m_ContractNameText) m_ContractNameText->SetText(_worldMap.WorldName);
    if (m_ContractNoText) m_ContractNoText->SetText("Contract " + std::to_string(number));
    if (m_EnemeyLevelCountText) m_EnemeyLevelCountText->SetText(std::to_string(number));
    ShowLoading(false);
    if (_worldMap.JobKey.empty()) return;
    _jobKey = _worldMap.JobKey;
    // Starting here gives the download a lead, so it may be done by the time the button is tapped.
    // A job that is already running or finished is left alone.
    if (IDownloadJob* job = DownloadJobs::ForLabel(_jobKey))
        if (job->Status() == DownloadJobStatus::None || job->Status() == DownloadJobStatus::Failed) job->StartDownload();
}

void StartContractUI::OnHideCompleted() {
    UIPanel::OnHideCompleted();
    OnHide.Raise();
}

void StartContractUI::OnStartContractButtonClicked() {
    AudioManager::ButtonClick();
    // Ignores taps while a completion handler is pending, so one download can't lead to two
    // handovers.
    if (_waiting) return;
    _jobKey = _worldMap.JobKey;
    IDownloadJob* job = DownloadJobs::ForLabel(_jobKey);
    // No key, or content that ships with the game: nothing to wait for.
    if (!job) {
        LoadCurrentContract();
        return;
    }
    switch (job->Status()) {
        case DownloadJobStatus::Downloaded: LoadCurrentContract(); break;
        case DownloadJobStatus::Downloading:
            ShowLoading(true);
            WaitForDownload();
            break;
        case DownloadJobStatus::None:
        case DownloadJobStatus::Failed:
            // The first tap on a missing or failed download only shows the message; the next such
            // tap starts the download again.
            if (!_showedAlertWindow) {
                _showedAlertWindow = true;
                AlertWindow::ShowMsg(kInternetMessage, kInternetTitle);
                break;
            }
            ShowLoading(true);
            // Subscribed before the download starts, so a completion raised during StartDownload
            // isn't missed.
            WaitForDownload();
            job->StartDownload();
            break;
    }
}

void StartContractUI::WaitForDownload() {
    IDownloadJob* job = DownloadJobs::ForLabel(_jobKey);
    if (!job) return;
    _waiting = true;
    // One handler per wait: a retry replaces the last one.
    _completion = job->CompletionEvent().Subscribe([this](bool success) { OnDownloadCompleted(success); });
}

void StartContractUI::OnDownloadCompleted(bool success) {
    // Cleared for both outcomes, since after a failure the button must accept taps again.
    _waiting = false;
    _completion.Reset();
    if (success) LoadCurrentContract();
    else DownloadFailed();
}

// The button and the loading display replace each other, so exactly one of them is meant to be
// visible.
void StartContractUI::ShowLoading(bool loading) {
    if (m_StartContractButton) m_StartContractButton->GetObject().SetActive(!loading);
    if (m_LoadingUI) m_LoadingUI->SetActive(loading);
}

void StartContractUI::LoadCurrentContract() {
    // Reports the same 1-based number as the panel's title: world index 1 is contract "2".
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TrackContract(std::to_string(_currentWorldMapIndex + 1), true);
    ShowLevelSelectionUI();
}

void StartContractUI::DownloadFailed() {
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->TrackContract(std::to_string(_currentWorldMapIndex + 1), false);
    // The progress stays where it is and the contract stays due: the button offers the download again.
    ShowLoading(false);
    AlertWindow::ShowMsg(kInternetMessage, kInternetTitle);
}

void StartContractUI::ShowLevelSelectionUI() {
    Hide();
    // Written only on this path, once the content is available, so a failed download leaves the
    // stored value alone. From here on HasContract returns false for this world.
    engine::PlayerPrefs::SetInt(CONTRACT_ACCEPTED_FOR_WORLD, _currentWorldMapIndex);
    if (LevelSelectionUI* levelSelection = m_LevelSelectionUI.Get()) {
        // Initialize comes before Show so that the level selection is set up for the new world
        // when it appears.
        levelSelection->Initialize();
        levelSelection->Show();
    }
}

// Walks the whole world list, the current and earlier worlds included. Worlds without a job and
// jobs that are running or finished are skipped, so a repeated call only starts what is missing or
// has failed.
void StartContractUI::TryToDownloadAllLaterWorlds() {
    const LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    for (const Controllers::WorldMap& world : levels->WorldMaps()) {
        IDownloadJob* job = DownloadJobs::ForLabel(world.JobKey);
        if (job && job->Status() != DownloadJobStatus::Downloading && job->Status() != DownloadJobStatus::Downloaded) job->StartDownload();
    }
}

void WarningPopupUI::Reflect(engine::TypeBuilder<WarningPopupUI>& t) {
    t.Field("m_BottomBarUI", &WarningPopupUI::m_BottomBarUI);
    t.Field("m_BottomBarItemArmory", &WarningPopupUI::m_BottomBarItemArmory);
    t.Field("m_UpgradeButton", &WarningPopupUI::m_UpgradeButton);
    t.Field("m_PlayButton", &WarningPopupUI::m_PlayButton);
    t.Field("m_LevelSelectionUI", &WarningPopupUI::m_LevelSelectionUI);
}

void WarningPopupUI::Start() {
    if (m_UpgradeButton) m_UpgradeButton->OnClick.AddListener(Life(), [this] { ShowWeaponPanel(); });
    if (m_PlayButton) m_PlayButton->OnClick.AddListener(Life(), [this] { PLay(); });
}

void WarningPopupUI::ShowWeaponPanel() {
    // The pop-up closes even when no bottom bar is set, in which case no panel is switched.
    Hide();
    if (m_BottomBarUI) m_BottomBarUI->SwitchTo(m_BottomBarItemArmory.Get());
}

// Hands over to the level selection's Play without hiding the pop-up itself.
void WarningPopupUI::PLay() {
    if (m_LevelSelectionUI) m_LevelSelectionUI->Play();
}

}  // namespace Dorvane::UI
