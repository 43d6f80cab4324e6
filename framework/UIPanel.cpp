/*
 * Drives a panel between hidden and shown by activating its canvas object and tweening its content
 * group or rect. Show and Hide first stop whatever is running, then pick pop, slide or fade in
 * that order of preference, and hand the chosen step a completion that settles the input flags and
 * calls the hook. The tween handles are shared by both directions, which is how one cancels the
 * other. Input to the content is enabled only once a show has completed, and is disabled as soon
 * as a hide starts.
 */
#include "framework/UIPanel.h"

#include "engine/base/Log.h"
#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace KorvaKit::UI {

void UIPanel::Reflect(engine::TypeBuilder<UIPanel>& t) {
    t.Field("m_Canvas", &UIPanel::m_Canvas);
    t.Field("m_Panel", &UIPanel::m_Panel);
    t.Field("m_AnimateInDuration", &UIPanel::m_AnimateInDuration);
    t.Field("m_AnimateOutDuration", &UIPanel::m_AnimateOutDuration);
    t.Field("m_ShowDelay", &UIPanel::m_ShowDelay);
    t.Field("m_HasModal", &UIPanel::m_HasModal);
    t.Field("m_ModalCanvasGroup", &UIPanel::m_ModalCanvasGroup);
    t.Field("m_ModalClickHidesUI", &UIPanel::m_ModalClickHidesUI);
    t.Field("m_UsePopAnimation", &UIPanel::m_UsePopAnimation);
    t.Field("m_PopRect", &UIPanel::m_PopRect);
    t.Field("m_PushUpBottomForShortDevice", &UIPanel::m_PushUpBottomForShortDevice);
    t.Field("m_PushUpRect", &UIPanel::m_PushUpRect);
    t.Field("m_UseSlideAnimation", &UIPanel::m_UseSlideAnimation);
    t.Field("m_SlideInDirection", &UIPanel::m_SlideInDirection);
    t.Field("m_SlideOutDirection", &UIPanel::m_SlideOutDirection);
}

// ---- set-up ----

void UIPanel::Awake() {
    const std::string& path = GetObject().Name();
    if (!m_Canvas) engine::log::Error("UIPanel '{}': m_Canvas is not set; the panel cannot show", path);
    if (!m_Panel) engine::log::Error("UIPanel '{}': m_Panel is not set; the panel cannot show", path);
    if (m_UsePopAnimation && !m_PopRect)
        engine::log::Error("UIPanel '{}': m_UsePopAnimation is set without m_PopRect; it fades instead", path);
    if (m_HasModal && !m_ModalCanvasGroup)
        engine::log::Error("UIPanel '{}': m_HasModal is set without m_ModalCanvasGroup", path);

    if (m_Panel) {
        // The rect that slides is the one on the content group's own object, not the canvas.
        panelRect.Reset(m_Panel->GetObject().GetComponent<engine::RectTransform>());
        m_Panel->SetInteractable(false);
    }
    // Hidden directly rather than through Hide, so creation runs no animation and no completion
    // hook.
    if (m_Canvas) m_Canvas->GetObject().SetActive(false);

    // This does not depend on m_HasModal, which only governs the modal's alpha.
    if (m_ModalClickHidesUI && m_ModalCanvasGroup) {
        modalButton.Reset(m_ModalCanvasGroup->GetObject().GetComponent<engine::Button>());
        if (modalButton) {
            // Virtual, so a subclass's Hide runs.
            modalListener = modalButton->OnClick.AddListener(Life(), [this] { Hide(); });
        } else {
            engine::log::Error("UIPanel '{}': m_ModalClickHidesUI is set but m_ModalCanvasGroup has no Button", path);
        }
    }
}

bool UIPanel::Ready() const { return m_Canvas && m_Panel; }

bool UIPanel::IsVisible() const { return m_Canvas && m_Canvas->GetObject().ActiveSelf(); }

// ---- show ----

void UIPanel::Show() {
    if (!Ready()) return;
    StopShowHide();
    // Even a Show that interrupts a hide starts again from invisible instead of continuing from
    // the current alpha.
    m_Panel->SetAlpha(0.0f);
    // Set before the delay, so the panel already counts as animating while it waits. Input also
    // stays as it was until the completion runs.
    isAnimating = true;
    if (m_ShowDelay > 0.0f) {
        showDelay = Own(engine::Tweens::DelayedCall(m_ShowDelay, [this] { ShowAfterDelay(); }, true));
    }
    GetObject().SetAsLastSibling();  // draws above its siblings, delay or not
    if (m_ShowDelay <= 0.0f) ShowAfterDelay();
}

// May run long after Show returned, so the references are checked again.
void UIPanel::ShowAfterDelay() {
    if (!Ready()) return;
    m_Canvas->GetObject().SetActive(true);
    m_Canvas->SetEnabled(true);
    m_Panel->SetBlocksRaycasts(true);
    // The modal appears at full strength at once; only Hide fades it.
    if (m_HasModal && m_ModalCanvasGroup) m_ModalCanvasGroup->SetAlpha(1.0f);

    // Input is enabled before the hook, so an override of OnShowCompleted finds the panel usable
    // and may change that.
    Done completed = [this] {
        if (m_Panel) m_Panel->SetInteractable(true);
        OnShowCompleted();
    };
    if (m_UsePopAnimation && m_PopRect) PopIn(std::move(completed));
    else if (m_UseSlideAnimation) SlideIn(std::move(completed), m_SlideInDirection);
    else AnimateIn(std::move(completed));
}

// The animating flag is cleared here and not in the completion, so an override that skips the base
// leaves IsAnimating true.
void UIPanel::OnShowCompleted() {
    if (m_Canvas) m_Canvas->SetEnabled(true);
    isAnimating = false;
}

void UIPanel::PopIn(Done onComplete) {
    // Show has just set the alpha to 0, and a pop animates only the scale, so the content must be
    // made opaque here.
    m_Panel->SetAlpha(1.0f);
    m_PopRect->SetLocalScale(engine::Vec3(0.0f));
    // OutBack overshoots the full size briefly before settling at 1.
    showHideAnimation = Scale(1.0f, m_AnimateInDuration).SetEase(engine::Ease::OutBack).OnComplete(std::move(onComplete));
}

void UIPanel::SlideIn(Done onComplete, SlideDirection direction) {
    // The slide ends at anchored x 0, so that is taken as the panel's resting position.
    if (engine::RectTransform* rect = panelRect.Get()) rect->SetAnchoredX(SlideOffset(direction));
    // Show has already stopped this tween; the kill matters when a subclass calls the step
    // directly.
    showHideTween.Kill();
    showHideTween = Slide(0.0f, 1.0f, m_AnimateInDuration).OnComplete(std::move(onComplete));
}

void UIPanel::AnimateIn(Done onComplete) {
    showHideAnimation = Fade(1.0f, m_AnimateInDuration).OnComplete(std::move(onComplete));
}

// ---- hide ----

void UIPanel::Hide() {
    if (!Ready()) return;
    StopShowHide();
    m_Panel->SetInteractable(false);
    isAnimating = true;
    if (m_HasModal && m_ModalCanvasGroup) {
        // The modal fade is separate from the panel's animation: it has the same duration but does
        // not trigger the completion.
        engine::Ref<engine::CanvasGroup> modal = m_ModalCanvasGroup;
        modalFade = Own(engine::Tweens::To<float>(
            [modal] { return modal ? modal->Alpha() : 0.0f; },
            [modal](float a) {
                if (modal) modal->SetAlpha(a);
            },
            0.0f, m_AnimateOutDuration));
    }

    // The canvas is deactivated before the hook, so IsVisible is already false when
    // OnHideCompleted runs, and a Show made from the hook is not undone here.
    Done completed = [this] {
        if (m_Panel) m_Panel->SetBlocksRaycasts(false);
        if (m_Canvas) m_Canvas->GetObject().SetActive(false);
        OnHideCompleted();
    };
    if (m_UsePopAnimation && m_PopRect) PopOut(std::move(completed));
    else if (m_UseSlideAnimation) SlideOut(std::move(completed), m_SlideOutDirection);
    else AnimateOut(std::move(completed));
}

void UIPanel::OnHideCompleted() { isAnimating = false; }

void UIPanel::PopOut(Done onComplete) {
    // InBack swells slightly before shrinking to 0.
    showHideAnimation = Scale(0.0f, m_AnimateOutDuration).SetEase(engine::Ease::InBack).OnComplete(std::move(onComplete));
}

void UIPanel::SlideOut(Done onComplete, SlideDirection direction) {
    showHideTween.Kill();
    showHideTween = Slide(SlideOffset(direction), 0.0f, m_AnimateOutDuration).OnComplete(std::move(onComplete));
}

void UIPanel::AnimateOut(Done onComplete) {
    showHideAnimation = Fade(0.0f, m_AnimateOutDuration).OnComplete(std::move(onComplete));
}

// ---- tweens ----

void UIPanel::StopShowHide() {
    showDelay.Kill();
    showHideAnimation.Kill();
    showHideTween.Kill();
    modalFade.Kill();
}

// The template can be defined here because it is private and its callers are all in this file.
template <typename H>
H UIPanel::Own(H tween) const {
    tween.SetUpdate(true).SetTarget(this).SetLink(Life());
    return tween;
}

float UIPanel::SlideOffset(SlideDirection direction) const {
    // For a panel 800 wide, Left gives -800 and Right gives 800, one full width from rest. Without
    // a rect the offset is 0 and the slide becomes a plain fade.
    const engine::RectTransform* rect = panelRect.Get();
    const float width = rect ? rect->Width() : 0.0f;
    switch (direction) {
        case SlideDirection::Left: return -width;
        case SlideDirection::Right: return width;
        case SlideDirection::Top:
        case SlideDirection::Bottom: return 0.0f;  // these only fade
    }
    // Reached only by a value outside the four enumerators.
    return 0.0f;
}

engine::Sequence UIPanel::Slide(float toX, float toAlpha, float duration) {
    engine::Ref<engine::RectTransform> rect = panelRect;
    engine::Tween move = engine::Tweens::To<float>(
        [rect] { return rect ? rect->AnchoredPosition().x : 0.0f; },
        [rect](float x) {
            if (rect) rect->SetAnchoredX(x);
        },
        toX, duration);
    // Join runs the fade alongside the move, so a completion set on the sequence fires once, after
    // both.
    return Own(engine::Tweens::Sequence().Append(move).Join(Fade(toAlpha, duration)));
}

engine::Tween UIPanel::Fade(float toAlpha, float duration) {
    engine::Ref<engine::CanvasGroup> group = m_Panel;
    return Own(engine::Tweens::To<float>(
        [group] { return group ? group->Alpha() : 0.0f; },
        [group](float a) {
            if (group) group->SetAlpha(a);
        },
        toAlpha, duration));
}

engine::Tween UIPanel::Scale(float to, float duration) {
    engine::Ref<engine::RectTransform> rect = m_PopRect;
    return Own(engine::Tweens::To<engine::Vec3>(
        [rect] { return rect ? rect->LocalScale() : engine::Vec3(0.0f); },
        [rect](engine::Vec3 s) {
            if (rect) rect->SetLocalScale(s);
        },
        engine::Vec3(to), duration));
}

}  // namespace KorvaKit::UI
