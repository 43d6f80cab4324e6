/*
 * Checks where layout groups and the size fitter put their children, in screen coordinates with y
 * pointing up. Tests add a group to a shared panel, give it children with known preferred sizes,
 * run a layout and compare the resulting rects. ForceRebuild lays out at once, while Frame runs
 * the pass that also picks up deferred and structural changes; rects read before either one still
 * show the old layout.
 */
#include "UiTestScene.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <vector>

namespace {

using engine::RectAxis;
using engine::UiRect;
using engine::Vec2;

class LayoutTest : public dorvane_test::UiTestScene {
protected:
    // A 400×100 panel at the canvas centre: x 200..600, y 250..350.
    LayoutTest() : panel(Element("Panel", {0, 0}, {400, 100})) {}

    // The rect starts at 10 by 10, unlike the preferred size, so a group that ignored the
    // LayoutElement would show. A flexible width of -1 leaves the child out when spare space is
    // shared.
    engine::RectTransform& Child(const char* name, float preferredWidth, float flexible = -1.0f) {
        auto& rect = Element(name, {0, 0}, {10, 10}, &panel.GetObject());
        auto* element = rect.GetObject().AddComponent<engine::LayoutElement>();
        element->SetPreferredWidth(preferredWidth);
        element->SetPreferredHeight(40.0f);
        element->SetFlexibleWidth(flexible);
        return rect;
    }

    engine::RectTransform& panel;
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    auto* row = panel.GetObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->SetPadding({10, 10, 5, 5});
    row->SetSpacing(20);
    row->SetChildForceExpand(false, false);
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    auto& a = Child("A", 50);
    auto& b = Child("B", 100);
    auto& c = Child("C", 30);
    engine::LayoutRebuilder::ForceRebuild(panel);

    // 50 + 20 + 100 + 20 + 30 = 220 of the 380 inside the padding, centred: 80 past the left padding.
    EXPECT_EQ(a.ScreenRect(), (UiRect{290, 280, 50, 40}));
    // 290 + 50 + 20 = 360, and 360 + 100 + 20 = 480 for the next. Vertically the padding leaves
    // 255 to 345, and a height of 40 centred on 300 starts at 280.
    EXPECT_EQ(b.ScreenRect(), (UiRect{360, 280, 100, 40}));
    EXPECT_EQ(c.ScreenRect(), (UiRect{480, 280, 30, 40}));
    // Preferred sizes include the padding: 220 + 10 + 10 across, and the tallest child plus both
    // paddings, 40 + 5 + 5, upwards.
    EXPECT_FLOAT_EQ(row->PreferredSize(RectAxis::Horizontal), 240.0f);
    EXPECT_FLOAT_EQ(row->PreferredSize(RectAxis::Vertical), 50.0f);

    // Flexible space goes to flexible children in proportion.
    row->SetChildAlignment(engine::TextAnchor::UpperLeft);
    a.GetObject().GetComponent<engine::LayoutElement>()->SetFlexibleWidth(1);
    c.GetObject().GetComponent<engine::LayoutElement>()->SetFlexibleWidth(3);
    engine::LayoutRebuilder::ForceRebuild(panel);
    // The spare space is 380 - 220 = 160, shared 1 to 3: a grows by 40 to 90 and c by 120 to 150.
    // B keeps its 100, so the row fills the width up to 600 - 10 = 590.
    EXPECT_FLOAT_EQ(a.Width(), 50.0f + 160.0f * 0.25f);
    EXPECT_FLOAT_EQ(c.Width(), 30.0f + 160.0f * 0.75f);
    EXPECT_FLOAT_EQ(c.ScreenRect().XMax(), 590.0f);
    EXPECT_FLOAT_EQ(a.ScreenRect().YMax(), 345.0f);  // upper: below the top padding
}

TEST_F(LayoutTest, VerticalGroupSkipsInactiveAndIgnoredChildren) {
    auto* column = panel.GetObject().AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(4);
    column->SetChildForceExpand(false, false);
    column->SetChildControlSize(true, true);
    // The panel stays centred on y 300, so its top edge moves to 400, where the column begins.
    panel.SetSizeDelta({400, 200});
    auto& a = Child("A", 50);
    auto& hidden = Child("Hidden", 50);
    auto& ignored = Child("Ignored", 50);
    auto& b = Child("B", 50);
    hidden.GetObject().SetActive(false);
    ignored.GetObject().GetComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    engine::LayoutRebuilder::ForceRebuild(panel);
    EXPECT_FLOAT_EQ(a.ScreenRect().YMax(), 400.0f);
    EXPECT_FLOAT_EQ(b.ScreenRect().YMax(), 400.0f - 40.0f - 4.0f);
    EXPECT_FLOAT_EQ(a.Width(), 50.0f);
    // Two children of 40 and one gap of 4. Counting the hidden and ignored ones would give 4 * 40
    // + 3 * 4 = 172.
    EXPECT_FLOAT_EQ(column->PreferredSize(RectAxis::Vertical), 84.0f);
}

TEST_F(LayoutTest, GridFillsRowsOfTheConstrainedColumnCount) {
    auto* grid = panel.GetObject().AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({60, 30});
    grid->SetSpacing({10, 5});
    // The panel is wide enough for all five cells, 5 * 60 + 4 * 10 = 340, so the wrap after the
    // third comes from this limit.
    grid->SetConstraint(engine::GridConstraint::FixedColumnCount, 3);
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Element("Cell", {0, 0}, {1, 1}, &panel.GetObject()));
    engine::LayoutRebuilder::ForceRebuild(panel);
    // The grid fills from the top left: the first row starts at 350 - 30 = 320, the third column
    // at 200 + 2 * 70 = 340, and the second row at 320 - 5 - 30 = 285.
    EXPECT_EQ(cells[0]->ScreenRect(), (UiRect{200, 320, 60, 30}));
    EXPECT_EQ(cells[2]->ScreenRect(), (UiRect{340, 320, 60, 30}));
    EXPECT_EQ(cells[3]->ScreenRect(), (UiRect{200, 285, 60, 30}));
    // Three columns give 3 * 60 + 2 * 10 = 200. Five cells need two rows, the last one partly
    // filled: 2 * 30 + 5 = 65.
    EXPECT_FLOAT_EQ(grid->PreferredSize(RectAxis::Horizontal), 200.0f);
    EXPECT_FLOAT_EQ(grid->PreferredSize(RectAxis::Vertical), 65.0f);
}

TEST_F(LayoutTest, FitterWrapsContentAndDeferredRebuildRunsAtTheFrameEnd) {
    auto* row = panel.GetObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->SetChildForceExpand(false, false);
    row->SetSpacing(10);
    auto* fitter = panel.GetObject().AddComponent<engine::ContentSizeFitter>();
    fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
    Child("A", 50);
    auto& label = Element("Label", {0, 0}, {10, 10}, &panel.GetObject());
    auto* text = label.GetObject().AddComponent<engine::Text>();
    text->SetText("Reward");

    Frame();
    const float first = panel.Width();
    // The text's width depends on the font, so it is asked for here instead of being written as a
    // number.
    EXPECT_NEAR(first, 50.0f + 10.0f + text->PreferredWidth(), 1e-3f);

    text->SetText("Reward x2");
    // The mark is put on the label, yet the panel has to resize too, since the fitter there wraps
    // the label's width.
    engine::LayoutRebuilder::MarkLayoutForRebuild(label);
    EXPECT_FLOAT_EQ(panel.Width(), first);  // nothing moves until the frame's layout pass
    Frame();
    EXPECT_GT(panel.Width(), first);
    EXPECT_NEAR(label.Width(), text->PreferredWidth(), 1e-3f);
}

TEST_F(LayoutTest, FramePassNoticesReorderingAndReparenting) {
    auto* row = panel.GetObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->SetChildForceExpand(false, false);
    auto& a = Child("A", 50);
    auto& b = Child("B", 100);
    Frame();
    EXPECT_FLOAT_EQ(b.ScreenRect().x, 250.0f);
    // Neither a sibling move nor a parent change goes through a UI setter; the pass must see them.
    b.GetObject().SetAsFirstSibling();
    Frame();
    EXPECT_FLOAT_EQ(b.ScreenRect().x, 200.0f);
    EXPECT_FLOAT_EQ(a.ScreenRect().x, 300.0f);
    // With b gone from the row, a closes the gap and returns to the panel's left edge at 200.
    b.GetObject().SetParent(canvasObject, false);
    Frame();
    EXPECT_FLOAT_EQ(a.ScreenRect().x, 200.0f);
}

}  // namespace
