#pragma once
// What an element asks of the layout: minimum, preferred and flexible sizes per axis. Components that
// have a say implement ILayoutElement (texts, layout groups, LayoutElement); a negative value means "no
// say". Among the components of one object the highest priority with a say wins; equal priorities take
// the largest value.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinSize(RectAxis /*axis*/) const { return -1.0f; }
    virtual float PreferredSize(RectAxis /*axis*/) const { return -1.0f; }
    virtual float FlexibleSize(RectAxis /*axis*/) const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

// Authored overrides of an element's layout sizes; -1 leaves a value to the other components.
class LayoutElement : public Component, public ILayoutElement {
    DORVANE_OBJECT(LayoutElement, Component)

public:
    static void Reflect(TypeBuilder<LayoutElement>& t);

    bool IgnoreLayout() const { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool on) { AssignLayoutValue(*this, m_IgnoreLayout, on); }
    void SetMinWidth(float v) { AssignLayoutValue(*this, m_MinWidth, v); }
    void SetMinHeight(float v) { AssignLayoutValue(*this, m_MinHeight, v); }
    void SetPreferredWidth(float v) { AssignLayoutValue(*this, m_PreferredWidth, v); }
    void SetPreferredHeight(float v) { AssignLayoutValue(*this, m_PreferredHeight, v); }
    void SetFlexibleWidth(float v) { AssignLayoutValue(*this, m_FlexibleWidth, v); }
    void SetFlexibleHeight(float v) { AssignLayoutValue(*this, m_FlexibleHeight, v); }

    float MinSize(RectAxis axis) const override { return axis == RectAxis::Horizontal ? m_MinWidth : m_MinHeight; }
    float PreferredSize(RectAxis axis) const override {
        return axis == RectAxis::Horizontal ? m_PreferredWidth : m_PreferredHeight;
    }
    float FlexibleSize(RectAxis axis) const override {
        return axis == RectAxis::Horizontal ? m_FlexibleWidth : m_FlexibleHeight;
    }
    int LayoutPriority() const override { return m_LayoutPriority; }
    void OnEnable() override { RectTransform::MarkLayoutChanged(*this); }
    void OnDisable() override { RectTransform::MarkLayoutChanged(*this); }

private:
    bool m_IgnoreLayout = false;
    float m_MinWidth = -1.0f;
    float m_MinHeight = -1.0f;
    float m_PreferredWidth = -1.0f;
    float m_PreferredHeight = -1.0f;
    float m_FlexibleWidth = -1.0f;
    float m_FlexibleHeight = -1.0f;
    int m_LayoutPriority = 1;
};

// The sizes the layout uses for one element on one axis.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;  // never below min
    float flexible = 0.0f;
};

namespace layout {
// Combines the ILayoutElement components of the element's object (enabled ones only).
LayoutSizes SizesOf(const RectTransform& rect, RectAxis axis);
// An element the layout groups skip: inactive, or a LayoutElement that ignores layout.
bool IgnoresLayout(const RectTransform& rect);
}  // namespace layout

}  // namespace engine
