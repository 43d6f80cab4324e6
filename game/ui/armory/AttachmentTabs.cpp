/*
 * Feeds a weapon's attachment data into four slot buttons and, for the slot that is open, into a
 * grid of cells. RefreshAttachmentTabButtons hands the weapon to the tab buttons, and a tab reads
 * it back from its button when SetCurrentTab opens it or RefreshAttachmentTabs refills it, so the
 * buttons must get a new weapon before the tabs do. A tap on a cell goes through
 * OnSelectAttachment, which only tries an attachment on; SetCurrentlySelectedItem is the step that
 * changes the weapon's equipped attachments. The handler keeps one current tab, and hiding a tab
 * ends its try-on.
 */
#include "game/ui/armory/AttachmentTabs.h"

#include "engine/core/RefCodec.h"
#include "engine/core/TransformTweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/player/WeaponPreview.h"
#include "game/progression/WeaponData.h"
#include "game/progression/WeaponInventory.h"
#include "game/services/AudioManager.h"
#include "game/ui/armory/AttachmentSelectionItem.h"
#include "game/ui/menu/WeaponStatsUI.h"

namespace Dorvane::UI {

void AttachmentTabButton::Reflect(engine::TypeBuilder<AttachmentTabButton>& t) {
    t.Field("AttachmentType", &AttachmentTabButton::AttachmentType);
    t.Field("Button", &AttachmentTabButton::Button);
    t.Field("m_Arrow", &AttachmentTabButton::m_Arrow);
    t.Field("m_AddImage", &AttachmentTabButton::m_AddImage);
    t.Field("m_AttachmentImage", &AttachmentTabButton::m_AttachmentImage);
}

// A null weapon is stored but leaves the icon and the active state as they were, and OnInitialize
// is not raised.
void AttachmentTabButton::Initialize(Data::WeaponData* weaponData) {
    _weaponData.Reset(weaponData);
    if (!weaponData) return;
    const Data::AttachmentData* shown = nullptr;
    for (const auto& entry : weaponData->AttachmentCompatibilities()) {
        const Data::AttachmentData* attachment = entry.AttachmentData.Get();
        // Both flags are needed: an entry with Equipped set but Unlocked clear does not count. The
        // first match wins, so the order of the weapon's entries decides if several qualify.
        if (attachment && attachment->Type == AttachmentType && entry.Equipped && entry.Unlocked) {
            shown = attachment;
            break;
        }
    }
    ShowProperIcon(shown);
    GetObject().SetActive(weaponData->IsAvailable(AttachmentType));
    OnInitialize.Raise();
}

void AttachmentTabButton::ShowProperIcon(const Data::AttachmentData* attachmentData) {
    if (m_AddImage) m_AddImage->GetObject().SetActive(attachmentData == nullptr);
    if (m_AttachmentImage) {
        m_AttachmentImage->GetObject().SetActive(attachmentData != nullptr);
        if (attachmentData) m_AttachmentImage->SetSprite(attachmentData->Icon);
    }
}

void AttachmentTabButton::ShowArrow(bool doShow) {
    if (m_Arrow) m_Arrow->GetObject().SetActive(doShow);
}

void AttachmentTabsHandler::Reflect(engine::TypeBuilder<AttachmentTabsHandler>& t) {
    t.Field("m_ScopeTab", &AttachmentTabsHandler::m_ScopeTab);
    t.Field("m_MuzzleTab", &AttachmentTabsHandler::m_MuzzleTab);
    t.Field("m_GripTab", &AttachmentTabsHandler::m_GripTab);
    t.Field("m_LaserTab", &AttachmentTabsHandler::m_LaserTab);
    t.Field("m_CloseButton", &AttachmentTabsHandler::m_CloseButton);
    t.Field("m_CanvasGroup", &AttachmentTabsHandler::m_CanvasGroup);
    t.Field("m_PopUpDuration", &AttachmentTabsHandler::m_PopUpDuration);
    t.Field("m_PopUpDelay", &AttachmentTabsHandler::m_PopUpDelay);
    t.Field("WeaponPreview", &AttachmentTabsHandler::WeaponPreview);
    t.Field("WeaponStatsUI", &AttachmentTabsHandler::WeaponStatsUI);
}

// The order is fixed as scope, muzzle, grip, laser, and RefreshAttachmentTabButtons pairs its
// tweens with it by index. An unset tab stays in the list as null, so the positions hold and
// callers must check each entry.
std::vector<AttachmentTab*> AttachmentTabsHandler::Tabs() const {
    return {m_ScopeTab.Get(), m_MuzzleTab.Get(), m_GripTab.Get(), m_LaserTab.Get()};
}

void AttachmentTabsHandler::RefreshAttachmentTabButtons(Data::WeaponData* weaponData, bool animateButton) {
    if (!weaponData) return;
    const std::vector<AttachmentTab*> tabs = Tabs();
    for (AttachmentTab* tab : tabs)
        if (tab && tab->AttachmentTabButton) tab->AttachmentTabButton->Initialize(weaponData);
    if (!animateButton) return;
    for (AttachmentTab* tab : tabs)
        if (tab && tab->AttachmentTabButton) tab->AttachmentTabButton->GetObject().GetTransform().SetLocalScale(engine::Vec3(0.0f));
    engine::Tween* tweens[] = {&_scopeTween, &_muzzleTween, &_gripTween, &_laserTween};
    // The delay grows only for types the weapon accepts, so a missing type leaves no gap in the
    // sequence. With the default 0.075 step, a weapon taking only scope and laser gets delays of
    // 0.075 for the scope and 0.15 for the laser.
    float delay = 0.0f;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // The tween of an earlier refresh is killed before the scale is reset; left running, it
        // would go on scaling the same button alongside the new one.
        tweens[i]->Kill();
        AttachmentTab* tab = tabs[i];
        if (!tab || !tab->AttachmentTabButton) continue;
        engine::Transform& button = tab->AttachmentTabButton->GetObject().GetTransform();
        button.SetLocalScale(engine::Vec3(0.0f));
        if (!weaponData->IsAvailable(tab->AttachmentType)) continue;
        delay += m_PopUpDelay;
        *tweens[i] = engine::DOScale(button, 1.0f, m_PopUpDuration).SetEase(engine::Ease::OutBack).SetDelay(delay).SetUpdate(true);
    }
}

// Only a tab that is open refills, since Initialize returns for an inactive one; a closed tab gets
// its weapon when it is opened.
void AttachmentTabsHandler::RefreshAttachmentTabs() {
    for (AttachmentTab* tab : Tabs())
        if (tab) tab->Initialize();
}

void AttachmentTabsHandler::Start() {
    const std::vector<AttachmentTab*> tabs = Tabs();
    for (AttachmentTab* tab : tabs) {
        if (!tab || !tab->AttachmentTabButton || !tab->AttachmentTabButton->Button) continue;
        engine::Ref<AttachmentTab> target(tab);
        tab->AttachmentTabButton->Button->OnClick.AddListener(Life(), [this, target] { OpenTab(target.Get()); });
    }
    if (m_CloseButton) m_CloseButton->OnClick.AddListener(Life(), [this] { CloseTab(); });
}

// Each enable starts from the page with no tab open, whatever was open before. The tabs are hidden
// directly rather than through CloseTab, which would play the click sound.
void AttachmentTabsHandler::OnEnable() {
    ShowPageWidgets(true);
    _currentTab.Reset();
    for (AttachmentTab* tab : Tabs())
        if (tab) tab->Hide();
    if (m_CloseButton) m_CloseButton->GetObject().SetActive(false);
}

// Alpha and the two input flags change together, because alpha alone would leave invisible widgets
// that still take taps.
void AttachmentTabsHandler::ShowPageWidgets(bool shown) {
    if (!m_CanvasGroup) return;
    m_CanvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
    m_CanvasGroup->SetInteractable(shown);
    m_CanvasGroup->SetBlocksRaycasts(shown);
}

void AttachmentTabsHandler::OpenTab(AttachmentTab* tab) {
    if (!tab || tab == _currentTab.Get()) return;
    AudioManager::ButtonClick();
    ShowPageWidgets(false);
    SetCurrentTab(tab);
}

void AttachmentTabsHandler::CloseTab() {
    AudioManager::ButtonClick();
    ShowPageWidgets(true);
    SetCurrentTab(nullptr);
}

// The old tab is hidden before the new one is shown, so its OnDisable puts the shared preview and
// stats back before the new tab uses them. Null just closes the current tab.
void AttachmentTabsHandler::SetCurrentTab(AttachmentTab* tab) {
    if (AttachmentTab* previous = _currentTab.Get()) {
        previous->Hide();
        if (m_CloseButton) m_CloseButton->GetObject().SetActive(false);
    }
    _currentTab.Reset(tab);
    if (!tab) return;
    // The grid is filled from the weapon the tab's button was last given, once the tab is open (opening
    // clears the grid's selection).
    tab->Show();
    tab->SetWeapon(tab->AttachmentTabButton ? tab->AttachmentTabButton->WeaponData() : nullptr);
    if (m_CloseButton) m_CloseButton->GetObject().SetActive(true);
}

void AttachmentTab::Reflect(engine::TypeBuilder<AttachmentTab>& t) {
    t.Field("AttachmentTabButton", &AttachmentTab::AttachmentTabButton);
    t.Field("AttachmentType", &AttachmentTab::AttachmentType);
    t.Field("m_Content", &AttachmentTab::m_Content);
    t.Field("m_BlokingOverlay", &AttachmentTab::m_BlokingOverlay);
    t.Field("m_ContentSizeFitter", &AttachmentTab::m_ContentSizeFitter);
    t.Field("m_GridLayout", &AttachmentTab::m_GridLayout);
    t.Field("m_AttachmentSelectionItems", &AttachmentTab::m_AttachmentSelectionItems);
    t.Field("m_AttachmentEquipSFX", &AttachmentTab::m_AttachmentEquipSFX);
}

AttachmentTabsHandler* AttachmentTab::Handler() {
    if (!_attachmentTabsHandler) _attachmentTabsHandler.Reset(GetComponentInParent<AttachmentTabsHandler>(true));
    return _attachmentTabsHandler.Get();
}

void AttachmentTab::Awake() {
    for (const auto& cellRef : m_AttachmentSelectionItems) {
        AttachmentSelectionItem* cell = cellRef.Get();
        if (!cell || !cell->Button) continue;
        engine::Ref<AttachmentSelectionItem> target(cell);
        cell->Button->OnClick.AddListener(Life(), [this, target] { OnSelectAttachment(target.Get()); });
    }
}

void AttachmentTab::OnDestroy() {
    for (const auto& cell : m_AttachmentSelectionItems)
        if (cell && cell->Button) cell->Button->OnClick.RemoveAllListeners();
}

void AttachmentTab::OnEnable() {
    _currentlySelectedItem.Reset();
    _currentlyPopedItem.Reset();
}

// Closing the tab ends a try-on that was never equipped: the preview and the stats are refreshed
// without a temporary attachment, as RefreshWeapon does for null.
void AttachmentTab::OnDisable() {
    AttachmentTabsHandler* handler = Handler();
    if (!handler) return;
    if (Dorvane::WeaponPreview* preview = handler->WeaponPreview.Get()) {
        preview->HideAllOutline();
        preview->Refresh();
    }
    ShowProperWeaponStats();
}

void AttachmentTab::Show() {
    GetObject().SetActive(true);
    if (AttachmentTabButton) AttachmentTabButton->ShowArrow(true);
}

void AttachmentTab::Hide() {
    GetObject().SetActive(false);
    if (AttachmentTabButton) AttachmentTabButton->ShowArrow(false);
}

// A tab without a button falls back on the weapon it already has; with a button, the button's
// weapon is used even when it is null.
void AttachmentTab::Initialize() {
    if (!GetObject().ActiveInHierarchy()) return;
    SetWeapon(AttachmentTabButton ? AttachmentTabButton->WeaponData() : _weaponData.Get());
}

// The weapon is stored first because both calls below read _weaponData. Null is accepted: it
// leaves the grid with no attachment cells and the overlay up.
void AttachmentTab::SetWeapon(Data::WeaponData* weaponData) {
    _weaponData.Reset(weaponData);
    UpdateAttachmentButtons();
    ShowBlockingOverlayIfNeeded();
}

bool AttachmentTab::IsRequired() const {
    const Data::WeaponData* weapon = _weaponData.Get();
    if (!weapon) return false;
    switch (AttachmentType) {
        case Data::AttachmentType::Scope: return weapon->RequireScope();
        case Data::AttachmentType::Muzzle: return weapon->RequireMuzzle();
        case Data::AttachmentType::Laser: return weapon->RequireLaser();
        case Data::AttachmentType::Grip: return weapon->RequireGrip();
        default: return false;
    }
}

bool AttachmentTab::IsEquippedWeaponOfClass() const {
    Data::WeaponData* weapon = _weaponData.Get();
    const Data::WeaponInventory* inventory = Data::WeaponInventory::Instance;
    return weapon && inventory && inventory->GetEquippedWeaponOfType(weapon->Class) == weapon;
}

void AttachmentTab::UpdateAttachmentButtons() {
    Data::WeaponData* weapon = _weaponData.Get();
    std::vector<Data::AttachmentCompatibility> entries;
    if (weapon)
        for (const auto& entry : weapon->AttachmentCompatibilities())
            if (entry.AttachmentData && entry.AttachmentData->Type == AttachmentType) entries.push_back(entry);
    _currentlySelectedItem.Reset();
    // Cell 0 is reserved for none, so cell i shows entry i - 1. With three matching entries and
    // six cells, cells 1 to 3 are filled and 4 and 5 are hidden; entries beyond the last cell are
    // not shown.
    for (std::size_t i = 1; i < m_AttachmentSelectionItems.size(); ++i) {
        AttachmentSelectionItem* cell = m_AttachmentSelectionItems[i].Get();
        if (!cell) continue;
        const bool shown = i <= entries.size();
        cell->GetObject().SetActive(shown);
        if (!shown) continue;
        const Data::AttachmentCompatibility& entry = entries[i - 1];
        const bool equipped = entry.Equipped && entry.Unlocked;
        cell->SetSelected(false);
        cell->SetEquipped(equipped);
        cell->SetLocked(!entry.Unlocked);
        cell->SetIcon(entry.AttachmentData->Icon);
        cell->Initialize(weapon, entry.AttachmentData.Get());
        cell->PopOut(true);
        // Already saved as equipped: the grid only takes it as its selection (no second save or report).
        if (equipped && !_currentlySelectedItem) {
            _currentlySelectedItem.Reset(cell);
            if (AttachmentTabButton) AttachmentTabButton->ShowProperIcon(cell->AttachmentData());
        }
    }
    // A slot that must hold an attachment offers no none cell. Otherwise that cell is set up after
    // the loop, since it is marked equipped only if no attachment took the selection.
    const bool required = IsRequired();
    AttachmentSelectionItem* none = m_AttachmentSelectionItems.empty() ? nullptr : m_AttachmentSelectionItems[0].Get();
    if (none) none->GetObject().SetActive(!required);
    if (!required) InitializeNoneSelectionButton();
    // A rebuild still waiting from an earlier fill would switch the layout off in the middle of
    // the new one, so it is stopped first.
    if (_rebuild) StopRoutine(_rebuild);
    if (GetObject().ActiveInHierarchy()) _rebuild = StartRoutine(RebuildGrid());
}

void AttachmentTab::InitializeNoneSelectionButton() {
    AttachmentSelectionItem* none = m_AttachmentSelectionItems.empty() ? nullptr : m_AttachmentSelectionItems[0].Get();
    if (!none) return;
    _noneItem.Reset(none);
    // The null attachment is what makes this the none cell to the rest of the tab. It must also be
    // unlocked, because SetCurrentlySelectedItem turns locked cells away.
    none->Initialize(_weaponData.Get(), nullptr);
    none->SetLocked(false);
    none->SetSelected(false);
    const bool nothingSelected = !_currentlySelectedItem;
    none->SetEquipped(nothingSelected);
    if (nothingSelected) _currentlySelectedItem.Reset(none);
}

// Turns the layout components on just long enough to arrange the newly shown cells, over six
// frames. The rebuild is requested two frames in, the size fitter goes off two frames later and
// the grid two after that. With both off, a cell that enlarges no longer makes the grid arrange
// its neighbours again.
engine::Routine AttachmentTab::RebuildGrid() {
    if (m_GridLayout) m_GridLayout->SetEnabled(true);
    if (m_ContentSizeFitter) m_ContentSizeFitter->SetEnabled(true);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (m_GridLayout)
        if (auto* rect = m_GridLayout->GetObject().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (m_ContentSizeFitter) m_ContentSizeFitter->SetEnabled(false);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (m_GridLayout) m_GridLayout->SetEnabled(false);
}

// No weapon counts as not bought, so the overlay is up and the grid takes no input. The state is
// read only when this runs, so a purchase shows after the next call.
void AttachmentTab::ShowBlockingOverlayIfNeeded() {
    Data::WeaponData* weapon = _weaponData.Get();
    const bool bought = weapon && weapon->BuyState();
    if (m_BlokingOverlay) m_BlokingOverlay->SetActive(!bought);
    if (m_Content) {
        m_Content->SetInteractable(bought);
        m_Content->SetBlocksRaycasts(bought);
    }
}

// Changing from scope A to B clears A's mark and its equipped state on the weapon, then sets both
// for B. The none cell has no attachment, so choosing it only removes A, and ShowProperIcon gets
// null and shows the add sign. The current cell is turned away at the top, which avoids saving the
// same choice twice.
void AttachmentTab::SetCurrentlySelectedItem(AttachmentSelectionItem* cell) {
    if (!cell || cell->Locked() || cell == _currentlySelectedItem.Get()) return;
    Data::WeaponData* weapon = _weaponData.Get();
    if (AttachmentSelectionItem* previous = _currentlySelectedItem.Get()) {
        previous->SetEquipped(false);
        if (weapon && previous->AttachmentData()) weapon->SetAttachmentAsEquipped(false, previous->AttachmentData());
    }
    _currentlySelectedItem.Reset(cell);
    cell->SetEquipped(true);
    if (weapon && cell->AttachmentData()) weapon->SetAttachmentAsEquipped(true, cell->AttachmentData());
    if (AttachmentTabButton) AttachmentTabButton->ShowProperIcon(cell->AttachmentData());
}

void AttachmentTab::PopItem(AttachmentSelectionItem* cell) {
    if (!cell || cell == _currentlyPopedItem.Get()) return;
    if (AttachmentSelectionItem* previous = _currentlyPopedItem.Get()) previous->PopOut(false);
    _currentlyPopedItem.Reset(cell);
    if (_currentlySelectedItem) cell->PopIn();
}

void AttachmentTab::OnSelectAttachment(AttachmentSelectionItem* cell) {
    if (!cell) return;
    if (!m_AttachmentEquipSFX.empty()) AudioManager::Play(m_AttachmentEquipSFX, 1.0f);
    PopItem(cell);
    // None has no Equip step, so it takes effect on the tap. An attachment, even a locked one, is
    // only tried on here, and the selection stays as it was until Equip is called.
    if (cell == _noneItem.Get() || !cell->AttachmentData()) {
        SetCurrentlySelectedItem(cell);
        RefreshWeapon(nullptr);
    } else {
        RefreshWeapon(cell->AttachmentData());
    }
}

// The selection changes before the refresh so that preview and stats follow the new state. The
// refresh runs even if the cell was turned away, which also ends a try-on.
void AttachmentTab::Equip(AttachmentSelectionItem* cell) {
    SetCurrentlySelectedItem(cell);
    RefreshWeapon(nullptr);
}

// Null means show what the weapon has equipped; otherwise the attachment is shown without being
// saved. A missing preview does not stop the stats from updating. The cast is there because the
// preview is handed a non-const pointer.
void AttachmentTab::RefreshWeapon(const Data::AttachmentData* temporaryAttachment) {
    AttachmentTabsHandler* handler = Handler();
    Dorvane::WeaponPreview* preview = handler ? handler->WeaponPreview.Get() : nullptr;
    if (temporaryAttachment) {
        if (preview) preview->RefreshWithTemporaryAttachment(const_cast<Data::AttachmentData*>(temporaryAttachment));
        ShowProperWeaponStatsWithTempAttachment(*temporaryAttachment);
        return;
    }
    if (preview) preview->Refresh();
    ShowProperWeaponStats();
}

// The weapon equipped for its class gets the upgrade comparison and any other weapon the
// comparison with another one. A missing inventory counts as not equipped.
void AttachmentTab::ShowProperWeaponStats() {
    AttachmentTabsHandler* handler = Handler();
    Dorvane::WeaponStatsUI* stats = handler ? handler->WeaponStatsUI.Get() : nullptr;
    Data::WeaponData* weapon = _weaponData.Get();
    if (!stats || !weapon) return;
    if (IsEquippedWeaponOfClass()) stats->ShowUpgradeComparison(*weapon);
    else stats->ShowComparisonWithOtherWeapon(*weapon);
}

// Has to choose by the same test as ShowProperWeaponStats, or trying on an attachment would change
// the kind of comparison on screen.
void AttachmentTab::ShowProperWeaponStatsWithTempAttachment(const Data::AttachmentData& attachment) {
    AttachmentTabsHandler* handler = Handler();
    Dorvane::WeaponStatsUI* stats = handler ? handler->WeaponStatsUI.Get() : nullptr;
    Data::WeaponData* weapon = _weaponData.Get();
    if (!stats || !weapon) return;
    if (IsEquippedWeaponOfClass()) stats->ShowUpgradeComparisonWithTempAttachment(*weapon, attachment);
    else stats->ShowComparisonWithOtherWeaponWithTempAttachment(*weapon, attachment);
}

}  // namespace Dorvane::UI
