#pragma once
// One cell of an attachment tab: the attachment's icon with the selection marks. A tap enlarges it and
// shows Equip, or while the attachment is locked an unlock button (a rewarded ad when it is an ad
// button) that unlocks and equips it. Unlocking here does not mark the attachment new.
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/armory/SelectionItem.h"

#include <functional>
#include <string>

namespace Dorvane::Ads {
class ButtonPlus;
}
namespace Dorvane::Data {
class AttachmentData;
class WeaponData;
}  // namespace Dorvane::Data
namespace Dorvane::UI {
class AttachmentTab;
}

namespace Dorvane {

class AttachmentSelectionItem : public SelectionItem {
    DORVANE_OBJECT(AttachmentSelectionItem, SelectionItem)

public:
    static constexpr float SIZE_Y = 240.0f;
    static constexpr float kPoppedScale = 1.1f;
    static constexpr float kAdIconDuration = 0.15f;

    engine::Ref<engine::Button> m_EquipButton;
    engine::Ref<Ads::ButtonPlus> m_UnlockRvBtn;
    engine::Ref<engine::Image> m_IconImage;
    std::string m_AttachmentEquipSFX;
    engine::Ref<engine::Image> m_AdIcon;
    bool m_CanPop = true;
    float m_SizeIncreaseDuration = 0.2f;
    float m_SizeResetDuration = 0.15f;
    float m_IncreaseBgSize = 350.0f;
    engine::Ref<engine::RectTransform> m_Backgrounds;
    engine::Event<AttachmentSelectionItem> OnInitialize;

    void Initialize(Data::WeaponData* weaponData, Data::AttachmentData* attachmentData);
    void PopIn();
    void PopOut(bool immediate);
    void SetIcon(const std::string& sprite);
    void Equip();
    void OnUnlockClick();
    void Unlock();

    Data::WeaponData* WeaponData() const { return _weaponData.Get(); }
    Data::AttachmentData* AttachmentData() const { return _attachmentData.Get(); }
    UI::AttachmentTab* AttachmentTab();
    bool AdIconShown() const;

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<AttachmentSelectionItem>& t);

private:
    void ShowAdIcon();
    void HideAdIcon();
    void SetSize(float size, float duration, bool immediate, std::function<void()> onComplete);
    void SetBackgroundSize(float sizeY, float duration, bool immediate, std::function<void()> onComplete);

    engine::Ref<Data::WeaponData> _weaponData;
    engine::Ref<Data::AttachmentData> _attachmentData;
    engine::Ref<UI::AttachmentTab> _attachmentTab;
    engine::ListenerId _equipListener = 0;
    engine::ListenerId _unlockListener = 0;
    engine::Tween _backgroundTween;
    engine::Tween _sizeTween;
    engine::Tween _adIconTween;
};

}  // namespace Dorvane
