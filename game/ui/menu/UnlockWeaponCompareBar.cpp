/*
 * Fills one comparison row from a signed change and two bar amounts, and looks up the maxima for a
 * weapon class. UpdateBarData takes the colour and the old bar's target from the sign of the
 * change, sets the text, then restarts both bar tweens through FillFromEmpty. The tweens are kept
 * as members so that the next call can stop them. The row does no scaling itself: its caller
 * passes amounts already fit for a bar.
 */
#include "game/ui/menu/UnlockWeaponCompareBar.h"

#include "engine/core/RefCodec.h"
#include "engine/tween/Tweens.h"
#include "game/ui/menu/ValueRange.h"

#include <cmath>

namespace Dorvane {

void UnlockWeaponCompareBar::Reflect(engine::TypeBuilder<UnlockWeaponCompareBar>& t) {
    t.Field("m_TypeText", &UnlockWeaponCompareBar::m_TypeText);
    t.Field("m_UpdateAmountText", &UnlockWeaponCompareBar::m_UpdateAmountText);
    t.Field("m_StatusIcon", &UnlockWeaponCompareBar::m_StatusIcon);
    t.Field("m_OldBar", &UnlockWeaponCompareBar::m_OldBar);
    t.Field("m_UpdateBar", &UnlockWeaponCompareBar::m_UpdateBar);
    t.Field("m_OldBarFillDuration", &UnlockWeaponCompareBar::m_OldBarFillDuration);
    t.Field("m_NewBarFillDuration", &UnlockWeaponCompareBar::m_NewBarFillDuration);
    t.Field("m_StatusIconSprite", &UnlockWeaponCompareBar::m_StatusIconSprite);
    t.Field("m_IncreaseColor", &UnlockWeaponCompareBar::m_IncreaseColor);
    t.Field("m_DecreaseColor", &UnlockWeaponCompareBar::m_DecreaseColor);
}

namespace {

// Sets the bar to 0 right away, so a row used again starts empty rather than at its last fill. A
// missing bar gives a default tween, and the callbacks test their own Ref because the image may go
// away while the tween runs.
engine::Tween FillFromEmpty(const engine::Ref<engine::Image>& bar, float to, float duration) {
    if (!bar) return {};
    bar->SetFillAmount(0.0f);
    engine::Ref<engine::Image> target = bar;
    return engine::Tweens::To<float>([target] { return target ? target->FillAmount() : 0.0f; },
                                     [target](float f) {
                                         if (target) target->SetFillAmount(f);
                                     },
                                     to, duration);
}

}  // namespace

void UnlockWeaponCompareBar::UpdateBarData(const std::string& typeText, float updateAmount, float oldAmount, float newAmount,
                                           const std::string& attachOperator) {
    if (m_StatusIcon) m_StatusIcon->SetSprite(m_StatusIconSprite);
    // The sign of updateAmount alone decides the direction; the two bar amounts are not compared.
    // A change of 0 takes the increase colour.
    const bool decrease = updateAmount < 0.0f;
    const engine::Color color = decrease ? m_DecreaseColor : m_IncreaseColor;
    if (decrease && m_StatusIcon) m_StatusIcon->GetTransform().SetLocalEulerAngles(engine::Vec3(0.0f));
    // On a decrease both bars stop at the new amount, so the lost part is not drawn. A rise from
    // 0.4 to 0.6 fills them to 0.4 and 0.6; a fall from 0.6 to 0.4 fills both to 0.4.
    const float oldTarget = decrease ? newAmount : oldAmount;
    if (m_TypeText) m_TypeText->SetText(typeText);
    if (m_UpdateAmountText) {
        // The text drops the minus sign and leaves the direction to the colour: -12 with "%" reads
        // "12%".
        m_UpdateAmountText->SetText(UI::StatNumberText(std::fabs(updateAmount)) + attachOperator);
        m_UpdateAmountText->SetColor(color);
    }
    if (m_StatusIcon) m_StatusIcon->SetColor(color);
    // Both old tweens end before FillFromEmpty resets the bars, otherwise they would go on writing
    // the same fill amounts.
    _oldFill.Kill();
    _newFill.Kill();
    _oldFill = FillFromEmpty(m_OldBar, oldTarget, m_OldBarFillDuration).SetLink(Life());
    _newFill = FillFromEmpty(m_UpdateBar, newAmount, m_NewBarFillDuration).SetLink(Life());
}

}  // namespace Dorvane

namespace Dorvane::UI {

void UnlockWeaponMaxData::Max::Reflect(engine::TypeBuilder<Max>& t) {
    t.Field("m_WeaponClass", &Max::m_WeaponClass);
    t.Field("m_MaxAccuracy", &Max::m_MaxAccuracy);
    t.Field("m_MaxDamage", &Max::m_MaxDamage);
    t.Field("m_MaxAmmo", &Max::m_MaxAmmo);
}

void UnlockWeaponMaxData::Reflect(engine::TypeBuilder<UnlockWeaponMaxData>& t) { t.Field("m_MaxWeaponData", &UnlockWeaponMaxData::m_MaxWeaponData); }

// The list is searched in order, so with two entries for one class the first wins. The result is a
// copy, and changing it does not touch the list.
UnlockWeaponMaxData::Max UnlockWeaponMaxData::For(Data::WeaponClass weaponClass) const {
    for (const Max& max : m_MaxWeaponData)
        if (max.m_WeaponClass == weaponClass) return max;
    Max none;
    // A default Max names Pistol, so the requested class is written in to keep the fallback
    // consistent with the question.
    none.m_WeaponClass = weaponClass;
    return none;
}

}  // namespace Dorvane::UI
