/*
 * Runs the characters screen: it pairs panels with characters, moves the carousel and redraws what
 * surrounds the panel on show. Show pairs the panels, sets up the slider with the paired count,
 * starts each panel's preview and slides to the character to present. Every path then ends in
 * RefreshUI, which takes the slider's index as the truth about which panel is current, so the
 * slider has to move before it runs. Stats, buttons and card progress all follow from that panel's
 * character.
 */
#include "game/ui/characters/PlayerCharactersUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/AutoShowReward.h"
#include "game/ui/characters/CardsProgressBar.h"
#include "game/ui/characters/PanelSlider.h"
#include "game/ui/characters/PlayerCharacterPreview.h"
#include "game/ui/characters/PlayerUpgradeUI.h"
#include "game/ui/characters/SkinTab.h"
#include "game/ui/hud/UICameraOverlay.h"

#include <algorithm>

namespace Dorvane::UI {

namespace {

// Can be null, so callers test it before use.
Characters::PlayerManager* Manager() { return Characters::PlayerManager::Instance; }

// Switches the component's whole object, not just the component; null is ignored.
void SetShown(engine::Component* component, bool shown) {
    if (component) component->GetObject().SetActive(shown);
}

}  // namespace

// ---- panel ----

void PlayerCharacterPanel::Reflect(engine::TypeBuilder<PlayerCharacterPanel>& t) {
    t.Field("Preview", &PlayerCharacterPanel::Preview).Field("PlayerData", &PlayerCharacterPanel::PlayerData);
}

// Only ties the character to the panel and activates it. The model is not requested until Show.
void PlayerCharacterPanel::Initialize(Characters::PlayerData* playerData) {
    PlayerData = playerData;
    GetObject().SetActive(true);
}

// A panel that was never paired has no character and is left as it is. For the others each call
// runs a full Preview, so the model is created afresh every time the screen opens.
void PlayerCharacterPanel::Show() {
    if (!PlayerData) return;
    GetObject().SetActive(true);
    if (Preview) Preview->Preview(PlayerData.Get());
}

void PlayerCharacterPanel::Hide() { GetObject().SetActive(false); }

// ---- buttons ----

void PlayerCharacterUIButtons::Reflect(engine::TypeBuilder<PlayerCharacterUIButtons>& t) {
    t.Field("m_SelectButtons", &PlayerCharacterUIButtons::m_SelectButtons)
        .Field("m_LockedText", &PlayerCharacterUIButtons::m_LockedText)
        .Field("m_PlayerCharactersUI", &PlayerCharacterUIButtons::m_PlayerCharactersUI)
        .Field("m_SkinTabButton", &PlayerCharacterUIButtons::m_SkinTabButton)
        .Field("m_PlayerUpgradeUI", &PlayerCharacterUIButtons::m_PlayerUpgradeUI);
}

// Hides all four controls first, so each case only turns on what it needs. Locked: the locked text
// alone. Unlocked and equipped: the skins tab and the upgrade block. Unlocked but not equipped:
// the skins tab and Select.
void PlayerCharacterUIButtons::ShowProperVisual(Characters::PlayerData* playerData) {
    _playerData = playerData;
    SetShown(m_SelectButtons.Get(), false);
    SetShown(m_LockedText.Get(), false);
    SetShown(m_PlayerUpgradeUI.Get(), false);
    SetShown(m_SkinTabButton.Get(), false);
    if (!playerData) return;
    if (!playerData->Unlocked()) {
        SetShown(m_LockedText.Get(), true);
        return;
    }
    SetShown(m_SkinTabButton.Get(), true);
    // The comparison uses the manager's equipped character, not the screen's own copy, so a new
    // choice must reach the manager before the buttons are refreshed.
    Characters::PlayerData* equipped = Manager() ? Manager()->CurrenlyEquippedCharacter() : nullptr;
    if (playerData == equipped) {
        SetShown(m_PlayerUpgradeUI.Get(), true);
        if (m_PlayerUpgradeUI) m_PlayerUpgradeUI->Initialize(playerData);
    } else {
        SetShown(m_SelectButtons.Get(), true);
    }
}

// ---- screen ----

void PlayerCharactersUI::Reflect(engine::TypeBuilder<PlayerCharactersUI>& t) {
    t.Field("m_PanelSlider", &PlayerCharactersUI::m_PanelSlider)
        .Field("m_SkinTabButton", &PlayerCharactersUI::m_SkinTabButton)
        .Field("m_PlayerStatsUI", &PlayerCharactersUI::m_PlayerStatsUI)
        .Field("m_PlayerCharacterUIButtons", &PlayerCharactersUI::m_PlayerCharacterUIButtons)
        .Field("m_CardsProgressBar", &PlayerCharactersUI::m_CardsProgressBar)
        .Field("m_CharacterPanels", &PlayerCharactersUI::m_CharacterPanels)
        .Field("m_SelectButtons", &PlayerCharactersUI::m_SelectButtons)
        .Field("m_Previous", &PlayerCharactersUI::m_Previous)
        .Field("m_Next", &PlayerCharactersUI::m_Next);
}

// Show may already have run by now. PairPanels then returns at once, and the equipped character is
// simply read again.
void PlayerCharactersUI::Start() {
    if (m_Canvas && UICameraOverlay::Instance()) UICameraOverlay::AddUICameraToCanvas(*m_Canvas);
    if (Manager()) _currentlyEquippedCharacter = Manager()->CurrenlyEquippedCharacter();
    PairPanels();
    if (m_Previous) m_Previous->OnClick.AddListener(Life(), [this] { Previous(); });
    if (m_Next) m_Next->OnClick.AddListener(Life(), [this] { Next(); });
    if (m_SelectButtons) m_SelectButtons->OnClick.AddListener(Life(), [this] { OnSelectButtonClicked(); });
}

// Both Start and Show call this, and the flag lets only the first call do the work. Pairing is by
// position and stops at the shorter list: 4 panels and 6 characters give 4 pairs and a warning.
void PlayerCharactersUI::PairPanels() {
    if (_paired) return;
    _paired = true;
    // Without a manager the list is empty and nothing is paired. Binding the temporary to a const
    // reference keeps it alive until the function ends.
    const auto& characters = Manager() ? Manager()->CharacterDatas : std::vector<engine::Ref<Characters::PlayerData>>{};
    const std::size_t count = std::min(m_CharacterPanels.size(), characters.size());
    if (m_CharacterPanels.size() != characters.size())
        engine::log::Warning("{}: PlayerCharactersUI has {} panels for {} characters; the carousel shows {}", GetObject().Path(),
                             m_CharacterPanels.size(), characters.size(), count);
    _pairedPanels = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (m_CharacterPanels[i]) {
            m_CharacterPanels[i]->Initialize(characters[i].Get());
            ++_pairedPanels;
        }
}

void PlayerCharactersUI::Show() {
    UIPanel::Show();
    // A show before the screen's first frame still finds its panels paired.
    if (!_currentlyEquippedCharacter && Manager()) _currentlyEquippedCharacter = Manager()->CurrenlyEquippedCharacter();
    PairPanels();
    // Must follow PairPanels, since the paired count becomes the carousel's length. It is done
    // once, so later shows keep the existing layout.
    if (!_sliderInitialized && m_PanelSlider) {
        m_PanelSlider->Initialize(_pairedPanels);
        _sliderInitialized = true;
    }
    for (const auto& panel : m_CharacterPanels)
        if (panel) panel->Show();
    ShowProperPanel();
}

// A character from the reward flow takes precedence over the equipped one. The slide is immediate,
// so the screen opens on the target without animating. If no panel holds the target the slider is
// not moved here, and RefreshUI settles on a panel.
void PlayerCharactersUI::ShowProperPanel() {
    Characters::PlayerData* target = Reward::AutoShowReward::PlayerData();
    if (!target) target = _currentlyEquippedCharacter.Get();
    for (const auto& panel : m_CharacterPanels)
        if (panel && target && panel->PlayerData.Get() == target) {
            if (m_PanelSlider) m_PanelSlider->SlideTo(panel->GetObject().GetComponent<engine::RectTransform>(), true);
            break;
        }
    RefreshUI();
}

void PlayerCharactersUI::Hide() {
    UIPanel::Hide();
    for (const auto& panel : m_CharacterPanels)
        if (panel) panel->Hide();
}

// Redraws everything that depends on the current panel. An index outside the paired panels, such
// as -1 before the first slide, is replaced by 0 and the slider is moved to match. Without a
// slider the first panel is used.
void PlayerCharactersUI::RefreshUI() {
    int index = m_PanelSlider ? m_PanelSlider->CurrentPanelIndex() : 0;
    // Before any slide (no panel held the character to show) the carousel stands on its first panel.
    if (index < 0 || index >= _pairedPanels || static_cast<std::size_t>(index) >= m_CharacterPanels.size()) {
        index = 0;
        if (m_PanelSlider && _pairedPanels > 0 && m_CharacterPanels[0])
            m_PanelSlider->SlideTo(m_CharacterPanels[0]->GetObject().GetComponent<engine::RectTransform>(), true);
    }
    // With no paired panels this becomes an empty reference. The character blocks below are then
    // skipped, but OnRefresh is still raised.
    _currentlyShowingPanel = _pairedPanels > 0 ? m_CharacterPanels[static_cast<std::size_t>(index)] : engine::Ref<PlayerCharacterPanel>();
    if (m_SkinTabButton) m_SkinTabButton->HideTab();
    Characters::PlayerData* character = _currentlyShowingPanel ? _currentlyShowingPanel->PlayerData.Get() : nullptr;
    if (character) {
        if (m_PlayerStatsUI) m_PlayerStatsUI->SetStats(character);
        if (m_PlayerCharacterUIButtons) m_PlayerCharacterUIButtons->ShowProperVisual(character);
        // Card progress concerns unlocking, so the bar appears only for a locked character.
        if (CardsProgressBar* bar = m_CardsProgressBar.Get()) {
            if (character->Unlocked()) bar->Hide();
            else bar->ShowProgress(character->CurrentNoOfCards(), character->TotalCardsNeededToUnlock, character->CardIcon());
        }
    }
    // Comes last so that listeners asking for CurrentlyShowingPanel get the new panel.
    OnRefresh.Raise();
}

// Acts on the panel recorded by the last refresh, so it has to be called before RefreshUI replaces
// that panel.
void PlayerCharactersUI::ResetCurrentPanelPreviewRotation() {
    if (PlayerCharacterPanel* panel = _currentlyShowingPanel.Get())
        if (panel->Preview) panel->Preview->ResetRotation();
}

// The order matters: the panel being left is turned back while it is still the recorded one, then
// the slider moves, then the refresh reads its new index. Clearing the reward lets the next Show
// return to the equipped character.
void PlayerCharactersUI::Next() {
    ResetCurrentPanelPreviewRotation();
    if (m_PanelSlider) m_PanelSlider->Next();
    RefreshUI();
    Reward::AutoShowReward::SetReward(nullptr);
}

void PlayerCharactersUI::Previous() {
    ResetCurrentPanelPreviewRotation();
    if (m_PanelSlider) m_PanelSlider->Previous();
    RefreshUI();
    Reward::AutoShowReward::SetReward(nullptr);
}

// An empty panel or a locked character is ignored. Otherwise both the screen's copy and the
// manager are updated before the refresh: the copy decides where the next Show opens, and the
// manager decides that the upgrade block now replaces Select.
void PlayerCharactersUI::OnSelectButtonClicked() {
    PlayerCharacterPanel* panel = _currentlyShowingPanel.Get();
    Characters::PlayerData* character = panel ? panel->PlayerData.Get() : nullptr;
    if (!character || !character->Unlocked()) return;
    _currentlyEquippedCharacter = character;
    if (Manager()) Manager()->EquipCharacter(character);
    RefreshUI();
    if (panel->Preview) panel->Preview->ShowUpdateEffect();
    Reward::AutoShowReward::SetReward(nullptr);
}

}  // namespace Dorvane::UI
