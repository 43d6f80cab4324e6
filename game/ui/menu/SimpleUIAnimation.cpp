/*
 * Moves an interface rectangle to a stored pose, either over time or at once. Animate builds a
 * sequence of four tweens, for both anchors, the position and the scale, and hands it back to the
 * caller; Snap writes the same end pose directly. SimpleUIAnimator finds the rectangle on its own
 * object and runs Animate on it.
 */
#include "game/ui/menu/SimpleUIAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Dorvane {

void SimpleUIAnimation::Reflect(engine::TypeBuilder<SimpleUIAnimation>& t) {
    t.Field("m_AnchorMin", &SimpleUIAnimation::m_AnchorMin);
    t.Field("m_AnchorMax", &SimpleUIAnimation::m_AnchorMax);
    t.Field("m_Position", &SimpleUIAnimation::m_Position);
    t.Field("m_Scale", &SimpleUIAnimation::m_Scale);
    t.Field("m_Duration", &SimpleUIAnimation::m_Duration);
    t.Field("m_Ease", &SimpleUIAnimation::m_Ease);
}

engine::Sequence SimpleUIAnimation::Animate(engine::RectTransform& rect) const {
    engine::Ref<engine::RectTransform> r(&rect);
    // Builds one tween from a getter and setter pair. The inner lambdas copy r, get and set
    // because they run after Animate has returned, and they test r at each call in case the
    // rectangle is gone. Duration and ease are handed over here, so the tweens hold no pointer to
    // this struct.
    auto vec2 = [&](engine::Vec2 (engine::RectTransform::*get)() const, void (engine::RectTransform::*set)(engine::Vec2),
                    engine::Vec2 to) {
        return engine::Tweens::To<engine::Vec2>([r, get] { return r ? ((*r).*get)() : engine::Vec2(0.0f); },
                                                [r, set](engine::Vec2 v) {
                                                    if (r) ((*r).*set)(v);
                                                },
                                                to, m_Duration)
            .SetEase(m_Ease);
    };
    // Only x is read, and the setter writes the same value to all three axes, so a scale of (1, 2,
    // 1) becomes uniform on the first step.
    engine::Tween scale = engine::Tweens::To<float>([r] { return r ? r->GetTransform().LocalScale().x : 1.0f; },
                                                    [r](float s) {
                                                        if (r) r->GetTransform().SetLocalScale(engine::Vec3(s));
                                                    },
                                                    m_Scale, m_Duration)
                              .SetEase(m_Ease);
    engine::Sequence sequence = engine::Tweens::Sequence();
    sequence.Append(vec2(&engine::RectTransform::AnchorMin, &engine::RectTransform::SetAnchorMin, m_AnchorMin))
        .Join(vec2(&engine::RectTransform::AnchorMax, &engine::RectTransform::SetAnchorMax, m_AnchorMax))
        .Join(vec2(&engine::RectTransform::AnchoredPosition, &engine::RectTransform::SetAnchoredPosition, m_Position))
        .Join(scale);
    // Linked to the rectangle's life, not to that of the caller or of this struct.
    sequence.SetTarget(&rect).SetLink(rect.Life());
    return sequence;
}

// Stops no sequence: if one from Animate is still running on this rectangle, its next step
// overwrites the snapped pose.
void SimpleUIAnimation::Snap(engine::RectTransform& rect) const {
    rect.SetAnchors(m_AnchorMin, m_AnchorMax);
    rect.SetAnchoredPosition(m_Position);
    rect.GetTransform().SetLocalScale(engine::Vec3(m_Scale));
}

void SimpleUIAnimator::Reflect(engine::TypeBuilder<SimpleUIAnimator>& t) {
    t.Field("m_SimpleUIAnimation", &SimpleUIAnimator::m_SimpleUIAnimation);
    t.Field("m_AnimateOnStart", &SimpleUIAnimator::m_AnimateOnStart);
}

void SimpleUIAnimator::Start() {
    if (m_AnimateOnStart) StartAnimation();
}

void SimpleUIAnimator::StartAnimation() {
    // Looked up on first use instead of in Start, so other code may call this before Start has
    // run. An object without a RectTransform plays nothing.
    if (!_rect) _rect.Reset(GetObject().GetComponent<engine::RectTransform>());
    if (_rect) m_SimpleUIAnimation.Animate(*_rect);
}

}  // namespace Dorvane
