#pragma once
// Layout groups place their active children (those not ignoring layout): in a row, in a column or in a
// grid, inside the padding, aligned by the child alignment. A group also reports its own min, preferred
// and flexible sizes from its children, so groups nest and content size fitters can wrap them.
// The layout runs in two passes per axis, widths first: sizes bottom-up, then placement top-down.
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

struct RectOffset {
    float m_Left = 0.0f, m_Right = 0.0f, m_Top = 0.0f, m_Bottom = 0.0f;
    float Horizontal() const { return m_Left + m_Right; }
    float Vertical() const { return m_Top + m_Bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
    static void Reflect(TypeBuilder<RectOffset>& t);
};

class LayoutGroup : public Component, public ILayoutElement {
    DORVANE_OBJECT(LayoutGroup, Component)

public:
    static void Reflect(TypeBuilder<LayoutGroup>& t);

    const RectOffset& Padding() const { return m_Padding; }
    void SetPadding(const RectOffset& p) { AssignLayoutValue(*this, m_Padding, p); }
    TextAnchor ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor a) { AssignLayoutValue(*this, m_ChildAlignment, a); }
    void OnEnable() override { RectTransform::MarkLayoutChanged(*this); }
    void OnDisable() override { RectTransform::MarkLayoutChanged(*this); }

    // Pass 1 (children first): the group's own sizes on an axis.
    virtual void CalculateLayout(RectAxis /*axis*/) {}
    // Pass 2 (parents first): places the children on an axis.
    virtual void SetLayout(RectAxis /*axis*/) {}

    float MinSize(RectAxis axis) const override { return m_totals[static_cast<int>(axis)].min; }
    float PreferredSize(RectAxis axis) const override { return m_totals[static_cast<int>(axis)].preferred; }
    float FlexibleSize(RectAxis axis) const override { return m_totals[static_cast<int>(axis)].flexible; }

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    float AlignmentOnAxis(int axis) const;
    float PaddingOnAxis(int axis) const { return axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical(); }
    float StartPadding(int axis) const { return axis == 0 ? m_Padding.m_Left : m_Padding.m_Top; }
    // Where a block of `required` size (padding excluded) starts, from the left or the top edge.
    float StartOffset(int axis, float required) const;
    float OwnSize(int axis) const;
    // Places a child at `position` from the left (x) or top (y) edge; with a size it also sizes it.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position);
    void SetTotals(int axis, float min, float preferred, float flexible);

private:
    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    LayoutSizes m_totals[2];
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    DORVANE_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)

public:
    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

    float Spacing() const { return m_Spacing; }
    void SetSpacing(float s) { AssignLayoutValue(*this, m_Spacing, s); }
    void SetChildControlSize(bool width, bool height) {
        AssignLayoutValue(*this, m_ChildControlWidth, width);
        AssignLayoutValue(*this, m_ChildControlHeight, height);
    }
    void SetChildForceExpand(bool width, bool height) {
        AssignLayoutValue(*this, m_ChildForceExpandWidth, width);
        AssignLayoutValue(*this, m_ChildForceExpandHeight, height);
    }
    void SetReverseArrangement(bool on) { AssignLayoutValue(*this, m_ReverseArrangement, on); }

protected:
    void CalcAlongAxis(int axis, bool vertical);
    void SetChildrenAlongAxis(int axis, bool vertical);

private:
    LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
    std::vector<RectTransform*> Ordered() const;

    float m_Spacing = 0.0f;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    bool m_ReverseArrangement = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    DORVANE_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

public:
    void CalculateLayout(RectAxis axis) override { CalcAlongAxis(static_cast<int>(axis), false); }
    void SetLayout(RectAxis axis) override { SetChildrenAlongAxis(static_cast<int>(axis), false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    DORVANE_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

public:
    void CalculateLayout(RectAxis axis) override { CalcAlongAxis(static_cast<int>(axis), true); }
    void SetLayout(RectAxis axis) override { SetChildrenAlongAxis(static_cast<int>(axis), true); }
};

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Cells of one size, filled along the start axis from the start corner; the column or row count is
// fixed by the constraint or, when flexible, as many as fit.
class GridLayoutGroup : public LayoutGroup {
    DORVANE_OBJECT(GridLayoutGroup, LayoutGroup)

public:
    static void Reflect(TypeBuilder<GridLayoutGroup>& t);

    Vec2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vec2 s) { AssignLayoutValue(*this, m_CellSize, s); }
    Vec2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vec2 s) { AssignLayoutValue(*this, m_Spacing, s); }
    void SetStartCorner(GridCorner c) { AssignLayoutValue(*this, m_StartCorner, c); }
    void SetStartAxis(GridAxis a) { AssignLayoutValue(*this, m_StartAxis, a); }
    void SetConstraint(GridConstraint c, int count) {
        AssignLayoutValue(*this, m_Constraint, c);
        AssignLayoutValue(*this, m_ConstraintCount, count);
    }

    void CalculateLayout(RectAxis axis) override;
    void SetLayout(RectAxis axis) override;

private:
    int ConstraintCount() const { return std::max(1, m_ConstraintCount); }

    GridCorner m_StartCorner = GridCorner::UpperLeft;
    GridAxis m_StartAxis = GridAxis::Horizontal;
    Vec2 m_CellSize{100.0f, 100.0f};
    Vec2 m_Spacing{0.0f, 0.0f};
    GridConstraint m_Constraint = GridConstraint::Flexible;
    int m_ConstraintCount = 2;
};

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

// Sizes its own rect to its content's min or preferred size on each axis it fits.
class ContentSizeFitter : public Component {
    DORVANE_OBJECT(ContentSizeFitter, Component)

public:
    static void Reflect(TypeBuilder<ContentSizeFitter>& t);
    FitMode HorizontalFit() const { return m_HorizontalFit; }
    FitMode VerticalFit() const { return m_VerticalFit; }
    void SetHorizontalFit(FitMode m) { AssignLayoutValue(*this, m_HorizontalFit, m); }
    void SetVerticalFit(FitMode m) { AssignLayoutValue(*this, m_VerticalFit, m); }
    void SetLayout(RectAxis axis);
    void OnEnable() override { RectTransform::MarkLayoutChanged(*this); }
    void OnDisable() override { RectTransform::MarkLayoutChanged(*this); }

private:
    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
};

// Runs the layout of a subtree now, or asks for it before the next drawing.
class LayoutRebuilder {
public:
    static void ForceRebuild(RectTransform& root);
    static void MarkLayoutForRebuild(RectTransform& rect);
};

}  // namespace engine
