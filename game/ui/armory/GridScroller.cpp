/*
 * Moves a scroll rect's content to the row of a given cell, with the row's height worked out from
 * the grid layout's spacing and cell size. Without content nothing moves, and without a layout
 * group the target is m_ScrollOffset alone before clamping.
 */
#include "game/ui/armory/GridScroller.h"

#include "engine/core/RefCodec.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace Dorvane::UI {

void GridScroller::Reflect(engine::TypeBuilder<GridScroller>& t) {
    t.Field("m_ScrollOffset", &GridScroller::m_ScrollOffset);
    t.Field("m_ScrollRect", &GridScroller::m_ScrollRect);
    t.Field("m_GridLayoutGroup", &GridScroller::m_GridLayoutGroup);
}

// With an offset of -40, a spacing of 10 and cells 200 high, index 5 in 2 columns is row 2: -40 +
// 30 + 400 = 390. Index -1 divides to row 0.
float GridScroller::RowOffset(int itemIndex, int columnCount) const {
    const int row = columnCount > 0 ? itemIndex / columnCount : 0;
    const engine::Vec2 spacing = m_GridLayoutGroup ? m_GridLayoutGroup->Spacing() : engine::Vec2(0.0f);
    const engine::Vec2 cell = m_GridLayoutGroup ? m_GridLayoutGroup->CellSize() : engine::Vec2(0.0f);
    return m_ScrollOffset + spacing.y * static_cast<float>(row + 1) + cell.y * static_cast<float>(row);
}

void GridScroller::ScrollToVerticalItem(int itemIndex, int columnCount) const {
    engine::RectTransform* content = m_ScrollRect ? m_ScrollRect->Content() : nullptr;
    if (!content) return;
    // A negative height would put the upper bound of std::clamp below its lower one, which is
    // undefined.
    const float height = std::max(0.0f, content->SizeDelta().y);
    const float y = std::clamp(RowOffset(itemIndex, columnCount), 0.0f, height);
    content->SetAnchoredPosition(VectorHelper::ChangeY(content->AnchoredPosition(), y));
}

}  // namespace Dorvane::UI
