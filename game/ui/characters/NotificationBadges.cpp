/*
 * Counts unseen skins and attachments and shows the totals on badges. A leaf badge takes its data
 * from the cell, tab or screen it sits on, counts in Refresh and passes the result to SetCount,
 * which stores it, updates the widget and raises the update event. A group subscribes to its
 * children's events and sums their stored counts, so one cleared flag travels upwards group by
 * group. Initialize can run again whenever the host is bound to other data, so the subscriptions
 * it makes are replaced or checked for duplicates.
 */
#include "game/ui/characters/NotificationBadges.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerData.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/progression/WeaponData.h"
#include "game/ui/armory/AttachmentSelectionItem.h"
#include "game/ui/armory/AttachmentTabs.h"
#include "game/ui/armory/SelectionItem.h"
#include "game/ui/characters/PlayerCharactersUI.h"
#include "game/ui/characters/SkinTab.h"

#include <algorithm>
#include <string>

namespace Dorvane::Notification {

// ---- widget ----

void NotificationBadgeUI::Reflect(engine::TypeBuilder<NotificationBadgeUI>& t) {
    t.Field("m_ScaleEffect", &NotificationBadgeUI::m_ScaleEffect)
        .Field("m_Badge", &NotificationBadgeUI::m_Badge)
        .Field("m_CountText", &NotificationBadgeUI::m_CountText);
}

void NotificationBadgeUI::ShowIfNeeded(int numberOfNotification) {
    if (numberOfNotification <= 0) Hide();
    else Show(numberOfNotification);
}

void NotificationBadgeUI::Show(int numberOfNotification) {
    // Set before the image check, so a widget without m_Badge still gets its text.
    if (m_CountText) m_CountText->SetText(std::to_string(numberOfNotification));
    if (!m_Badge) return;
    m_Badge->GetObject().SetActive(true);
    if (!m_ScaleEffect) return;
    // Show runs on every recount above zero. Ending the old pulse and resetting the scale makes
    // the new one start from 1.0, not from wherever the last one stopped.
    _pulse.Kill();
    engine::Transform& transform = m_Badge->GetObject().GetTransform();
    transform.SetLocalScale(engine::Vec3(1.0f));
    // Yoyo plays each second leg backwards: one second up to 1.3, one second back to 1.0. The loop
    // has no end of its own, so Hide and OnDestroy kill it, and the link ties it to the image's
    // life.
    _pulse = engine::DOScale(transform, kPulseScale, kPulseSeconds)
                 .SetEase(engine::Ease::InOutSine)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetLink(m_Badge->Life());
}

void NotificationBadgeUI::Hide() {
    _pulse.Kill();
    if (m_Badge) m_Badge->GetObject().SetActive(false);
}

void NotificationBadgeUI::OnDestroy() { _pulse.Kill(); }

// ---- common ----

void NotificationBadge::SetCount(int count) {
    // Stored before the event is raised, because a group's handler reads NumberOfNotification
    // while the event is running. An unchanged count is announced too.
    _numberOfNotification = count;
    if (NotificationBadgeUI* widget = Widget()) widget->ShowIfNeeded(count);
    RaiseUpdate();
}

// ---- attachment cell ----

void NotificaitonBadgeAB::Reflect(engine::TypeBuilder<NotificaitonBadgeAB>& t) {
    t.Field("m_NotificationBadgeUI", &NotificaitonBadgeAB::m_NotificationBadgeUI)
        .Field("m_AttachmentSelectionItem", &NotificaitonBadgeAB::m_AttachmentSelectionItem);
}

// The cell may get its data before or after this badge is enabled. Data already there is read at
// once; the subscription covers a later first binding and any rebinding to another attachment.
void NotificaitonBadgeAB::OnEnable() {
    AttachmentSelectionItem* cell = m_AttachmentSelectionItem.Get();
    if (!cell) return;
    if (cell->WeaponData()) Initialize();
    _hostInitialized = cell->OnInitialize.Subscribe([this] { Initialize(); });
    // Zero means no listener is held, so the click handler is added once until OnDisable removes
    // it and resets the id.
    if (cell->Button && _click == 0) _click = cell->Button->OnClick.AddListener(Life(), [this] { OnButtonClick(); });
}

void NotificaitonBadgeAB::OnDisable() {
    Deinitialize();
    _hostInitialized.Reset();
    if (AttachmentSelectionItem* cell = m_AttachmentSelectionItem.Get(); cell && cell->Button && _click != 0) cell->Button->OnClick.RemoveListener(_click);
    _click = 0;
}

// Copies the cell's weapon and attachment, since Refresh and the click handler work on these
// copies. If either is null the count becomes 0.
void NotificaitonBadgeAB::Initialize() {
    _isInitialized = true;
    AttachmentSelectionItem* cell = m_AttachmentSelectionItem.Get();
    _weapon = cell ? cell->WeaponData() : nullptr;
    _attachment = cell ? cell->AttachmentData() : nullptr;
    Refresh();
}

void NotificaitonBadgeAB::Deinitialize() { _isInitialized = false; }

void NotificaitonBadgeAB::Refresh() { SetCount(_weapon && _attachment && _weapon->IsAttachmentNewUnlocked(_attachment.Get()) ? 1 : 0); }

void NotificaitonBadgeAB::OnButtonClick() {
    if (!_weapon || !_attachment) return;
    // The weapon announces the change first, so the tab and weapon badges recount before this one.
    if (_weapon->IsAttachmentNewUnlocked(_attachment.Get())) _weapon->SetAttachmentAsNew(_attachment.Get(), false);
    // This badge does not listen to the weapon's change event, so it has to clear its own count
    // here.
    SetCount(0);
}

// ---- attachment tab ----

void NotificationBadgeATB::Reflect(engine::TypeBuilder<NotificationBadgeATB>& t) {
    t.Field("m_MNotificationBadgeUI", &NotificationBadgeATB::m_MNotificationBadgeUI)
        .Field("m_AttachmentTabButton", &NotificationBadgeATB::m_AttachmentTabButton);
}

void NotificationBadgeATB::OnEnable() {
    UI::AttachmentTabButton* tab = m_AttachmentTabButton.Get();
    if (!tab) return;
    if (tab->WeaponData()) Initialize();
    _hostInitialized = tab->OnInitialize.Subscribe([this] { Initialize(); });
}

// Both subscriptions go, but the weapon and the last count stay, so a group still adds that count
// while the tab is disabled.
void NotificationBadgeATB::OnDisable() {
    Deinitialize();
    _hostInitialized.Reset();
    _weaponChanged.Reset();
}

// Weapon and type must both be in place before Refresh, which counts by the pair. Without a tab
// the weapon becomes null and the count 0.
void NotificationBadgeATB::Initialize() {
    _isInitialized = true;
    UI::AttachmentTabButton* tab = m_AttachmentTabButton.Get();
    SetWeaponData(tab ? tab->WeaponData() : nullptr);
    if (tab) _type = tab->AttachmentType;
    Refresh();
}

void NotificationBadgeATB::Deinitialize() { _isInitialized = false; }

void NotificationBadgeATB::SetWeaponData(Data::WeaponData* weaponData) {
    // Ends the link to the previous weapon even when the new one is null and nothing takes its
    // place.
    _weaponChanged.Reset();
    _weapon = weaponData;
    if (weaponData) _weaponChanged = weaponData->OnAttachmentNewStateChange.Subscribe([this] { Refresh(); });
}

void NotificationBadgeATB::Refresh() { SetCount(_weapon ? _weapon->GetTotalNumberOfNewAttachmentByType(_type) : 0); }

// ---- weapon cell ----

void NotificationBadgeWeapon::Reflect(engine::TypeBuilder<NotificationBadgeWeapon>& t) {
    t.Field("m_NotificationBadgeUI", &NotificationBadgeWeapon::m_NotificationBadgeUI)
        .Field("m_WeaponSelectionItem", &NotificationBadgeWeapon::m_WeaponSelectionItem);
}

void NotificationBadgeWeapon::Initialize() {
    _isInitialized = true;
    WeaponSelectionItem* cell = m_WeaponSelectionItem.Get();
    SetWeaponData(cell ? cell->WeaponData.Get() : nullptr);
    Refresh();
}

// Drops the weapon as well as its subscription, so the next Initialize binds afresh. The count is
// neither changed nor announced here.
void NotificationBadgeWeapon::Deinitialize() {
    if (!_isInitialized) return;
    _isInitialized = false;
    _weaponChanged.Reset();
    _weapon = nullptr;
}

void NotificationBadgeWeapon::SetWeaponData(Data::WeaponData* weaponData) {
    // Initialize may run many times for the same cell. The same weapon with a live subscription
    // needs no work, nor does null after null; the same weapon whose subscription has ended is
    // subscribed again.
    if (weaponData == _weapon.Get() && (_weaponChanged.Active() || !weaponData)) return;
    _weaponChanged.Reset();
    _weapon = weaponData;
    if (weaponData) _weaponChanged = weaponData->OnAttachmentNewStateChange.Subscribe([this] { Refresh(); });
}

void NotificationBadgeWeapon::Refresh() {
    Data::WeaponData* weapon = _weapon.Get();
    // A missing weapon, or one that takes no attachment type, counts as 0 without asking for its
    // total.
    SetCount(!weapon || weapon->HasNoAvailableAttachmentType() ? 0 : weapon->GetTotalNumberOfNewAttachment());
}

void NotificationBadgeWeapon::OnDestroy() { Deinitialize(); }

// ---- skin cell ----

void NotificationBadgeSkinButton::Reflect(engine::TypeBuilder<NotificationBadgeSkinButton>& t) {
    t.Field("m_NotificationBadgeUI", &NotificationBadgeSkinButton::m_NotificationBadgeUI)
        .Field("m_SkinSelectionItem", &NotificationBadgeSkinButton::m_SkinSelectionItem);
}

// Works like the attachment cell: data already present is read now, later bindings arrive through
// OnInitialize. PlayerData decides whether to read at once, while the count depends on PlayerSkin
// alone.
void NotificationBadgeSkinButton::OnEnable() {
    UI::SkinSelectionItem* cell = m_SkinSelectionItem.Get();
    if (!cell) return;
    if (cell->PlayerData) Initialize();
    _hostInitialized = cell->OnInitialize.Subscribe([this] { Initialize(); });
    if (cell->Button && _click == 0) _click = cell->Button->OnClick.AddListener(Life(), [this] { OnButtonClick(); });
}

void NotificationBadgeSkinButton::OnDisable() {
    Deinitialize();
    _hostInitialized.Reset();
    if (UI::SkinSelectionItem* cell = m_SkinSelectionItem.Get(); cell && cell->Button && _click != 0) cell->Button->OnClick.RemoveListener(_click);
    _click = 0;
}

void NotificationBadgeSkinButton::Initialize() {
    _isInitialized = true;
    UI::SkinSelectionItem* cell = m_SkinSelectionItem.Get();
    _skin = cell ? cell->PlayerSkin.Get() : nullptr;
    Refresh();
}

void NotificationBadgeSkinButton::Deinitialize() { _isInitialized = false; }

void NotificationBadgeSkinButton::Refresh() { SetCount(_skin && _skin->IsNew() ? 1 : 0); }

void NotificationBadgeSkinButton::OnButtonClick() {
    if (!_skin) return;
    if (_skin->IsNew()) _skin->SetSkinAsNew(false);
    // The skin's OnNewState is not subscribed to here, so the cell resets its own count after
    // clearing the flag.
    SetCount(0);
}

// ---- skins tab button ----

void NotificationBadgeSkinTabButton::Reflect(engine::TypeBuilder<NotificationBadgeSkinTabButton>& t) {
    t.Field("m_NotificationBadgeUI", &NotificationBadgeSkinTabButton::m_NotificationBadgeUI)
        .Field("m_PlayerCharactersUI", &NotificationBadgeSkinTabButton::m_PlayerCharactersUI);
}

void NotificationBadgeSkinTabButton::OnEnable() { Initialize(); }

// OnEnable reads the panel on show at that moment; this subscription picks up later changes of
// panel.
void NotificationBadgeSkinTabButton::Start() {
    // Follows the carousel for the badge's life.
    if (UI::PlayerCharactersUI* screen = m_PlayerCharactersUI.Get()) _screenRefreshed = screen->OnRefresh.Subscribe([this] { Initialize(); });
}

void NotificationBadgeSkinTabButton::OnDisable() { Deinitialize(); }

void NotificationBadgeSkinTabButton::Initialize() {
    UI::PlayerCharactersUI* screen = m_PlayerCharactersUI.Get();
    UI::PlayerCharacterPanel* panel = screen ? screen->CurrentlyShowingPanel() : nullptr;
    Characters::PlayerData* character = panel ? panel->PlayerData.Get() : nullptr;
    // With no panel or character on show, the previous character, its subscriptions and the count
    // stay as they are.
    if (!character) return;
    _isInitialized = true;
    SetPlayerData(character);
    Refresh();
}

void NotificationBadgeSkinTabButton::Deinitialize() {
    _isInitialized = false;
    UnsubscribeSkins();
}

void NotificationBadgeSkinTabButton::UnsubscribeSkins() { _skinChanged.clear(); }

// Moves the skin subscriptions from the old character to the new one. The old ones go first, so
// skins of a character no longer on show cannot trigger a recount; null only unsubscribes.
void NotificationBadgeSkinTabButton::SetPlayerData(Characters::PlayerData* playerData) {
    UnsubscribeSkins();
    _character = playerData;
    if (!playerData) return;
    std::vector<const Characters::PlayerSkin*> seen;
    for (const auto& skin : playerData->Skins) {
        // One handler per distinct skin: a list of A, null, B, A gives two subscriptions. A second
        // one on A would recount and announce twice for a single change.
        if (!skin || std::find(seen.begin(), seen.end(), skin.Get()) != seen.end()) continue;
        seen.push_back(skin.Get());
        _skinChanged.push_back(skin->OnNewState.Subscribe([this] { Refresh(); }));
    }
}

void NotificationBadgeSkinTabButton::Refresh() { SetCount(_character ? _character->GetTotalNumberOfNewSkins() : 0); }

// ---- every character ----

void NotificationBadgeCharacters::Reflect(engine::TypeBuilder<NotificationBadgeCharacters>& t) {
    t.Field("m_NotificationBadgeUI", &NotificationBadgeCharacters::m_NotificationBadgeUI);
}

void NotificationBadgeCharacters::OnEnable() { Initialize(); }

void NotificationBadgeCharacters::OnDisable() { Deinitialize(); }

// Rebuilds both lists from scratch, so repeated calls add no second handlers. Without a
// PlayerManager the lists stay empty and the count becomes 0.
void NotificationBadgeCharacters::Initialize() {
    _isInitialized = true;
    _skinChanged.clear();
    _characters.clear();
    if (Characters::PlayerManager* manager = Characters::PlayerManager::Instance) {
        // Shared by all characters, not kept per character, so a skin that two of them list is
        // still subscribed to once.
        std::vector<const Characters::PlayerSkin*> seen;
        for (const auto& character : manager->CharacterDatas) {
            if (!character) continue;
            _characters.push_back(character);
            for (const auto& skin : character->Skins) {
                if (!skin || std::find(seen.begin(), seen.end(), skin.Get()) != seen.end()) continue;
                seen.push_back(skin.Get());
                _skinChanged.push_back(skin->OnNewState.Subscribe([this] { Refresh(); }));
            }
        }
    }
    Refresh();
}

// The character list is kept, so Refresh can still count; only the skin handlers go.
void NotificationBadgeCharacters::Deinitialize() {
    _isInitialized = false;
    _skinChanged.clear();
}

void NotificationBadgeCharacters::Refresh() {
    int count = 0;
    for (const auto& character : _characters)
        if (character) count += character->GetTotalNumberOfNewSkins();
    SetCount(count);
}

// ---- group ----

void NotificationGroupBadge::Reflect(engine::TypeBuilder<NotificationGroupBadge>& t) {
    t.Field("m_NotificationBadgeUI", &NotificationGroupBadge::m_NotificationBadgeUI).Field("m_Transforms", &NotificationGroupBadge::m_Transforms);
}

void NotificationGroupBadge::Awake() { Initialize(); }

void NotificationGroupBadge::OnDestroy() { Deinitialize(); }

std::vector<INotificationBadge*> NotificationGroupBadge::Children() const {
    std::vector<INotificationBadge*> out;
    for (const Child& child : _children)
        if (INotificationBadge* badge = child.Get()) out.push_back(badge);
    return out;
}

// Finds the badges on the listed transforms, initialises each, subscribes to it and then sums. An
// empty list leaves the flag, the children and the count untouched.
void NotificationGroupBadge::Initialize() {
    if (m_Transforms.empty()) return;
    _isInitialized = true;
    _children.clear();
    for (const auto& transform : m_Transforms) {
        if (!transform) continue;
        INotificationBadge* badge = transform->GetObject().GetComponent<INotificationBadge>();
        // The interface pointer cannot tell whether its object still exists, so the component is
        // kept in a Ref beside it and Child::Get checks that first. The group itself is skipped,
        // or its Initialize would call itself without end.
        auto* component = dynamic_cast<engine::Component*>(badge);
        if (!badge || !component || badge == static_cast<INotificationBadge*>(this)) continue;
        _children.push_back({engine::Ref<engine::Component>(component), badge});
    }
    // Loops over a copy, because a child's Initialize raises events, and a handler that led back
    // here would rebuild _children in the middle of the loop.
    for (const Child& child : std::vector<Child>(_children)) {
        INotificationBadge* badge = child.Get();
        if (!badge) continue;
        badge->Initialize();
        // _subscribed outlives the rebuilt child list, so a badge found again on a second
        // Initialize does not get a second handler.
        const bool subscribed = std::any_of(_subscribed.begin(), _subscribed.end(), [&](const Child& s) { return s.Get() == badge; });
        if (!subscribed) {
            _childSubscriptions.push_back(badge->OnNotificationUpdate().Subscribe([this] { OnChildNotificationUpdate(); }));
            _subscribed.push_back(child);
        }
    }
    // On the first pass the children counted before the group was listening, so their sum is taken
    // here.
    Refresh();
}

// Passes the call down to the children but keeps them and their subscriptions, which is why
// Initialize checks _subscribed before adding more.
void NotificationGroupBadge::Deinitialize() {
    if (!_isInitialized) return;
    _isInitialized = false;
    for (const Child& child : std::vector<Child>(_children))
        if (INotificationBadge* badge = child.Get()) badge->Deinitialize();
}

// Children showing 2, 0 and 3 give 5; a destroyed child is skipped. SetCount then raises this
// group's own event, which makes a group above it recount.
void NotificationGroupBadge::Refresh() {
    int count = 0;
    for (const Child& child : _children)
        if (INotificationBadge* badge = child.Get()) count += badge->NumberOfNotification();
    SetCount(count);
}

void NotificationGroupBadge::OnChildNotificationUpdate() { Refresh(); }

void NotificationGroupBadge::AddRectTransformItem(engine::RectTransform* rectTransform) { m_Transforms.emplace_back(rectTransform); }

void NotificationGroupBadge::OnTransformListValueChanged() {
    // Removes empty entries and transforms without a badge. Only the list changes; _children
    // follows at the next Initialize.
    std::erase_if(m_Transforms, [](const engine::Ref<engine::RectTransform>& t) { return !t || !t->GetObject().GetComponent<INotificationBadge>(); });
}

// ---- dot ----

void NotificationDot::Reflect(engine::TypeBuilder<NotificationDot>& t) {
    t.Field("m_UpScale", &NotificationDot::m_UpScale)
        .Field("m_ScaleDuration", &NotificationDot::m_ScaleDuration)
        .Field("m_ScaleUpEase", &NotificationDot::m_ScaleUpEase)
        .Field("m_ScaleDownEase", &NotificationDot::m_ScaleDownEase);
}

void NotificationDot::OnEnable() {
    // OnEnable can run again while the last sequence is still alive, and two of them would both
    // drive the same scale.
    _sequence.Kill();
    engine::Transform& transform = GetTransform();
    // With the default values the dot grows to 1.15 in 0.25 s and shrinks back in 0.25 s, a cycle
    // of half a second. It ends at 1.0, so Restart repeats without a visible jump.
    _sequence = engine::Tweens::Sequence()
                    .Append(engine::DOScale(transform, m_UpScale, m_ScaleDuration).SetEase(m_ScaleUpEase))
                    .Append(engine::DOScale(transform, 1.0f, m_ScaleDuration).SetEase(m_ScaleDownEase))
                    .SetLoops(-1, engine::LoopType::Restart)
                    .SetLink(Life());
}

void NotificationDot::OnDestroy() { _sequence.Kill(); }

}  // namespace Dorvane::Notification
