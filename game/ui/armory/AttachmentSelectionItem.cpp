/*
 * Handles one attachment cell: its equip and unlock buttons, its growth when selected and its ad
 * icon. Initialize binds the cell to a weapon and an attachment and may be called again for other
 * data. An unlock, direct or through a rewarded ad, ends in Unlock, which then equips; the parent
 * AttachmentTab carries out the equipping. PopIn and PopOut animate scale and background height in
 * separate tweens, and each new tween first kills the one before it.
 */
#include "game/ui/armory/AttachmentSelectionItem.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/progression/WeaponData.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonPlus.h"
#include "game/ui/armory/AttachmentTabs.h"

#include <algorithm>

namespace Dorvane {

void AttachmentSelectionItem::Reflect(engine::TypeBuilder<AttachmentSelectionItem>& t) {
    t.Field("m_EquipButton", &AttachmentSelectionItem::m_EquipButton);
    t.Field("m_UnlockRvBtn", &AttachmentSelectionItem::m_UnlockRvBtn);
    t.Field("m_IconImage", &AttachmentSelectionItem::m_IconImage);
    t.Field("m_AttachmentEquipSFX", &AttachmentSelectionItem::m_AttachmentEquipSFX);
    t.Field("m_AdIcon", &AttachmentSelectionItem::m_AdIcon);
    t.Field("m_CanPop", &AttachmentSelectionItem::m_CanPop);
    t.Field("m_SizeIncreaseDuration", &AttachmentSelectionItem::m_SizeIncreaseDuration);
    t.Field("m_SizeResetDuration", &AttachmentSelectionItem::m_SizeResetDuration);
    t.Field("m_IncreaseBgSize", &AttachmentSelectionItem::m_IncreaseBgSize);
    t.Field("m_Backgrounds", &AttachmentSelectionItem::m_Backgrounds);
}

// Found in the parents on first use and then kept. A failed search is not remembered, so the next
// call looks again.
UI::AttachmentTab* AttachmentSelectionItem::AttachmentTab() {
    if (!_attachmentTab) _attachmentTab.Reset(GetComponentInParent<UI::AttachmentTab>(true));
    return _attachmentTab.Get();
}

void AttachmentSelectionItem::Awake() {
    HideAdIcon();
    if (m_EquipButton) _equipListener = m_EquipButton->OnClick.AddListener(Life(), [this] { Equip(); });
}

void AttachmentSelectionItem::OnDestroy() {
    if (m_EquipButton && _equipListener) m_EquipButton->OnClick.RemoveListener(_equipListener);
}

// Both references are set before OnInitialize is raised, so its handlers already see the new
// weapon and attachment.
void AttachmentSelectionItem::Initialize(Data::WeaponData* weaponData, Data::AttachmentData* attachmentData) {
    HideAdIcon();
    _weaponData.Reset(weaponData);
    _attachmentData.Reset(attachmentData);
    OnInitialize.Raise();
    // Once for the cell's life, however often the grid is filled again.
    if (m_UnlockRvBtn && !_unlockListener) _unlockListener = m_UnlockRvBtn->OnClick.AddListener(Life(), [this] { OnUnlockClick(); });
}

void AttachmentSelectionItem::SetIcon(const std::string& sprite) {
    if (m_IconImage) m_IconImage->SetSprite(sprite);
}

void AttachmentSelectionItem::OnUnlockClick() {
    AudioManager::ButtonClick();
    // A button that is not an ad button unlocks at once. For an ad button the unlock waits for the
    // reward callback, and without an AdManager the cell stays locked.
    if (!m_UnlockRvBtn || !m_UnlockRvBtn->IsAdButton()) {
        Unlock();
        return;
    }
    Ads::AdManager* ads = Ads::AdManager::Instance;
    if (!ads) return;
    // The ad outlasts this call, so the callback tests its reference to the cell before touching
    // it.
    engine::Ref<AttachmentSelectionItem> self(this);
    ads->ShowRewardAd(Ads::AdIds::rv_attachment_equip, [self] {
        if (self) self->Unlock();
    });
}

// Records the unlock on the weapon and clears the lock before equipping. The buttons are swapped
// last, when Equip has already disabled the equip button, so it appears in its equipped state.
void AttachmentSelectionItem::Unlock() {
    if (Data::WeaponData* weapon = _weaponData.Get()) weapon->UnlockAttachment(_attachmentData.Get(), false);
    SetLocked(false);
    Equip();
    if (m_UnlockRvBtn) m_UnlockRvBtn->GetObject().SetActive(false);
    if (m_EquipButton) m_EquipButton->GetObject().SetActive(true);
}

// Does not test the lock itself: PopIn shows the equip button only on unlocked cells, and Unlock
// clears the lock beforehand.
void AttachmentSelectionItem::Equip() {
    HideAdIcon();
    if (m_EquipButton) m_EquipButton->SetInteractable(false);
    if (UI::AttachmentTab* tab = AttachmentTab()) tab->Equip(this);
    if (!m_AttachmentEquipSFX.empty()) AudioManager::Play(m_AttachmentEquipSFX, 1.0f);
}

void AttachmentSelectionItem::PopIn() {
    if (!m_CanPop) return;
    // Changes the cell's place among its siblings, so nothing may count on its child index staying
    // the same after a pop.
    GetObject().SetAsLastSibling();
    if (m_EquipButton) {
        // An unlocked cell shows the equip button, disabled if already equipped, and a locked one
        // shows the unlock button instead.
        m_EquipButton->SetInteractable(!Equipped());
        m_EquipButton->GetObject().SetActive(!Locked());
    }
    if (m_UnlockRvBtn) {
        m_UnlockRvBtn->GetObject().SetActive(Locked());
        if (Locked()) m_UnlockRvBtn->ButtonShown(Ads::AdIds::rv_attachment_equip);
    }
    SetSize(kPoppedScale, m_SizeIncreaseDuration, false, nullptr);
    engine::Ref<AttachmentSelectionItem> self(this);
    // The ad icon waits for the background to finish growing. ShowAdIcon tests the lock again
    // then, since the cell may have been unlocked in the meantime.
    SetBackgroundSize(m_IncreaseBgSize, m_SizeIncreaseDuration, false, [self] {
        if (self) self->ShowAdIcon();
    });
}

// Reverses PopIn: the icon goes at once, while scale and height return over m_SizeResetDuration,
// or in this call when immediate is set.
void AttachmentSelectionItem::PopOut(bool immediate) {
    if (!m_CanPop) return;
    HideAdIcon();
    SetSize(1.0f, m_SizeResetDuration, immediate, nullptr);
    SetBackgroundSize(SIZE_Y, m_SizeResetDuration, immediate, nullptr);
}

// With immediate set, onComplete runs before this method returns; otherwise it runs when the tween
// ends.
void AttachmentSelectionItem::SetSize(float size, float duration, bool immediate, std::function<void()> onComplete) {
    _sizeTween.Kill();
    engine::Transform& transform = GetObject().GetTransform();
    if (immediate) {
        transform.SetLocalScale(engine::Vec3(size));
        if (onComplete) onComplete();
        return;
    }
    _sizeTween = engine::DOScale(transform, size, duration).SetEase(engine::Ease::OutSine).SetUpdate(true);
    if (onComplete) _sizeTween.OnComplete(std::move(onComplete));
}

void AttachmentSelectionItem::SetBackgroundSize(float sizeY, float duration, bool immediate, std::function<void()> onComplete) {
    _backgroundTween.Kill();
    engine::RectTransform* background = m_Backgrounds.Get();
    // Without a background there is nothing to animate, but onComplete still runs, so PopIn still
    // gets to show the icon.
    if (!background) {
        if (onComplete) onComplete();
        return;
    }
    if (immediate) {
        background->SetInsetAndSizeFromParentEdge(engine::RectEdge::Top, 0.0f, sizeY);
        if (onComplete) onComplete();
        return;
    }
    // Starts from the present height, so a cell popped out halfway through growing shrinks from
    // where it is without a jump.
    const float start = background->Rect().height;
    engine::Ref<engine::RectTransform> rect(background);
    // The tween runs from 0 to 1 and the height is worked out from it: from 100 to 160, a value of
    // 0.5 gives 130. The inset from the top edge stays 0, so the top holds still.
    _backgroundTween = engine::Tweens::To<float>([] { return 0.0f; },
                                                 [rect, start, sizeY](float value) {
                                                     if (!rect) return;
                                                     const float t = std::clamp(value, 0.0f, 1.0f);
                                                     rect->SetInsetAndSizeFromParentEdge(engine::RectEdge::Top, 0.0f, start + t * (sizeY - start));
                                                 },
                                                 1.0f, duration)
                           .SetEase(engine::Ease::OutSine)
                           .SetUpdate(true)
                           .SetLink(Life());
    if (onComplete) _backgroundTween.OnComplete(std::move(onComplete));
}

bool AttachmentSelectionItem::AdIconShown() const { return m_AdIcon && m_AdIcon->GetObject().ActiveSelf(); }

void AttachmentSelectionItem::ShowAdIcon() {
    if (!m_CanPop || !Locked() || !m_AdIcon) return;
    m_AdIcon->SetMaskable(false);
    engine::Transform& icon = m_AdIcon->GetObject().GetTransform();
    // Set to zero before the object is activated, so the icon does not appear at full size before
    // it grows.
    icon.SetLocalScale(engine::Vec3(0.0f));
    m_AdIcon->GetObject().SetActive(true);
    _adIconTween.Kill();
    _adIconTween = engine::DOScale(icon, 1.0f, kAdIconDuration).SetEase(engine::Ease::OutSine).SetUpdate(true);
}

// Stops the growth before switching the icon off. It also runs from Awake and Initialize, so a
// reused cell does not keep the icon of its former attachment.
void AttachmentSelectionItem::HideAdIcon() {
    _adIconTween.Kill();
    if (m_AdIcon) m_AdIcon->GetObject().SetActive(false);
}

}  // namespace Dorvane
