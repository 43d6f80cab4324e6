#pragma once
// Scrolls a vertical grid of cells so that one cell's row is in view (the weapon and skin lists).
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class GridLayoutGroup;
class ScrollRect;
}  // namespace engine

namespace Dorvane {

struct VectorHelper {
    static engine::Vec2 ChangeX(engine::Vec2 v, float x) { return {x, v.y}; }
    static engine::Vec2 ChangeY(engine::Vec2 v, float y) { return {v.x, y}; }
};

}  // namespace Dorvane

namespace Dorvane::UI {

struct GridScroller {
    float m_ScrollOffset = -40.0f;
    engine::Ref<engine::ScrollRect> m_ScrollRect;
    engine::Ref<engine::GridLayoutGroup> m_GridLayoutGroup;

    // The content's y for the row of `itemIndex`, clamped to the content's height; x is kept.
    void ScrollToVerticalItem(int itemIndex, int columnCount) const;
    // The y the row of `itemIndex` scrolls to before clamping.
    float RowOffset(int itemIndex, int columnCount) const;

    static void Reflect(engine::TypeBuilder<GridScroller>& t);
};

}  // namespace Dorvane::UI
