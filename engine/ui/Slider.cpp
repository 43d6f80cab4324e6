/*
 * Maps a number in a range to anchors and a pointer position back to a number. The value setters
 * go through Set, which clamps, updates the visuals and then notifies. Pointer input arrives there
 * as a fraction by way of UpdateDrag and SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("m_FillRect", &Slider::m_FillRect);
    t.Field("m_HandleRect", &Slider::m_HandleRect);
    t.Field("m_Direction", &Slider::m_Direction);
    t.Field("m_MinValue", &Slider::m_MinValue);
    t.Field("m_MaxValue", &Slider::m_MaxValue);
    t.Field("m_WholeNumbers", &Slider::m_WholeNumbers);
    t.Field("m_Value", &Slider::m_Value);
}

float Slider::ClampValue(float v) const {
    // The bounds may be reversed, such as a minimum of 10 and a maximum of 0, while std::clamp
    // needs the lower one first.
    float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    v = std::clamp(v, lo, hi);
    return m_WholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (clamped == m_Value) return;
    m_Value = clamped;
    UpdateVisuals();
    if (notify) OnValueChanged.Invoke(m_Value);
}

// Each bound acts at once. Moving 0..1 with value 0.5 to 10..20, minimum first, passes through the
// range 1..10: the value becomes 1, then 10, with two notifications.
void Slider::SetMinValue(float v) {
    m_MinValue = v;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_MaxValue = v;
    Set(m_Value, true);
    // Set returns early when the value still fits, yet its fraction has changed: 5 moves from 0.5
    // to 0.25 when the maximum goes from 10 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    m_WholeNumbers = on;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    m_Direction = d;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range has no fraction to compute, so it counts as the start.
    if (m_MinValue == m_MaxValue) return 0.0f;
    return math::InverseLerp(m_MinValue, m_MaxValue, Value());
}

// Whole numbers snap here too: 0.37 of 0..10 gives 3.7, stored as 4.
void Slider::SetNormalizedValue(float t) { SetValue(math::Lerp(m_MinValue, m_MaxValue, math::Clamp01(t))); }

void Slider::SetFillRect(RectTransform* rect) {
    m_FillRect.Reset(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_HandleRect.Reset(rect);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = Axis();
    const float t = NormalizedValue();
    if (RectTransform* fill = m_FillRect.Get()) {
        Vec2 min(0.0f), max(1.0f);
        // At t = 0.25 the fill spans 0 to 0.25 of the axis, or 0.75 to 1 when reversed. The other
        // axis keeps its full 0 to 1.
        if (Reversed()) min[a] = 1.0f - t;
        else max[a] = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        Vec2 min(0.0f), max(1.0f);
        min[a] = max[a] = Reversed() ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the value spans: the handle's or the fill's parent, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* handle = m_HandleRect.Get()) area = handle->ParentRect();
    if (!area)
        if (RectTransform* fill = m_FillRect.Get()) area = fill->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    const UISystem* ui = UISystem::Of(*this);
    if (!area || !ui) return;
    auto local = ui->ScreenPointToLocal(*area, eventData.position);
    if (!local) return;
    UiRect r = area->Rect();
    const int a = Axis();
    if (r.Size()[a] <= 0.0f) return;
    // With a minimum of -50 and a size of 200, a local position of 0 gives 0.25; a reversed slider
    // takes 0.75.
    float t = math::Clamp01(((*local)[a] - r.Min()[a]) / r.Size()[a]);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base goes first, so the widget is already selected and its state refreshed when
    // OnValueChanged listeners run.
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerButton::Left && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Reflected fields can be filled without the setters, so the stored value is clamped here,
    // with no notification.
    m_Value = ClampValue(m_Value);
    UpdateVisuals();
}

}  // namespace engine
