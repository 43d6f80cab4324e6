/*
 * Answers what the layout needs to know about a rect: the sizes its object wants on an axis, and
 * whether groups skip it. Each size is resolved on its own, so the min can come from one component
 * and the preferred size from another.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiComponents.h"

#include <algorithm>

namespace engine {

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
    t.Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout);
    t.Field("m_MinWidth", &LayoutElement::m_MinWidth);
    t.Field("m_MinHeight", &LayoutElement::m_MinHeight);
    t.Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth);
    t.Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight);
    t.Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth);
    t.Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight);
    t.Field("m_LayoutPriority", &LayoutElement::m_LayoutPriority);
}

namespace layout {

namespace {
// A negative value is dropped before its priority counts. Given 50 and 80 at priority 0 and -1 at
// priority 1, the result is 80; with no say at all it is 0.
template <typename Get>
float Property(const RectTransform& rect, Get&& get) {
    float result = 0.0f;
    int best = -1000000;
    for (const auto& c : rect.GetObject().Components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (!element || !c->Enabled() || !c->IsAlive()) continue;
        float value = get(*element);
        if (value < 0.0f) continue;
        int priority = element->LayoutPriority();
        if (priority > best) {
            best = priority;
            result = value;
        } else if (priority == best) {
            result = std::max(result, value);
        }
    }
    return result;
}
}  // namespace

LayoutSizes SizesOf(const RectTransform& rect, RectAxis axis) {
    LayoutSizes s;
    s.min = Property(rect, [axis](const ILayoutElement& e) { return e.MinSize(axis); });
    // A preferred size of 30 with a min of 50 becomes 50.
    s.preferred = std::max(s.min, Property(rect, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); }));
    s.flexible = Property(rect, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); });
    return s;
}

bool IgnoresLayout(const RectTransform& rect) {
    // Tests the object's own flag, so an inactive parent alone does not make the child ignored.
    if (!rect.GetObject().ActiveSelf()) return true;
    const auto* element = ui_detail::Find<LayoutElement>(rect.GetObject());
    return element && element->Enabled() && element->IgnoreLayout();
}

}  // namespace layout
}  // namespace engine

