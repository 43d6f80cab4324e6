/*
 * Animates a rect's scale towards a pressed size on pointer down and back to its resting size on
 * pointer up. Both handlers go through PopTo, which replaces the running tween, so a release in
 * mid-press starts from the scale reached so far.
 */
#include "framework/ButtonClickPop.h"

#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace KorvaKit::UI {

void ButtonClickPop::Reflect(engine::TypeBuilder<ButtonClickPop>& t) {
    t.Field("m_RootRect", &ButtonClickPop::m_RootRect);
    t.Field("m_Button", &ButtonClickPop::m_Button);
    t.Field("m_DisableWhenNotInteractable", &ButtonClickPop::m_DisableWhenNotInteractable);
    t.Field("m_KeepInitialScale", &ButtonClickPop::m_KeepInitialScale);
    t.Field("m_ButtonPopData", &ButtonClickPop::m_ButtonPopData);
}

void ButtonClickPop::Awake() {
    if (!m_RootRect) engine::log::Error("ButtonClickPop '{}': m_RootRect is not set; no pop", GetObject().Name());
    if (!m_ButtonPopData)
        engine::log::Warning("ButtonClickPop '{}': m_ButtonPopData is not set; the default pop is used", GetObject().Name());
    // Captured once, before any pop has altered the scale; later changes to the rect's scale are
    // not picked up.
    if (m_KeepInitialScale && m_RootRect) initialScale = m_RootRect->LocalScale();
}

void ButtonClickPop::UseOwnObject() {
    m_RootRect.Reset(GetObject().GetComponent<engine::RectTransform>());
    m_Button.Reset(GetObject().GetComponent<engine::Button>());
}

void ButtonClickPop::OnPointerDown(engine::PointerEventData&) {
    if (Suppressed()) return;
    // The target comes from the resting scale, not the current one, so quick presses do not
    // compound: with 1 and a ClickScale of 0.9, a second press aims at 0.9 again, not 0.81.
    PopTo(initialScale * Data().ClickScale, Data().DownData);
}

void ButtonClickPop::OnPointerUp(engine::PointerEventData&) {
    if (Suppressed()) return;
    PopTo(initialScale, Data().UpData);
}

bool ButtonClickPop::Suppressed() const {
    // Without a button there is nothing to ask, so the pop plays.
    return m_DisableWhenNotInteractable && m_Button && !m_Button->Interactable();
}

const ButtonClickPopData& ButtonClickPop::Data() const {
    static const ButtonClickPopData defaults;
    const ButtonClickPopData* data = m_ButtonPopData.Get();
    return data ? *data : defaults;
}

void ButtonClickPop::PopTo(engine::Vec3 scale, const ButtonClickPopData::PopAnimationData& data) {
    // The lambdas copy this reference instead of capturing `this`, and test it on each call
    // because the rect may die while the tween runs.
    engine::Ref<engine::RectTransform> rect = m_RootRect;
    if (!rect) return;
    // The old tween must stop first, or both would write the same scale.
    popTween.Kill();
    popTween = engine::Tweens::To<engine::Vec3>([rect] { return rect ? rect->LocalScale() : engine::Vec3(1.0f); },
                                                [rect](engine::Vec3 s) {
                                                    if (rect) rect->SetLocalScale(s);
                                                },
                                                scale, data.Duration)
                   .SetEase(data.Ease, data.OverShoot)
                   .SetUpdate(true)
                   .SetTarget(this)
                   .SetLink(Life());
}

}  // namespace KorvaKit::UI
