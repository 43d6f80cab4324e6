#pragma once
// Slider: a value between a minimum and a maximum (whole numbers optional), always clamped into that
// range. Pressing or dragging on it sets the value from the pointer's place along its direction. The fill
// rect's anchors and the handle's anchors follow the value.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"  // Ref fields read through its codec
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
    DORVANE_OBJECT(Slider, Selectable)

public:
    static void Reflect(TypeBuilder<Slider>& t);

    float MinValue() const { return m_MinValue; }
    float MaxValue() const { return m_MaxValue; }
    bool WholeNumbers() const { return m_WholeNumbers; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    SliderDirection Direction() const { return m_Direction; }
    void SetDirection(SliderDirection d);

    float Value() const { return ClampValue(m_Value); }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    UiEvent<float> OnValueChanged;

    RectTransform* FillRect() const { return m_FillRect.Get(); }
    RectTransform* HandleRect() const { return m_HandleRect.Get(); }
    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool Reversed() const { return m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom; }
    int Axis() const { return m_Direction == SliderDirection::LeftToRight || m_Direction == SliderDirection::RightToLeft ? 0 : 1; }

    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    SliderDirection m_Direction = SliderDirection::LeftToRight;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 0.0f;
};

}  // namespace engine
