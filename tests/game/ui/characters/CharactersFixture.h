#pragma once
// The real main menu with its characters screen: the boot scene on a manual clock up to the settled menu,
// then helpers that open the Characters tab, move the carousel and press the screen's buttons as a tap
// would, plus a download job whose status and completion a test sets.
#include "tests/game/ui/menu/MenuSceneSupport.h"

#include "engine/device/RecordingAnalytics.h"
#include "engine/input/InputSystem.h"
#include "game/progression/Currency.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/services/DownloadJobs.h"
#include "game/ui/characters/PanelSlider.h"
#include "game/ui/characters/PlayerCharacterPreview.h"
#include "game/ui/characters/PlayerCharactersUI.h"
#include "game/ui/characters/PlayerUpgradeUI.h"
#include "game/ui/characters/SkinTab.h"
#include "game/ui/menu/BottomBarUI.h"

#include <string>
#include <vector>

namespace characters_test {

class FakeJob final : public Dorvane::IDownloadJob {
public:
    Dorvane::DownloadJobStatus Status() const override { return status; }
    void StartDownload() override {
        ++starts;
        if (status != Dorvane::DownloadJobStatus::Downloading) status = Dorvane::DownloadJobStatus::Downloading;
    }
    engine::EventSink<bool>& CompletionEvent() override { return done; }
    void Finish(bool success) {
        status = success ? Dorvane::DownloadJobStatus::Downloaded : Dorvane::DownloadJobStatus::Failed;
        done.Raise(success);
    }
    Dorvane::DownloadJobStatus status = Dorvane::DownloadJobStatus::None;
    int starts = 0;
    engine::Event<FakeJob, bool> done;
};

class CharactersScene : public menu_test::MenuScene {
protected:
    ~CharactersScene() override { Dorvane::DownloadJobs::Lookup = nullptr; }

    // Three missions done and the tutorials behind the player, so the tab bar is open.
    bool BootMenu(std::map<std::string, int> saved = {}) {
        saved.emplace("TotalLevelCompletedKey", 3);
        saved.emplace("Tutorialcompleted", 1);
        saved.emplace("TutorialWeaponPurchased", 1);
        return Boot(saved);
    }
    Dorvane::UI::PlayerCharactersUI& Screen() { return Find<Dorvane::UI::PlayerCharactersUI>(); }
    Dorvane::UI::PanelSlider& Slider() { return *Screen().m_PanelSlider; }
    Dorvane::Characters::PlayerManager& Manager() { return *Dorvane::Characters::PlayerManager::Instance; }
    Dorvane::Characters::PlayerData& Character(const std::string& name) { return *h->Assets().Get<Dorvane::Characters::PlayerData>(name); }
    Dorvane::Characters::PlayerSkin& Skin(const std::string& name) { return *h->Assets().Get<Dorvane::Characters::PlayerSkin>(name); }
    Dorvane::Currencies::Currency& Cash() { return *Dorvane::Currencies::CurrencyManager::Instance->CashCurrency(); }
    engine::device::RecordingPublisherAnalytics& Publisher() { return *h->Services().publisherAnalytics; }
    Dorvane::BottomBarItem* CharactersTab() {
        for (auto& item : Find<Dorvane::BottomBarUI>().m_BottomBarItems)
            for (auto& panel : item->m_Panel)
                if (panel.Get() == &Screen()) return item.Get();
        return nullptr;
    }
    // The Characters tab of the bar, settled.
    void OpenCharacters() {
        Find<Dorvane::BottomBarUI>().SwitchTo(CharactersTab());
        h->StepSeconds(0.5);
    }
    Dorvane::Characters::PlayerData* OnShow() {
        Dorvane::UI::PlayerCharacterPanel* panel = Screen().CurrentlyShowingPanel();
        return panel ? panel->PlayerData.Get() : nullptr;
    }
    Dorvane::UI::PlayerCharacterPreview& PreviewOf(const std::string& character) {
        for (auto& panel : Screen().m_CharacterPanels)
            if (panel->PlayerData.Get() == &Character(character)) return *panel->Preview;
        ADD_FAILURE() << "no panel for " << character;
        return *Screen().m_CharacterPanels.front()->Preview;
    }
    Dorvane::UI::PlayerCharacterPreview& PreviewOnShow() { return *Screen().CurrentlyShowingPanel()->Preview; }
    Dorvane::UI::PlayerUpgradeUI& Upgrade() { return *Screen().m_PlayerCharacterUIButtons->m_PlayerUpgradeUI; }
    Dorvane::UI::SkinTab& SkinTab() { return Find<Dorvane::UI::SkinTab>(); }
    Dorvane::UI::SkinTabButton& SkinTabButton() { return *Screen().m_SkinTabButton; }
    // The character on show is the given one after as many Next taps as it takes.
    void ShowCharacter(const std::string& name) {
        for (int i = 0; i < 4 && OnShow() != &Character(name); ++i) {
            Screen().m_Next->Press();
            h->StepSeconds(0.3);
        }
        ASSERT_EQ(OnShow(), &Character(name));
    }
    // Children of a preview's model holder that are not on their way out.
    static int Models(const Dorvane::UI::PlayerCharacterPreview& preview) {
        int n = 0;
        for (engine::SceneObject* child : preview.m_MeshHolder->Children().Snapshot())
            if (!child->DestroyRequested()) ++n;
        return n;
    }
    void ServeSkins(FakeJob& job, const std::string& label = "skins_hd") {
        Dorvane::DownloadJobs::Lookup = [&job, label](const std::string& l) -> Dorvane::IDownloadJob* { return l == label ? &job : nullptr; };
    }
    static bool Shown(const engine::Component* c) { return c && c->GetObject().ActiveInHierarchy(); }
    static bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
    std::vector<std::string> Menus(const char* event) {
        std::vector<std::string> out;
        for (const auto& record : Publisher().Records(event)) out.push_back(record.fields["menu"].get<std::string>());
        return out;
    }
};

}  // namespace characters_test
