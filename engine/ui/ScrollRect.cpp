/*
 * Moves the content by writing its anchored position, from three sources: pointer drags, the
 * wheel, and the per-frame spring and glide in LateUpdate. They share two steps: ComputeBounds
 * measures view and content in the viewport's local space, and CalculateOffset says how far the
 * content must shift to cover the view again. A drag records its start in OnBeginDrag and places
 * the content from that start in OnDrag, while LateUpdate turns the movement into a speed to use
 * after release. LateUpdate also compares positions between frames and reports a change, whichever
 * source caused it.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

// Binds the settings alone; speed, drag state and the previous position are runtime state and
// start from their defaults.
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("m_Content", &ScrollRect::m_Content);
    t.Field("m_Viewport", &ScrollRect::m_Viewport);
    t.Field("m_Horizontal", &ScrollRect::m_Horizontal);
    t.Field("m_Vertical", &ScrollRect::m_Vertical);
    t.Field("m_MovementType", &ScrollRect::m_MovementType);
    t.Field("m_Elasticity", &ScrollRect::m_Elasticity);
    t.Field("m_Inertia", &ScrollRect::m_Inertia);
    t.Field("m_DecelerationRate", &ScrollRect::m_DecelerationRate);
    t.Field("m_ScrollSensitivity", &ScrollRect::m_ScrollSensitivity);
}

namespace {
// A critically damped spring towards `target` that settles in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A cheap approximation of exp(-x) that stays between 0 and 1 for any positive step, so a long
    // frame cannot make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    // From 0 towards 100 at rest, with smoothTime 0.1 and dt 0.02: x is 0.4, decay about 0.67 and
    // temp -40, so the result is about 6 and the velocity about 536.
    float result = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (result > target)) {  // overshot: stop on the target
        velocity = 0.0f;
        result = target;
    }
    return result;
}

// Pulling content past an edge moves it less and less: the rubber band of a scroll view.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Bounds stay invalid when content or viewport is absent, and callers must check that before using
// the rectangles.
ScrollRect::Bounds ScrollRect::ComputeBounds() const {
    Bounds b;
    RectTransform* content = m_Content.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return b;
    b.view = view->Rect();
    Mat4 toView = glm::inverse(view->LocalToWorld());
    Vec2 lo(1e30f), hi(-1e30f);
    // Taking the extremes of all corners gives an upright box in view space even if the content is
    // scaled or rotated.
    for (const Vec3& corner : content->WorldCorners()) {
        Vec2 p(toView * Vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    b.content = UiRect::MinMax(lo, hi);
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests where its
    // pivot says instead of jittering between the edges.
    Vec2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a) {
        float extra = b.view.Size()[a] - b.content.Size()[a];
        if (extra > 0.0f) {
            // A view of 0..100 with content at 40..100 and pivot 1 has 40 to spare, so the minimum
            // moves to 0 and the content counts as resting exactly in the view.
            float min = b.content.Min()[a] - extra * pivot[a];
            if (a == 0) {
                b.content.x = min;
                b.content.width = b.view.width;
            } else {
                b.content.y = min;
                b.content.height = b.view.height;
            }
        }
    }
    b.valid = true;
    return b;
}

// Tests the content as if already moved by delta. With a view of 0..100 and content of 0..300, a
// delta of 20 leaves a gap of 20 at the low edge and returns -20. ComputeBounds makes content at
// least view-sized, so one axis cannot gap at both ends.
Vec2 ScrollRect::CalculateOffset(const Bounds& b, Vec2 delta) const {
    Vec2 offset(0.0f);
    if (!b.valid || m_MovementType == ScrollMovement::Unrestricted) return offset;
    Vec2 min = b.content.Min() + delta, max = b.content.Max() + delta;
    if (m_Horizontal) {
        if (min.x > b.view.XMin()) offset.x = b.view.XMin() - min.x;
        else if (max.x < b.view.XMax()) offset.x = b.view.XMax() - max.x;
    }
    if (m_Vertical) {
        if (max.y < b.view.YMax()) offset.y = b.view.YMax() - max.y;
        else if (min.y > b.view.YMin()) offset.y = b.view.YMin() - min.y;
    }
    return offset;
}

// A locked axis keeps its present value, so callers may pass a position that moves on both.
void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    Vec2 current = content->AnchoredPosition();
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

Vec2 ScrollRect::NormalizedPosition() const {
    Bounds b = ComputeBounds();
    Vec2 out(0.0f);
    if (!b.valid) return out;
    for (int a = 0; a < 2; ++a) {
        float hidden = b.content.Size()[a] - b.view.Size()[a];
        // With nothing hidden the division would be by about zero, so the answer is just one end
        // or the other. Otherwise content at -50..250 in a view of 0..100 hides 200 and gives
        // 0.25.
        if (hidden <= 0.001f) out[a] = b.view.Min()[a] > b.content.Min()[a] ? 1.0f : 0.0f;
        else out[a] = (b.view.Min()[a] - b.content.Min()[a]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

// The inverse of NormalizedPosition: 0.25 with 200 hidden asks for a content minimum of -50. The
// value is not clamped, and the axis moves even if it is locked for drags.
void ScrollRect::SetNormalizedAxis(int axis, float value) {
    RectTransform* content = m_Content.Get();
    Bounds b = ComputeBounds();
    if (!content || !b.valid) return;
    float hidden = b.content.Size()[axis] - b.view.Size()[axis];
    float wantedMin = b.view.Min()[axis] - value * hidden;
    Vec2 position = content->AnchoredPosition();
    float moved = wantedMin - b.content.Min()[axis];
    if (std::fabs(moved) < 0.01f) return;
    position[axis] += moved;
    content->SetAnchoredPosition(position);
    // Otherwise leftover glide would carry the content away from the place just set.
    m_velocity[axis] = 0.0f;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // Stops gliding content before a drag has begun, so it halts even if no drag follows.
    m_velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !m_Content) return;
    const UISystem* ui = UISystem::Of(*this);
    RectTransform* view = Viewport();
    if (!ui || !view) return;
    // From the press, not from where the drag threshold was crossed: the content stays under the finger.
    auto local = ui->ScreenPointToLocal(*view, eventData.pressPosition);
    if (!local) return;
    m_pointerStartLocal = *local;
    m_contentStart = m_Content->AnchoredPosition();
    // Set last: if any check above fails, OnDrag ignores the gesture instead of using stale start
    // points.
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!m_dragging || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !m_Content) return;
    const UISystem* ui = UISystem::Of(*this);
    RectTransform* view = Viewport();
    if (!ui || !view) return;
    auto local = ui->ScreenPointToLocal(*view, eventData.position);
    if (!local) return;
    // Always measured from the start of the drag, not added up move by move, so content held at an
    // edge meets the finger again when it returns.
    Vec2 position = m_contentStart + (*local - m_pointerStartLocal);
    Bounds b = ComputeBounds();
    // The bounds describe the content where it is now, so the wanted position is passed as a
    // difference from it.
    Vec2 offset = CalculateOffset(b, position - m_Content->AnchoredPosition());
    position += offset;
    if (m_MovementType == ScrollMovement::Elastic) {
        // The position already sits on the edge after adding the offset; this lets it out again by
        // the damped amount.
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], b.view.Size()[a]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !m_Content) return;
    Vec2 delta = eventData.scrollDelta;
    delta.y = -delta.y;  // wheel up shows what is above
    if (m_Vertical && !m_Horizontal) {
        // With one scroll direction, the stronger wheel axis drives it, so a plain wheel also
        // scrolls a horizontal list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vec2 position = m_Content->AnchoredPosition() + delta * m_ScrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (m_MovementType == ScrollMovement::Clamped)
        position += CalculateOffset(ComputeBounds(), position - m_Content->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    Bounds b = ComputeBounds();
    Vec2 offset = CalculateOffset(b, Vec2(0.0f));
    if (!m_dragging && dt > 0.0f && (offset != Vec2(0.0f) || m_velocity != Vec2(0.0f))) {
        Vec2 position = content->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (m_MovementType == ScrollMovement::Elastic && offset[a] != 0.0f) {
                float speed = m_velocity[a];
                // The spring takes over the current speed, so content flung at an edge runs on
                // into it smoothly instead of stopping dead.
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, m_Elasticity, dt);
                m_velocity[a] = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (m_Inertia) {
                // The power makes the slowdown independent of frame rate: at rate 0.135, a speed
                // of 1000 falls to about 367 after half a second, in one step or many.
                m_velocity[a] *= std::pow(math::Clamp01(m_DecelerationRate), dt);
                if (std::fabs(m_velocity[a]) < 1.0f) m_velocity[a] = 0.0f;
                position[a] += m_velocity[a] * dt;
            } else {
                m_velocity[a] = 0.0f;
            }
        }
        if (m_MovementType == ScrollMovement::Clamped) position += CalculateOffset(b, position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    if (m_dragging && m_Inertia && dt > 0.0f && m_hasPrevious) {
        Vec2 newVelocity = (content->AnchoredPosition() - m_previousPosition) / dt;
        // Blends the measured speed in, by 0.2 at dt 0.02 and fully from 0.1, so one uneven frame
        // before release does not decide the glide.
        m_velocity = glm::mix(m_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    if (m_hasPrevious && content->AnchoredPosition() != m_previousPosition) OnValueChanged.Invoke(NormalizedPosition());
    // Read after the listeners have run, so a move made by a listener is not reported again next
    // frame.
    m_previousPosition = content->AnchoredPosition();
    m_hasPrevious = true;
}

void ScrollRect::OnDisable() {
    // A drag cut off by disabling would otherwise stay open and keep the spring and glide switched
    // off.
    m_dragging = false;
    m_velocity = Vec2(0.0f);
}

}  // namespace engine
