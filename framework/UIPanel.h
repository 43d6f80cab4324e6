#pragma once
// The base of every screen, pop-up and HUD element that is shown and hidden with an animation. A panel
// is hidden at creation; Show runs a pop, slide or fade in (after an optional delay), Hide the matching
// animation out, and each ends in a completion hook. Every animation runs on unscaled time, so panels
// move at normal speed while the game is paused or in slow motion.
//
// Subclasses override Awake (the set-up at creation), Show, OnShowCompleted, Hide and OnHideCompleted and
// call the base so the canvas and content group stay consistent.
//
// Only the latest Show or Hide counts: each one stops the other's animation (and a pending show delay)
// without running its completion, so a Show during a hide is never undone by the hide finishing late.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiEvent.h"

#include <functional>

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Button;
}  // namespace engine

namespace KorvaKit::UI {

class UIPanel : public engine::Component {
    DORVANE_OBJECT(UIPanel, engine::Component)

public:
    enum class SlideDirection { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    static void Reflect(engine::TypeBuilder<UIPanel>& t);

    // ---- the panel's life, in slot order ----
    void Awake() override;
    virtual void Show();
    virtual void OnShowCompleted();
    virtual void Hide();
    virtual void OnHideCompleted();

    // The canvas's object is active: showing, shown, hiding (and waiting for a delay if it already was).
    bool IsVisible() const;
    // From the start of Show or Hide until that animation completes.
    bool IsAnimating() const { return isAnimating; }
    engine::RectTransform* PanelRect() const { return panelRect.Get(); }

    // ---- content ----
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::CanvasGroup> m_Panel;
    float m_AnimateInDuration = 0.25f;
    float m_AnimateOutDuration = 0.25f;
    // Unscaled seconds between Show and the start of its animation; 0 or less: none.
    float m_ShowDelay = 0.0f;
    bool m_HasModal = false;
    engine::Ref<engine::CanvasGroup> m_ModalCanvasGroup;
    bool m_ModalClickHidesUI = false;
    bool m_UsePopAnimation = false;
    engine::Ref<engine::RectTransform> m_PopRect;
    // Layout data kept with the panel; the panel itself does not read them.
    bool m_PushUpBottomForShortDevice = false;
    engine::Ref<engine::RectTransform> m_PushUpRect;
    // Used only when m_UsePopAnimation is off; with neither, the panel fades.
    bool m_UseSlideAnimation = false;
    SlideDirection m_SlideInDirection = SlideDirection::Left;
    SlideDirection m_SlideOutDirection = SlideDirection::Left;

protected:
    using Done = std::function<void()>;

    // The animation steps; each ends by calling `onComplete`.
    void PopIn(Done onComplete);
    void SlideIn(Done onComplete, SlideDirection direction);
    void AnimateIn(Done onComplete);
    void PopOut(Done onComplete);
    void SlideOut(Done onComplete, SlideDirection direction);
    void AnimateOut(Done onComplete);
    // The part of Show that runs after the delay.
    void ShowAfterDelay();
    // For a subclass that runs its own show or hide instead of the base's.
    void SetAnimating(bool animating) { isAnimating = animating; }

private:
    // False (with an error naming the field) when the panel lacks its canvas or content group.
    bool Ready() const;
    // Stops the running show or hide (animation, modal fade, pending delay) without its completion.
    void StopShowHide();
    float SlideOffset(SlideDirection direction) const;
    engine::Sequence Slide(float toX, float toAlpha, float duration);
    engine::Tween Fade(float toAlpha, float duration);
    engine::Tween Scale(float to, float duration);
    // Marks a tween as the panel's: unscaled, targeted at the panel, dead with it.
    template <typename H>
    H Own(H tween) const;

    engine::Ref<engine::Button> modalButton;
    engine::ListenerId modalListener = 0;
    engine::Ref<engine::RectTransform> panelRect;
    bool isAnimating = false;
    engine::Sequence showHideTween;  // the running slide, if any
    engine::Tween showHideAnimation;  // the running pop or fade, if any
    engine::Tween modalFade;
    engine::Tween showDelay;
};

}  // namespace KorvaKit::UI
