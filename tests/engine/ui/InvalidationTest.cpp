// The UI's work follows what changed: a label or rect that changes lays out its own canvas again and
// only that one; setting what is already there costs nothing; changes the layout is not told about
// (a Transform scaled by a tween, a sibling moved) still reach the draw list and the pointer.
#include "UiTestScene.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;

class InvalidationTest : public dorvane_test::UiTestScene {
protected:
    // Two canvases, each a row of a label that sizes itself and a box placed after it.
    struct Row {
        engine::Canvas* canvas = nullptr;
        engine::Text* label = nullptr;
        engine::RectTransform* box = nullptr;
    };

    InvalidationTest() {
        first = MakeRow(*canvasObject, 0);
        engine::SceneObject& other = world.CreateObject("Other");
        other.AddComponent<engine::RectTransform>();
        other.AddComponent<engine::Canvas>()->SetSortOrder(1);
        second = MakeRow(other, 300);
        Frame();
    }

    Row MakeRow(engine::SceneObject& canvasObj, float y) {
        Row row;
        row.canvas = canvasObj.GetComponent<engine::Canvas>();
        auto& strip = Element("Strip", {0, y}, {800, 40}, &canvasObj, {0, 0}, {0, 0}, {0, 0});
        auto* group = strip.GetObject().AddComponent<engine::HorizontalLayoutGroup>();
        group->SetChildForceExpand(false, false);
        group->SetChildControlSize(true, true);
        auto& label = Element("Label", {0, 0}, {10, 10}, &strip.GetObject());
        row.label = label.GetObject().AddComponent<engine::Text>();
        row.label->SetText("ab");
        row.box = &Element("Box", {0, 0}, {10, 10}, &strip.GetObject());
        auto* element = row.box->GetObject().AddComponent<engine::LayoutElement>();
        element->SetPreferredWidth(50);
        element->SetPreferredHeight(40);
        row.box->GetObject().AddComponent<engine::Image>();
        return row;
    }

    float BoxLeft(const Row& row) const { return row.box->ScreenRect().XMin(); }

    Row first, second;
};

TEST_F(InvalidationTest, AChangedLabelLaysOutItsOwnCanvasOnly) {
    const float firstBefore = BoxLeft(first);
    const float secondBefore = BoxLeft(second);
    first.label->SetText("a much longer label");
    Frame();
    EXPECT_GT(BoxLeft(first), firstBefore + 50.0f);  // the box moved along with the wider label
    EXPECT_FLOAT_EQ(BoxLeft(second), secondBefore);
    EXPECT_EQ(ui->LastLayoutCount(), 1);
    EXPECT_EQ(ui->LastRedrawCount(), 1);

    // The walk is the new one: the box takes the pointer where it now is, not where it was.
    const Vec2 boxCentre = first.box->ScreenRect().Center();
    EXPECT_EQ(ui->RaycastTop(boxCentre).object, &first.box->GetObject());

    // A rect whose size changes lays out its canvas (the second one now).
    second.box->GetObject().GetComponent<engine::LayoutElement>()->SetPreferredWidth(120);
    Frame();
    EXPECT_FLOAT_EQ(second.box->Width(), 120.0f);
    EXPECT_EQ(ui->LastLayoutCount(), 1);
    EXPECT_EQ(ui->LastRedrawCount(), 1);
}

TEST_F(InvalidationTest, SettersThatChangeNothingDoNothing) {
    Frame();
    first.label->SetText("ab");
    first.box->SetSizeDelta(first.box->SizeDelta());
    first.box->SetAnchoredPosition(first.box->AnchoredPosition());
    first.box->GetObject().GetComponent<engine::LayoutElement>()->SetPreferredWidth(50);
    Frame();
    EXPECT_EQ(ui->LastLayoutCount(), 0);
    EXPECT_EQ(ui->LastRedrawCount(), 0);

    // A new text that moves nothing (no group sizes it) is laid out but leaves the walk alone.
    auto& free = Element("Free", {0, 200}, {300, 40});
    auto* label = free.GetObject().AddComponent<engine::Text>();
    label->SetText("12");
    Frame();
    label->SetText("13");
    Frame();
    EXPECT_EQ(ui->LastLayoutCount(), 1);
    EXPECT_EQ(ui->LastRedrawCount(), 0);
}

TEST_F(InvalidationTest, TransformsAndSiblingOrderReachTheDrawListAndThePointer) {
    const Vec2 centre = first.box->ScreenRect().Center();
    ASSERT_EQ(ui->RaycastTop(centre).object, &first.box->GetObject());
    // A tween scales the box through its Transform: the pointer misses it once it is gone to nothing.
    first.box->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    Frame();
    EXPECT_EQ(ui->LastRedrawCount(), 1);
    EXPECT_EQ(ui->RaycastTop(centre).object, nullptr);
    first.box->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});

    // Two overlapping images: the later sibling is on top, and moving it first puts the other on top.
    auto& a = Element("A", {0, 100}, {60, 60});
    a.GetObject().AddComponent<engine::Image>();
    auto& b = Element("B", {0, 100}, {60, 60});
    b.GetObject().AddComponent<engine::Image>();
    Frame();
    const Vec2 point = a.ScreenRect().Center();
    EXPECT_EQ(ui->RaycastTop(point).object, &b.GetObject());
    b.GetObject().SetAsFirstSibling();
    EXPECT_EQ(ui->RaycastTop(point).object, &a.GetObject());
    Frame();
    const auto& list = ui->DrawList();
    auto at = [&list](const engine::SceneObject& o) {
        for (const auto& item : list)
            if (&item.graphic->GetObject() == &o) return item.order;
        return -1;
    };
    EXPECT_LT(at(b.GetObject()), at(a.GetObject()));

    // Moved under the other canvas, an element leaves the first and joins the second.
    a.GetObject().SetParent(&second.canvas->GetObject(), false);
    Frame();
    EXPECT_EQ(ui->LastRedrawCount(), 2);
    EXPECT_EQ(ui->RaycastTop(point).canvas, second.canvas);
}

}  // namespace
