#pragma once
// ScrollRect: moves its content inside a viewport with pointer drags, horizontally and/or vertically.
// After a drag the content keeps moving with its release speed, slowing down by the deceleration rate
// (the share of speed left after one second); past the edges it is held (clamped) or pulled back
// (elastic). The normalized position is 0..1 per axis: 0 the left / bottom end, 1 the right / top end.
// Scroll-wheel input scrolls too. Time is unscaled, so scroll views work while the game is paused.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"  // Ref fields read through its codec
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    DORVANE_OBJECT(ScrollRect, Component)

public:
    static void Reflect(TypeBuilder<ScrollRect>& t);

    RectTransform* Content() const { return m_Content.Get(); }
    void SetContent(RectTransform* content) { m_Content.Reset(content); }
    RectTransform* Viewport() const;  // the viewport, else this object's rect
    void SetViewport(RectTransform* viewport) { m_Viewport.Reset(viewport); }
    bool Horizontal() const { return m_Horizontal; }
    bool Vertical() const { return m_Vertical; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    void SetVertical(bool on) { m_Vertical = on; }
    ScrollMovement MovementType() const { return m_MovementType; }
    void SetMovementType(ScrollMovement m) { m_MovementType = m; }
    void SetInertia(bool on) { m_Inertia = on; }
    void SetDecelerationRate(float rate) { m_DecelerationRate = rate; }
    bool Dragging() const { return m_dragging; }

    Vec2 Velocity() const { return m_velocity; }
    void SetVelocity(Vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = Vec2(0.0f); }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

    UiEvent<Vec2> OnValueChanged;  // the normalized position, after each move

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        UiRect view;
        UiRect content;
        bool valid = false;
    };
    Bounds ComputeBounds() const;
    Vec2 CalculateOffset(const Bounds& b, Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    void SetNormalizedAxis(int axis, float value);

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    ScrollMovement m_MovementType = ScrollMovement::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;

    Vec2 m_velocity{0.0f};
    Vec2 m_springVelocity{0.0f};
    bool m_dragging = false;
    Vec2 m_pointerStartLocal{0.0f};
    Vec2 m_contentStart{0.0f};
    Vec2 m_previousPosition{0.0f};
    bool m_hasPrevious = false;
};

}  // namespace engine
