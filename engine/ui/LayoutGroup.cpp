/*
 * Lays out a subtree of rects one axis at a time. Calculate goes bottom-up and lets each group
 * total its children's sizes; Place then goes top-down, applying fitters and positioning children.
 * The totals stored by SetTotals link the two: parent groups and fitters read them through
 * ILayoutElement, and row and column placement reads its own, so CalculateLayout must run before
 * SetLayout on the same axis. Axis 0 is the width and 1 the height, and the width is finished
 * first because a grid's row count can depend on it.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiComponents.h"

#include <cmath>

namespace engine {

void RectOffset::Reflect(TypeBuilder<RectOffset>& t) {
    t.Field("m_Left", &RectOffset::m_Left);
    t.Field("m_Right", &RectOffset::m_Right);
    t.Field("m_Top", &RectOffset::m_Top);
    t.Field("m_Bottom", &RectOffset::m_Bottom);
}

// ---- LayoutGroup ----

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.Field("m_Padding", &LayoutGroup::m_Padding);
    t.Field("m_ChildAlignment", &LayoutGroup::m_ChildAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (SceneObject* child : GetObject().Children()) {
        auto* rect = ui_detail::Find<RectTransform>(*child);
        if (rect && !layout::IgnoresLayout(*rect)) out.push_back(rect);
    }
    return out;
}

// Returns 0, 0.5 or 1 for start, centre and end, relying on TextAnchor being numbered row by row
// in threes. MiddleRight is 5: 5 % 3 = 2 gives 1 across, 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(m_ChildAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::OwnSize(int axis) const {
    const auto* rect = ui_detail::Find<RectTransform>(GetObject());
    return rect ? rect->Rect().Size()[axis] : 0.0f;
}

// Shares out the free space by the alignment. With an own size of 200, padding of 10 on both sides
// and 100 required, 80 is left over, so a centred block starts at 10 + 40 = 50. When the content
// is too big the surplus is negative, and a centred or end-aligned block starts before the
// padding.
float LayoutGroup::StartOffset(int axis, float required) const {
    float surplus = OwnSize(axis) - (required + PaddingOnAxis(axis));
    return StartPadding(axis) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, position, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    SetChildAlongAxis(child, axis, position, child.Rect().Size()[axis]);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    m_totals[axis] = {min, std::max(min, preferred), flexible};
}

// ---- rows and columns ----

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Field("m_Spacing", &HorizontalOrVerticalLayoutGroup::m_Spacing);
    t.Field("m_ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth);
    t.Field("m_ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight);
    t.Field("m_ChildControlWidth", &HorizontalOrVerticalLayoutGroup::m_ChildControlWidth);
    t.Field("m_ChildControlHeight", &HorizontalOrVerticalLayoutGroup::m_ChildControlHeight);
    t.Field("m_ReverseArrangement", &HorizontalOrVerticalLayoutGroup::m_ReverseArrangement);
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::Ordered() const {
    auto children = LayoutChildren();
    if (m_ReverseArrangement) std::reverse(children.begin(), children.end());
    return children;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool expand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    LayoutSizes s;
    if (control) {
        s = layout::SizesOf(child, static_cast<RectAxis>(axis));
    } else {
        // An uncontrolled child keeps its size, and that is what it asks for.
        s.min = s.preferred = child.Rect().Size()[axis];
    }
    // Force expand gives even an uncontrolled child a flexible share: its cell grows, while the
    // child keeps its size and is aligned inside the cell.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Totals the children on one axis, padding included. Along the row or column sizes and spacings
// add up; across it the largest child decides.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical) {
    const float padding = PaddingOnAxis(axis);
    // A column on axis 1 gives true != true, so it runs along the axis; a column on axis 0 gives
    // true != false, so it lies across.
    const bool across = vertical != (axis == 1);  // the axis the children do not follow one another on
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    auto children = Ordered();
    for (RectTransform* child : children) {
        LayoutSizes s = ChildSizes(*child, axis);
        if (across) {
            totalMin = std::max(totalMin, s.min + padding);
            totalPreferred = std::max(totalPreferred, s.preferred + padding);
            totalFlexible = std::max(totalFlexible, s.flexible);
        } else {
            totalMin += s.min + m_Spacing;
            totalPreferred += s.preferred + m_Spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a spacing after each child, one too many. Three children of 50 with spacing
    // 10 reach 180 and end at 170, before padding. Without children nothing was added, so nothing
    // may be taken off.
    if (!across && !children.empty()) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
    const float size = OwnSize(axis);
    const bool control = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool across = vertical != (axis == 1);
    auto children = Ordered();

    if (across) {
        const float inner = size - PaddingOnAxis(axis);
        for (RectTransform* child : children) {
            LayoutSizes s = ChildSizes(*child, axis);
            // With an inner size of 180, a min of 50 and a preferred size of 100, a child without
            // flexible size gets 100 and a flexible one gets 180.
            float required = std::clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its own size, so the alignment is applied a second time, to the
                // room left inside its cell.
                float inCell = (required - child->Rect().Size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }

    // These are the totals CalcAlongAxis stored for this axis, so they match the children only if
    // it ran after their last change.
    const float totalMin = MinSize(static_cast<RectAxis>(axis));
    const float totalPreferred = PreferredSize(static_cast<RectAxis>(axis));
    const float totalFlexible = FlexibleSize(static_cast<RectAxis>(axis));
    float position = StartPadding(axis);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        // With nobody to take the surplus, the whole block moves by the alignment. StartOffset
        // adds the padding itself, so it is taken out of the total first.
        if (totalFlexible == 0.0f) position = StartOffset(axis, totalPreferred - PaddingOnAxis(axis));
        else flexibleMultiplier = surplus / totalFlexible;
    }
    // Between the min and the preferred total, every child gets the same fraction of its range.
    float minToPreferred = 0.0f;
    // Equal totals would divide by zero. With a size of 150 between totals of 100 and 200 the
    // fraction is 0.5, so a child with min 40 and preferred 100 gets 70. Below the total min it
    // stays 0 and the children run past the group's end.
    if (totalMin != totalPreferred) minToPreferred = math::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : children) {
        LayoutSizes s = ChildSizes(*child, axis);
        // Flexible sizes act as weights: a surplus of 60 over weights 1 and 2 gives a multiplier
        // of 20, so the children grow by 20 and 40.
        float childSize = math::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            float inCell = (childSize - child->Rect().Size()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, position + inCell);
        }
        // Advances by the cell, not by the child's actual size, so an uncontrolled child does not
        // shift those after it.
        position += childSize + m_Spacing;
    }
}

// ---- grid ----

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("m_StartCorner", &GridLayoutGroup::m_StartCorner);
    t.Field("m_StartAxis", &GridLayoutGroup::m_StartAxis);
    t.Field("m_CellSize", &GridLayoutGroup::m_CellSize);
    t.Field("m_Spacing", &GridLayoutGroup::m_Spacing);
    t.Field("m_Constraint", &GridLayoutGroup::m_Constraint);
    t.Field("m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount);
}

namespace {
// Rounds up, so 7 children in lines of 3 need (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
// How many cells of `cell` with `spacing` fit into `space`, at least one.
int CellsThatFit(float space, float cell, float spacing) {
    // Avoids dividing by zero, or by a negative step when the spacing cancels the cell size.
    if (cell + spacing <= 0.0f) return 1;
    // n cells have only n - 1 gaps, so one spacing is added to the space: 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The 0.001 keeps float rounding from losing a cell that
    // fits exactly.
    return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

void GridLayoutGroup::CalculateLayout(RectAxis axis) {
    const int n = static_cast<int>(LayoutChildren().size());
    if (axis == RectAxis::Horizontal) {
        int minColumns = 1, preferredColumns = 1;
        if (m_Constraint == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = ConstraintCount();
        } else if (m_Constraint == GridConstraint::FixedRowCount) {
            minColumns = preferredColumns = std::max(1, CeilDiv(n, ConstraintCount()));
        } else {
            // Aims at a roughly square grid: 10 children prefer 4 columns. The min stays at one
            // column, so a parent may squeeze the grid down to that.
            preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        }
        auto width = [this](int columns) {
            return PaddingOnAxis(0) + m_CellSize.x * static_cast<float>(columns) + m_Spacing.x * static_cast<float>(columns - 1);
        };
        SetTotals(0, width(minColumns), width(preferredColumns), 0.0f);
        return;
    }
    // The flexible case counts the columns that fit the group's current width, so the horizontal
    // axis must already be placed. Min and preferred height are then the same.
    int rows = 1;
    if (m_Constraint == GridConstraint::FixedColumnCount) rows = CeilDiv(n, ConstraintCount());
    else if (m_Constraint == GridConstraint::FixedRowCount) rows = ConstraintCount();
    else rows = CeilDiv(n, CellsThatFit(OwnSize(0) - PaddingOnAxis(0), m_CellSize.x, m_Spacing.x));
    // A grid without children still reports the height of one row.
    rows = std::max(rows, 1);
    float height = PaddingOnAxis(1) + m_CellSize.y * static_cast<float>(rows) + m_Spacing.y * static_cast<float>(rows - 1);
    SetTotals(1, height, height, 0.0f);
}

void GridLayoutGroup::SetLayout(RectAxis axis) {
    auto children = LayoutChildren();
    if (axis == RectAxis::Horizontal) {
        // Widths first so fitters below see them; the vertical pass places the cells.
        for (RectTransform* child : children) child->SetSizeWithCurrentAnchors(RectAxis::Horizontal, m_CellSize.x);
        return;
    }
    const int n = static_cast<int>(children.size());
    // The clamps below need an upper bound of at least 1, which n and CeilDiv(n, perLine) give
    // only when there are children.
    if (n == 0) return;
    int columns = 1, rows = 1;
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        columns = ConstraintCount();
        rows = CeilDiv(n, columns);
    } else if (m_Constraint == GridConstraint::FixedRowCount) {
        rows = ConstraintCount();
        columns = CeilDiv(n, rows);
    } else {
        columns = CellsThatFit(OwnSize(0) - PaddingOnAxis(0), m_CellSize.x, m_Spacing.x);
        rows = CellsThatFit(OwnSize(1) - PaddingOnAxis(1), m_CellSize.y, m_Spacing.y);
    }
    const bool horizontal = m_StartAxis == GridAxis::Horizontal;
    const int perLine = std::max(1, horizontal ? columns : rows);
    int usedColumns = 0, usedRows = 0;
    // Counts the columns and rows the children occupy, not those that would fit, so the alignment
    // moves the visible block. Three children where five columns fit use 3 columns and 1 row.
    if (horizontal) {
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    Vec2 required(static_cast<float>(usedColumns) * m_CellSize.x + static_cast<float>(usedColumns - 1) * m_Spacing.x,
                  static_cast<float>(usedRows) * m_CellSize.y + static_cast<float>(usedRows - 1) * m_Spacing.y);
    Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    // GridCorner's numbering is used as two flags: odd values start at the right, values of 2 and
    // up at the bottom.
    const int corner = static_cast<int>(m_StartCorner);
    for (int i = 0; i < n; ++i) {
        // Child 5 with 3 per line lands at x 2, y 1 when filling rows, and at x 1, y 2 when
        // filling columns.
        int x = horizontal ? i % perLine : i / perLine;
        int y = horizontal ? i / perLine : i % perLine;
        // Mirrors the index within the used columns, so of 3 columns the first child takes x 2
        // instead of 0.
        if (corner % 2 == 1) x = usedColumns - 1 - x;
        if (corner / 2 == 1) y = usedRows - 1 - y;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(x), m_CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(y), m_CellSize.y);
    }
}

// ---- fitter ----

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit);
    t.Field("m_VerticalFit", &ContentSizeFitter::m_VerticalFit);
}

// Reads the sizes of the components on its own object, such as a group's totals, so Calculate must
// have run on this axis.
void ContentSizeFitter::SetLayout(RectAxis axis) {
    FitMode mode = axis == RectAxis::Horizontal ? m_HorizontalFit : m_VerticalFit;
    auto* rect = GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !rect) return;
    LayoutSizes s = layout::SizesOf(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? s.min : s.preferred);
}

// ---- the passes ----

namespace {
// Children that ignore layout are still visited, so the groups inside them get laid out too. A
// child without a RectTransform ends the descent there.
template <typename F>
void ForEachActiveChild(const RectTransform& rect, F&& visit) {
    for (SceneObject* child : rect.GetObject().Children())
        if (child->ActiveSelf())
            if (auto* childRect = ui_detail::Find<RectTransform>(*child)) visit(*childRect);
}

template <typename T, typename F>
void ForEachEnabled(const SceneObject& object, F&& visit) {
    for (const auto& c : object.Components())
        if (c->IsAlive() && c->Enabled() && ui_detail::Is<T>(*c)) visit(*static_cast<T*>(c.get()));
}

// Children go first because a group's CalculateLayout reads the totals of the groups nested in it.
void Calculate(RectTransform& rect, RectAxis axis) {
    ForEachActiveChild(rect, [axis](RectTransform& child) { Calculate(child, axis); });
    ForEachEnabled<LayoutGroup>(rect.GetObject(), [axis](LayoutGroup& group) { group.CalculateLayout(axis); });
}

// The order matters: fitters settle this rect's size, groups then divide that size among the
// children, and only then do the children lay out their own content within what they were given.
void Place(RectTransform& rect, RectAxis axis) {
    for (const auto& c : rect.GetObject().Components()) {
        if (!c->IsAlive() || !c->Enabled()) continue;
        if (ui_detail::Is<ContentSizeFitter>(*c)) static_cast<ContentSizeFitter*>(c.get())->SetLayout(axis);
    }
    ForEachEnabled<LayoutGroup>(rect.GetObject(), [axis](LayoutGroup& group) { group.SetLayout(axis); });
    ForEachActiveChild(rect, [axis](RectTransform& child) { Place(child, axis); });
}
}  // namespace

// Lays out the subtree at once, without going through the UISystem; an inactive root is left
// untouched.
void LayoutRebuilder::ForceRebuild(RectTransform& root) {
    if (!root.GetObject().ActiveInHierarchy()) return;
    // Both passes finish for the widths before the heights start. Calculating both axes up front
    // would have a flexible grid count its rows from a width not yet placed.
    for (RectAxis axis : {RectAxis::Horizontal, RectAxis::Vertical}) {
        Calculate(root, axis);
        Place(root, axis);
    }
    root.SyncTransformRecursive();
}

// Lays out nothing itself; it only reports the rect to its UISystem, and does nothing if there is
// none.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (UISystem* ui = UISystem::Of(rect)) ui->RectChanged(rect);
}

}  // namespace engine
