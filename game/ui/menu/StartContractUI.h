#pragma once
// The contract screen: when the player has just completed the last mission before a new world, the
// menu opens it over everything with the world's number, name, brief, picture and enemy level. The
// world's content downloads in the background; the start button accepts once it is there, waits for it
// with a loader while it runs, and asks the player once to go online when it has failed or not begun.
//
// A failed download leaves the saved progress alone: the contract stays due and the button offers the
// download again. An accepted contract stores its own world, so a replay of an earlier mission never
// brings it back.
//
// WarningPopupUI is the small pop-up with a way to the armory tab and a way to play the selected mission.
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIPanel.h"
#include "game/flow/WorldMap.h"

#include <string>

namespace Dorvane {
class BottomBarItem;
class BottomBarUI;
class LevelSelectionUI;
}  // namespace Dorvane

namespace Dorvane::UI {

class StartContractUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(StartContractUI, KorvaKit::UI::UIPanel)

public:
    static constexpr const char* CONTRACT_ACCEPTED_FOR_WORLD = "contract_accepted";
    static constexpr const char* kInternetMessage = "Please turn on your internet to download additional contents.";
    static constexpr const char* kInternetTitle = "Internet Required";

    engine::Ref<engine::Text> m_ContractNoText;
    engine::Ref<engine::Text> m_ContractNameText;
    engine::Ref<engine::Text> m_ContractBriefText;
    engine::Ref<engine::Image> m_ContractIcon;
    engine::Ref<engine::Button> m_StartContractButton;
    engine::Ref<engine::SceneObject> m_LoadingUI;
    engine::Ref<engine::Text> m_EnemeyLevelCountText;
    engine::Ref<LevelSelectionUI> m_LevelSelectionUI;

    engine::Event<StartContractUI> OnHide;

    bool HasContract();
    void OnStartContractButtonClicked();
    void TryToDownloadAllLaterWorlds();
    int CurrentWorldMapIndex() const { return _currentWorldMapIndex; }
    bool Waiting() const { return _waiting; }

    void Start() override;
    void Show() override;
    void OnHideCompleted() override;

    static void Reflect(engine::TypeBuilder<StartContractUI>& t);

private:
    void OnDownloadCompleted(bool success);
    void LoadCurrentContract();
    void DownloadFailed();
    void ShowLoading(bool loading);
    void ShowLevelSelectionUI();
    void WaitForDownload();

    std::string _jobKey;
    Controllers::WorldMap _worldMap;
    int _contractAcceptedForWorldIndex = 0;
    bool _showedAlertWindow = false;
    int _currentWorldMapIndex = 0;
    bool _waiting = false;
    engine::Subscription _completion;
};

class WarningPopupUI : public KorvaKit::UI::UIPanel {
    DORVANE_OBJECT(WarningPopupUI, KorvaKit::UI::UIPanel)

public:
    engine::Ref<BottomBarUI> m_BottomBarUI;
    engine::Ref<BottomBarItem> m_BottomBarItemArmory;
    engine::Ref<engine::Button> m_UpgradeButton;
    engine::Ref<engine::Button> m_PlayButton;
    engine::Ref<LevelSelectionUI> m_LevelSelectionUI;

    void ShowWeaponPanel();
    void PLay();

    void Start() override;

    static void Reflect(engine::TypeBuilder<WarningPopupUI>& t);
};

}  // namespace Dorvane::UI
