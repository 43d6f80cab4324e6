/*
 * Runs the menu's tabs: BottomBarUI tracks the one selected item, and each item shows or hides its
 * panels and changes its own width. A click goes to SwitchTo, which deselects the old item before
 * selecting the new one, so a panel that both share gets Hide first and Show last. An item's Awake
 * must record the normal size before any Select widens the tab, since Deselect returns to that
 * size. Two small components at the end act once, in Start.
 */
#include "game/ui/menu/BottomBarUI.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "game/flow/LevelManager.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/menu/LevelSelectionUI.h"
#include "game/ui/menu/MainMenuCameraController.h"

namespace Dorvane {

void BottomBarItem::Reflect(engine::TypeBuilder<BottomBarItem>& t) {
    t.Field("m_SelectedImage", &BottomBarItem::m_SelectedImage);
    t.Field("m_LockedState", &BottomBarItem::m_LockedState);
    t.Field("m_UnlockedState", &BottomBarItem::m_UnlockedState);
    t.Field("m_UnlockAt", &BottomBarItem::m_UnlockAt);
    t.Field("m_UnlockAtText", &BottomBarItem::m_UnlockAtText);
    t.Field("m_RectTransform", &BottomBarItem::m_RectTransform);
    t.Field("Button", &BottomBarItem::Button);
    t.Field("m_Panel", &BottomBarItem::m_Panel);
    t.Field("Camera", &BottomBarItem::Camera);
}

void BottomBarItem::Awake() {
    if (!m_RectTransform) m_RectTransform.Reset(GetObject().GetComponent<engine::RectTransform>());
    if (!Button) Button.Reset(GetObject().GetComponent<engine::Button>());
    if (m_RectTransform) _normalSize = m_RectTransform->Size();
}

void BottomBarItem::Start() {
    if (m_UnlockAtText) m_UnlockAtText->SetText("Level " + std::to_string(m_UnlockAt));
    const int completed = LevelManager::Instance ? LevelManager::Instance->TotalLevelCompleted() : 0;
    // With m_UnlockAt at 5, three completed levels give 3 < 4 and the tab is locked; a fourth
    // opens it. Without a LevelManager the count is 0, so tabs set to 2 or more are locked.
    _locked = completed < m_UnlockAt - 1;
    if (m_UnlockedState) m_UnlockedState->SetActive(!_locked);
    if (m_LockedState) m_LockedState->SetActive(_locked);
    // The lock works by making the button refuse clicks, so code that calls SwitchTo directly must
    // check Locked() itself.
    if (Button) Button->SetInteractable(!_locked);
}

void BottomBarItem::UpdateHorizontalGroup() {
    if (m_RectTransform) engine::LayoutRebuilder::MarkLayoutForRebuild(*m_RectTransform);
}

void BottomBarItem::Resize(bool animate, engine::Vec2 size) {
    engine::RectTransform* rect = m_RectTransform.Get();
    if (!rect) return;
    if (!animate) {
        // A tween left running would overwrite the size set here.
        _selectionTween.Kill();
        rect->SetSizeDelta(size);
        UpdateHorizontalGroup();
        return;
    }
    if (_selectionTween.IsActive()) _selectionTween.Kill();
    engine::Ref<engine::RectTransform> r = m_RectTransform;
    // The tween starts from the current size, so a change of selection midway does not jump. Each
    // step marks the layout for rebuild, so that the group follows the changing width.
    _selectionTween = engine::Tweens::To<engine::Vec2>([r] { return r ? r->SizeDelta() : engine::Vec2(0.0f); },
                                                       [r](engine::Vec2 s) {
                                                           if (r) r->SetSizeDelta(s);
                                                       },
                                                       size, kSelectDuration)
                          .SetLink(Life())
                          .OnUpdate([this] { UpdateHorizontalGroup(); });
}

void BottomBarItem::Select(bool animate, SlideDirection direction) {
    for (const auto& panel : m_Panel) {
        if (!panel) continue;
        // The direction has to be set before Show, so that the slide about to start can use it.
        if (auto* levelSelection = dynamic_cast<LevelSelectionUI*>(panel.Get())) levelSelection->SlideDirectionOverride = direction;
        panel->Show();
    }
    if (m_SelectedImage) m_SelectedImage->GetObject().SetActive(true);
    Resize(animate, {SelectedWidth, _normalSize.y});
}

void BottomBarItem::Deselect(bool animate, SlideDirection direction) {
    for (const auto& panel : m_Panel) {
        if (!panel) continue;
        if (auto* levelSelection = dynamic_cast<LevelSelectionUI*>(panel.Get())) levelSelection->SlideDirectionOverride = direction;
        panel->Hide();
    }
    if (m_SelectedImage) m_SelectedImage->GetObject().SetActive(false);
    Resize(animate, _normalSize);
}

void BottomBarUI::Reflect(engine::TypeBuilder<BottomBarUI>& t) {
    t.Field("m_Canvas", &BottomBarUI::m_Canvas);
    t.Field("m_BottomBarItems", &BottomBarUI::m_BottomBarItems);
    t.Field("m_DefaultItem", &BottomBarUI::m_DefaultItem);
}

void BottomBarUI::Start() {
    _selectedButton = m_DefaultItem;
    if (BottomBarItem* item = m_DefaultItem.Get()) item->Select(false, BottomBarItem::SlideDirection::Right);
    for (std::size_t i = 0; i < m_BottomBarItems.size(); ++i) {
        BottomBarItem* item = m_BottomBarItems[i].Get();
        if (!item) continue;
        // Index is the position in the list, with empty slots counted; SwitchTo compares these
        // numbers to tell left from right.
        item->Index = static_cast<int>(i);
        engine::Ref<BottomBarItem> target(item);
        if (item->Button) item->Button->OnClick.AddListener(Life(), [this, target] { SwitchTo(target.Get()); });
    }
}

void BottomBarUI::SwitchTo(BottomBarItem* item) {
    BottomBarItem* selected = _selectedButton.Get();
    if (!item || item == selected) return;
    using Direction = BottomBarItem::SlideDirection;
    // Going from index 1 to 3, the old tab gets Left and the new one Right; from 3 to 1 it is the
    // reverse. With nothing selected the new tab gets Left.
    const bool rightwards = selected && selected->Index < item->Index;
    if (selected) selected->Deselect(true, rightwards ? Direction::Left : Direction::Right);
    _selectedButton.Reset(item);
    item->Select(true, rightwards ? Direction::Right : Direction::Left);
    // A tab without a camera of its own leaves the current view as it is.
    if (item->Camera && MainMenuCameraController::Instance) MainMenuCameraController::Instance->SetCameraActive(item->Camera.Get());
}

void TopBarUI::Start() { Show(); }

void MainMenuAnalytics::Start() {
    // Sends nothing when there is no controller instance.
    if (auto* analytics = Analytics::AnalyticsController::Instance) analytics->MainMenuLoaded();
}

}  // namespace Dorvane
