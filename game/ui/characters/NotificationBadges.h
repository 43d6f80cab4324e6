#pragma once
// The "new" count badges of the menu's buttons and cells: skins granted and not yet looked at, and
// attachments flagged new on a weapon. A leaf badge counts the flags its data assets keep; a group adds
// up the badges of other buttons (groups nest), so a tab shows the sum of what lies below it. Tapping a
// cell that shows a new item clears its flag and every badge that counts it recounts.
//
// Every badge announces each recount (OnNotificationUpdate), so a group over it never keeps counting a
// flag that was cleared; the handlers a badge adds on enable are its own subscriptions and all go on
// disable, so enabling and disabling never piles them up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"
#include "game/progression/WeaponTypes.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace Dorvane {
class AttachmentSelectionItem;
class WeaponSelectionItem;
}  // namespace Dorvane
namespace Dorvane::Data {
class AttachmentData;
class WeaponData;
}  // namespace Dorvane::Data
namespace Dorvane::Characters {
class PlayerData;
class PlayerSkin;
}  // namespace Dorvane::Characters
namespace Dorvane::UI {
class AttachmentTabButton;
class PlayerCharactersUI;
class SkinSelectionItem;
}  // namespace Dorvane::UI

namespace Dorvane::Notification {

class INotificationBadge {
public:
    virtual ~INotificationBadge() = default;
    // Raised when the badge's count may have changed.
    virtual engine::EventSink<>& OnNotificationUpdate() = 0;
    virtual int NumberOfNotification() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

// The badge widget: the count in a small image that pulses while shown.
class NotificationBadgeUI : public engine::Component {
    DORVANE_OBJECT(NotificationBadgeUI, engine::Component)

public:
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 1.0f;

    bool m_ScaleEffect = true;
    engine::Ref<engine::Image> m_Badge;
    engine::Ref<engine::Text> m_CountText;

    void ShowIfNeeded(int numberOfNotification);
    void Show(int numberOfNotification);
    void Hide();
    bool Pulsing() const { return _pulse.IsActive(); }

    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<NotificationBadgeUI>& t);

private:
    engine::Tween _pulse;
};

// What every badge keeps: its count, its initialised flag and its update event.
class NotificationBadge : public engine::Component, public INotificationBadge {
    DORVANE_OBJECT(NotificationBadge, engine::Component)

public:
    engine::EventSink<>& OnNotificationUpdate() override { return _onNotificationUpdate; }
    int NumberOfNotification() const override { return _numberOfNotification; }
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize() override {}
    void Deinitialize() override {}

protected:
    virtual NotificationBadgeUI* Widget() const { return nullptr; }
    // Stores and shows the count, then announces it.
    void SetCount(int count);
    void RaiseUpdate() { _onNotificationUpdate.Raise(); }

    bool _isInitialized = false;
    int _numberOfNotification = 0;

private:
    engine::Event<NotificationBadge> _onNotificationUpdate;
};

// An attachment cell: 1 while its attachment is flagged new on its weapon.
class NotificaitonBadgeAB : public NotificationBadge {
    DORVANE_OBJECT(NotificaitonBadgeAB, NotificationBadge)

public:
    engine::Ref<NotificationBadgeUI> m_NotificationBadgeUI;
    engine::Ref<AttachmentSelectionItem> m_AttachmentSelectionItem;

    void Initialize() override;
    void Deinitialize() override;
    void Refresh();
    void OnButtonClick();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<NotificaitonBadgeAB>& t);

protected:
    NotificationBadgeUI* Widget() const override { return m_NotificationBadgeUI.Get(); }

private:
    engine::Ref<Data::WeaponData> _weapon;
    engine::Ref<Data::AttachmentData> _attachment;
    engine::Subscription _hostInitialized;
    engine::ListenerId _click = 0;
};

// An attachment tab button: the weapon's new attachments of the tab's type.
class NotificationBadgeATB : public NotificationBadge {
    DORVANE_OBJECT(NotificationBadgeATB, NotificationBadge)

public:
    engine::Ref<NotificationBadgeUI> m_MNotificationBadgeUI;
    engine::Ref<UI::AttachmentTabButton> m_AttachmentTabButton;

    void Initialize() override;
    void Deinitialize() override;
    void SetWeaponData(Data::WeaponData* weaponData);
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<NotificationBadgeATB>& t);

protected:
    NotificationBadgeUI* Widget() const override { return m_MNotificationBadgeUI.Get(); }

private:
    engine::Ref<Data::WeaponData> _weapon;
    Data::AttachmentType _type = Data::AttachmentType::Scope;
    engine::Subscription _hostInitialized;
    engine::Subscription _weaponChanged;
};

// A weapon cell: the weapon's new attachments that are not skins; none when it takes no attachment.
// It starts only through a group that lists it.
class NotificationBadgeWeapon : public NotificationBadge {
    DORVANE_OBJECT(NotificationBadgeWeapon, NotificationBadge)

public:
    engine::Ref<NotificationBadgeUI> m_NotificationBadgeUI;
    engine::Ref<WeaponSelectionItem> m_WeaponSelectionItem;

    void Initialize() override;
    void Deinitialize() override;
    void SetWeaponData(Data::WeaponData* weaponData);
    void Refresh();

    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<NotificationBadgeWeapon>& t);

protected:
    NotificationBadgeUI* Widget() const override { return m_NotificationBadgeUI.Get(); }

private:
    engine::Ref<Data::WeaponData> _weapon;
    engine::Subscription _weaponChanged;
};

// A skin cell: 1 while its skin is new.
class NotificationBadgeSkinButton : public NotificationBadge {
    DORVANE_OBJECT(NotificationBadgeSkinButton, NotificationBadge)

public:
    engine::Ref<NotificationBadgeUI> m_NotificationBadgeUI;
    engine::Ref<UI::SkinSelectionItem> m_SkinSelectionItem;

    void Initialize() override;
    void Deinitialize() override;
    void Refresh();
    void OnButtonClick();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<NotificationBadgeSkinButton>& t);

protected:
    NotificationBadgeUI* Widget() const override { return m_NotificationBadgeUI.Get(); }

private:
    engine::Ref<Characters::PlayerSkin> _skin;
    engine::Subscription _hostInitialized;
    engine::ListenerId _click = 0;
};

// The skins tab button of the characters screen: the new skins of the character on show.
class NotificationBadgeSkinTabButton : public NotificationBadge {
    DORVANE_OBJECT(NotificationBadgeSkinTabButton, NotificationBadge)

public:
    engine::Ref<NotificationBadgeUI> m_NotificationBadgeUI;
    engine::Ref<UI::PlayerCharactersUI> m_PlayerCharactersUI;

    void Initialize() override;
    void Deinitialize() override;
    void SetPlayerData(Characters::PlayerData* playerData);
    void Refresh();
    Characters::PlayerData* Character() const { return _character.Get(); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<NotificationBadgeSkinTabButton>& t);

protected:
    NotificationBadgeUI* Widget() const override { return m_NotificationBadgeUI.Get(); }

private:
    void UnsubscribeSkins();

    engine::Ref<Characters::PlayerData> _character;
    std::vector<engine::Subscription> _skinChanged;
    engine::Subscription _screenRefreshed;
};

// Every character's new skins.
class NotificationBadgeCharacters : public NotificationBadge {
    DORVANE_OBJECT(NotificationBadgeCharacters, NotificationBadge)

public:
    engine::Ref<NotificationBadgeUI> m_NotificationBadgeUI;

    void Initialize() override;
    void Deinitialize() override;
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<NotificationBadgeCharacters>& t);

protected:
    NotificationBadgeUI* Widget() const override { return m_NotificationBadgeUI.Get(); }

private:
    std::vector<engine::Ref<Characters::PlayerData>> _characters;
    std::vector<engine::Subscription> _skinChanged;
};

// The sum of other badges, found on m_Transforms; groups nest.
class NotificationGroupBadge : public NotificationBadge {
    DORVANE_OBJECT(NotificationGroupBadge, NotificationBadge)

public:
    engine::Ref<NotificationBadgeUI> m_NotificationBadgeUI;
    std::vector<engine::Ref<engine::RectTransform>> m_Transforms;

    void Initialize() override;
    void Deinitialize() override;
    void Refresh();
    // Authoring.
    void AddRectTransformItem(engine::RectTransform* rectTransform);
    void ClearTransforms() { m_Transforms.clear(); }
    void OnTransformListValueChanged();

    // The badges found on m_Transforms at the last Initialize that still exist.
    std::vector<INotificationBadge*> Children() const;

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<NotificationGroupBadge>& t);

protected:
    NotificationBadgeUI* Widget() const override { return m_NotificationBadgeUI.Get(); }

private:
    void OnChildNotificationUpdate();

    struct Child {
        engine::Ref<engine::Component> component;
        INotificationBadge* badge = nullptr;
        INotificationBadge* Get() const { return component ? badge : nullptr; }
    };
    std::vector<Child> _children;
    std::vector<Child> _subscribed;
    std::vector<engine::Subscription> _childSubscriptions;
};

// A pulsing dot without a count.
class NotificationDot : public engine::Component {
    DORVANE_OBJECT(NotificationDot, engine::Component)

public:
    float m_UpScale = 1.15f;
    float m_ScaleDuration = 0.25f;
    engine::Ease m_ScaleUpEase = engine::Ease::Linear;
    engine::Ease m_ScaleDownEase = engine::Ease::Linear;

    bool Pulsing() const { return _sequence.IsActive(); }

    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<NotificationDot>& t);

private:
    engine::Sequence _sequence;
};

}  // namespace Dorvane::Notification
