#pragma once
// The attachment slots of an armory page. Four tab buttons show the selected weapon's equipped scope,
// muzzle, grip and laser (or an "add" sign), only for the types the weapon accepts, popping in one after
// another. Tapping one hides the page's widgets and opens that type's tab: a grid of attachment cells
// with a "none" cell, filled from the weapon its tab button holds, where a tapped attachment is tried on
// (preview and stats) and equipped. A close button goes back to the page.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Event.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/progression/WeaponTypes.h"
#include "game/ui/ArmoryLinks.h"

#include <string>
#include <vector>

namespace engine {
class ContentSizeFitter;
class GridLayoutGroup;
}  // namespace engine
namespace Dorvane::Data {
class AttachmentData;
class WeaponData;
}  // namespace Dorvane::Data

namespace Dorvane {
class AttachmentSelectionItem;
class WeaponPreview;
class WeaponStatsUI;
}  // namespace Dorvane

namespace Dorvane::UI {

class AttachmentTab;

class AttachmentTabButton : public engine::Component {
    DORVANE_OBJECT(AttachmentTabButton, engine::Component)

public:
    Data::AttachmentType AttachmentType = Data::AttachmentType::Scope;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Image> m_Arrow;
    engine::Ref<engine::Image> m_AddImage;
    engine::Ref<engine::Image> m_AttachmentImage;
    engine::Event<AttachmentTabButton> OnInitialize;

    void Initialize(Data::WeaponData* weaponData);
    void ShowProperIcon(const Data::AttachmentData* attachmentData);
    void ShowArrow(bool doShow);
    Data::WeaponData* WeaponData() const { return _weaponData.Get(); }

    static void Reflect(engine::TypeBuilder<AttachmentTabButton>& t);

private:
    engine::Ref<Data::WeaponData> _weaponData;
};

class AttachmentTabsHandler : public engine::Component, public Reward::IAttachmentTabButtons {
    DORVANE_OBJECT(AttachmentTabsHandler, engine::Component)

public:
    engine::Ref<AttachmentTab> m_ScopeTab;
    engine::Ref<AttachmentTab> m_MuzzleTab;
    engine::Ref<AttachmentTab> m_GripTab;
    engine::Ref<AttachmentTab> m_LaserTab;
    engine::Ref<engine::Button> m_CloseButton;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    float m_PopUpDuration = 0.2f;
    float m_PopUpDelay = 0.075f;
    engine::Ref<Dorvane::WeaponPreview> WeaponPreview;
    engine::Ref<Dorvane::WeaponStatsUI> WeaponStatsUI;

    void RefreshAttachmentTabButtons(Data::WeaponData* weaponData, bool animateButton) override;
    void RefreshAttachmentTabs();
    // A tab button's tap: opens its tab unless it is open already.
    void OpenTab(AttachmentTab* tab);
    void CloseTab();
    AttachmentTab* CurrentTab() const { return _currentTab.Get(); }

    void Start() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<AttachmentTabsHandler>& t);

private:
    std::vector<AttachmentTab*> Tabs() const;
    void SetCurrentTab(AttachmentTab* tab);
    void ShowPageWidgets(bool shown);

    engine::Ref<AttachmentTab> _currentTab;
    engine::Tween _scopeTween, _muzzleTween, _gripTween, _laserTween;
};

class AttachmentTab : public engine::Component {
    DORVANE_OBJECT(AttachmentTab, engine::Component)

public:
    engine::Ref<UI::AttachmentTabButton> AttachmentTabButton;
    Data::AttachmentType AttachmentType = Data::AttachmentType::Scope;
    engine::Ref<engine::CanvasGroup> m_Content;
    engine::Ref<engine::SceneObject> m_BlokingOverlay;
    engine::Ref<engine::ContentSizeFitter> m_ContentSizeFitter;
    engine::Ref<engine::GridLayoutGroup> m_GridLayout;
    std::vector<engine::Ref<AttachmentSelectionItem>> m_AttachmentSelectionItems;
    std::string m_AttachmentEquipSFX;

    // Fills the grid again from the tab button's weapon while the tab is open.
    void Initialize();
    // Gives the tab its weapon and fills the grid from it.
    void SetWeapon(Data::WeaponData* weaponData);
    void Equip(AttachmentSelectionItem* cell);
    void UpdateAttachmentButtons();
    void ShowBlockingOverlayIfNeeded();
    void OnSelectAttachment(AttachmentSelectionItem* cell);
    void Show();
    void Hide();

    Data::WeaponData* WeaponData() const { return _weaponData.Get(); }
    AttachmentSelectionItem* SelectedItem() const { return _currentlySelectedItem.Get(); }
    AttachmentSelectionItem* PoppedItem() const { return _currentlyPopedItem.Get(); }
    AttachmentSelectionItem* NoneItem() const { return _noneItem.Get(); }
    bool IsRequired() const;
    AttachmentTabsHandler* Handler();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<AttachmentTab>& t);

private:
    void SetCurrentlySelectedItem(AttachmentSelectionItem* cell);
    void PopItem(AttachmentSelectionItem* cell);
    void RefreshWeapon(const Data::AttachmentData* temporaryAttachment);
    void ShowProperWeaponStats();
    void ShowProperWeaponStatsWithTempAttachment(const Data::AttachmentData& attachment);
    void InitializeNoneSelectionButton();
    bool IsEquippedWeaponOfClass() const;
    engine::Routine RebuildGrid();

    engine::Ref<AttachmentSelectionItem> _currentlySelectedItem;
    engine::Ref<AttachmentSelectionItem> _currentlyPopedItem;
    engine::Ref<AttachmentSelectionItem> _noneItem;
    engine::Ref<Data::WeaponData> _weaponData;
    engine::Ref<AttachmentTabsHandler> _attachmentTabsHandler;
    engine::RoutineId _rebuild{};
};

}  // namespace Dorvane::UI
