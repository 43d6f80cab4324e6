/*
 * Shows the skins of the character on the carousel's current panel in a fixed set of cells and
 * equips the one tapped. Opening the tab refills the cells if the character has changed, then
 * scrolls to the equipped skin. A tap goes through OnSelectSkin to SetCurrentlySelectedItem, which
 * equips the skin, and then refreshes the panel's preview. _selected is the cell of the equipped
 * skin, kept apart from the highlight set by SetSelected. SkinTabButton opens and closes the tab,
 * hides itself meanwhile and reports both to analytics.
 */
#include "game/ui/characters/SkinTab.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerSkin.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AudioManager.h"
#include "game/services/DownloadJobs.h"
#include "game/ui/characters/PlayerCharacterPreview.h"
#include "game/ui/characters/PlayerCharactersUI.h"

namespace Dorvane::UI {

// ---- cell ----

void SkinSelectionItem::Reflect(engine::TypeBuilder<SkinSelectionItem>& t) {
    t.Field("PlayerData", &SkinSelectionItem::PlayerData)
        .Field("PlayerSkin", &SkinSelectionItem::PlayerSkin)
        .Field("m_IconImage", &SkinSelectionItem::m_IconImage)
        .Field("m_EquippedTick", &SkinSelectionItem::m_EquippedTick);
}

// Both references are stored before the event is raised, so its listeners can read the new skin.
// The skin may be null when the character's slot is empty.
void SkinSelectionItem::Initialize(Characters::PlayerData* playerData, Characters::PlayerSkin* playerSkin) {
    PlayerData = playerData;
    PlayerSkin = playerSkin;
    OnInitialize.Raise();
}

void SkinSelectionItem::SetIcon(const std::string& sprite) {
    if (m_IconImage) m_IconImage->SetSprite(sprite);
}

void SkinSelectionItem::SetEquipped(bool value) {
    SelectionItem::SetEquipped(value);
    if (m_EquippedTick) m_EquippedTick->GetObject().SetActive(value);
}

// ---- tab ----

void SkinTab::Reflect(engine::TypeBuilder<SkinTab>& t) {
    t.Field("m_GridScroller", &SkinTab::m_GridScroller)
        .Field("m_SkinEquipSFX", &SkinTab::m_SkinEquipSFX)
        .Field("m_SkinJobKey", &SkinTab::m_SkinJobKey)
        .Field("m_TabPanel", &SkinTab::m_TabPanel)
        .Field("m_PlayerCharactersUI", &SkinTab::m_PlayerCharactersUI)
        .Field("m_SkinSelectionItems", &SkinTab::m_SkinSelectionItems)
        .Field("m_SkinTabButton", &SkinTab::m_SkinTabButton)
        .Field("m_Close", &SkinTab::m_Close);
}

void SkinTab::Awake() {
    if (m_Close)
        m_Close->OnClick.AddListener(Life(), [this] {
            // Closing goes through the tab button when there is one, since HideTab also brings the
            // button back and reports the menu as closed.
            if (m_SkinTabButton) m_SkinTabButton->HideTab();
            else Hide();
        });
    Hide();
    for (const auto& cell : m_SkinSelectionItems) {
        if (!cell || !cell->Button) continue;
        engine::Ref<SkinSelectionItem> item = cell;
        // The handler captures its own copy of the reference, because the loop variable refers
        // into m_SkinSelectionItems, which GetSkinSelectionItems clears and refills.
        cell->Button->OnClick.AddListener(Life(), [this, item] {
            if (!m_SkinEquipSFX.empty()) AudioManager::Play(m_SkinEquipSFX, 1.0f);
            OnSelectSkin(item.Get());
        });
    }
}

void SkinTab::OnEnable() { _selected = nullptr; }

// Initialize comes first, as filling the cells sets the _selected cell that the scroll looks for.
void SkinTab::Show() {
    _isShowing = true;
    Initialize();
    if (m_TabPanel) m_TabPanel->SetActive(true);
    ScrollToProperItem();
}

void SkinTab::Hide() {
    _isShowing = false;
    if (m_TabPanel) m_TabPanel->SetActive(false);
}

void SkinTab::Initialize() {
    PlayerCharacterPanel* panel = m_PlayerCharactersUI ? m_PlayerCharactersUI->CurrentlyShowingPanel() : nullptr;
    Characters::PlayerData* character = panel ? panel->PlayerData.Get() : nullptr;
    // The cells are refilled only for a different character. With no panel on show the stored
    // character becomes null and the cells are left alone.
    if (character == _playerData.Get()) return;
    _playerData = character;
    if (character) UpdateSkinButtons();
}

void SkinTab::UpdateSkinButtons() {
    // Cleared before filling: the old character's cell may be the same one the new equipped skin
    // lands in, and SetCurrentlySelectedItem would then return early.
    _selected = nullptr;
    Characters::PlayerData* character = _playerData.Get();
    const std::size_t skinCount = character ? character->Skins.size() : 0;
    Characters::PlayerSkin* equipped = character ? character->CurrenlyEquippedSkin() : nullptr;
    for (std::size_t i = 0; i < m_SkinSelectionItems.size(); ++i) {
        SkinSelectionItem* cell = m_SkinSelectionItems[i].Get();
        if (!cell) continue;
        // Cell i shows skin i. With five cells and three skins, cells 3 and 4 are switched off;
        // skins beyond the last cell are not shown.
        const bool active = i < skinCount;
        cell->GetObject().SetActive(active);
        if (!active) continue;
        Characters::PlayerSkin* skin = character->Skins[i].Get();
        cell->SetSelected(false);
        cell->SetEquipped(skin && skin == equipped);
        // An empty skin slot counts as locked, so it cannot be equipped.
        cell->SetLocked(!skin || !skin->Unlocked());
        cell->SetIcon(skin ? skin->Icon : std::string());
        cell->Initialize(character, skin);
        // Must follow cell->Initialize: selecting equips the skin stored in the cell, which until
        // then is the previous character's. A locked equipped skin leaves _selected null.
        if (skin && skin == equipped) SetCurrentlySelectedItem(cell);
    }
}

// Moves the equipped mark from the old cell to this one and equips its skin on the character. A
// null, locked or already selected cell changes nothing.
void SkinTab::SetCurrentlySelectedItem(SkinSelectionItem* item) {
    if (!item || item->Locked() || item == _selected.Get()) return;
    if (SkinSelectionItem* previous = _selected.Get()) previous->SetEquipped(false);
    _selected = item;
    item->SetEquipped(true);
    if (Characters::PlayerData* character = _playerData.Get()) character->EquipSkin(item->PlayerSkin.Get());
}

void SkinTab::StartDownloadingWeaponBundleIfNeeded() {
    IDownloadJob* job = DownloadJobs::ForLabel(m_SkinJobKey.key);
    if (!job) return;
    const DownloadJobStatus status = job->Status();
    // A job in any other state is left alone; a failed one is started again by the next tap on a
    // cell.
    if (status == DownloadJobStatus::None || status == DownloadJobStatus::Failed) job->StartDownload();
}

void SkinTab::OnSelectSkin(SkinSelectionItem* item) {
    StartDownloadingWeaponBundleIfNeeded();
    // Tested here as well as in SetCurrentlySelectedItem, because the highlight changes first: a
    // tap on a locked cell would otherwise move it. The download above is requested even for such
    // a tap.
    if (!item || item->Locked() || item == _selected.Get()) return;
    for (const auto& cell : m_SkinSelectionItems)
        if (cell) cell->SetSelected(false);
    item->SetSelected(true);
    SetCurrentlySelectedItem(item);
    if (PlayerCharacterPanel* panel = m_PlayerCharactersUI ? m_PlayerCharactersUI->CurrentlyShowingPanel() : nullptr)
        if (panel->Preview) panel->Preview->ShowProperSkin();
}

void SkinTab::ScrollToProperItem() {
    SkinSelectionItem* selected = _selected.Get();
    if (!selected) return;
    for (std::size_t i = 0; i < m_SkinSelectionItems.size(); ++i)
        if (m_SkinSelectionItems[i].Get() == selected) {
            // Passes the cell's index, not its row, along with the column count.
            m_GridScroller.ScrollToVerticalItem(static_cast<int>(i), kColumns);
            return;
        }
}

// Rebuilds the list from the child cells. Tap handlers are attached in Awake, so cells first
// gathered after that get none.
void SkinTab::GetSkinSelectionItems() {
    m_SkinSelectionItems.clear();
    for (SkinSelectionItem* cell : GetObject().GetComponentsInChildren<SkinSelectionItem>(true)) m_SkinSelectionItems.emplace_back(cell);
}

// ---- tab button ----

void SkinTabButton::Reflect(engine::TypeBuilder<SkinTabButton>& t) {
    t.Field("m_Button", &SkinTabButton::m_Button).Field("m_SkinTab", &SkinTabButton::m_SkinTab);
}

void SkinTabButton::Start() {
    if (m_Button) m_Button->OnClick.AddListener(Life(), [this] { OnButtonClick(); });
}

void SkinTabButton::OnButtonClick() {
    AudioManager::ButtonClick();
    if (m_SkinTab && m_SkinTab->IsShowing()) HideTab();
    else ShowTab();
}

void SkinTabButton::ShowTab() {
    // The button is switched off before the tab shows. Its OnDisable calls HideTab, which does
    // nothing while the tab is hidden but would close it again if Show came first.
    GetObject().SetActive(false);
    if (m_SkinTab) m_SkinTab->Show();
    if (auto* analytics = Analytics::AnalyticsController::Instance) {
        analytics->TrackButtonClick(std::string(kButtonName));
        analytics->MenuOpened(kMenuName);
    }
}

void SkinTabButton::HideTab() {
    // Makes a repeated call harmless, so one opening is reported as closed once.
    if (!m_SkinTab || !m_SkinTab->IsShowing()) return;
    GetObject().SetActive(true);
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->MenuClosed(kMenuName);
    m_SkinTab->Hide();
}

void SkinTabButton::OnDisable() { HideTab(); }

}  // namespace Dorvane::UI
