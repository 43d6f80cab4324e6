/*
 * Checks how anchors, pivot, size and parent transforms turn into screen rectangles, with results
 * worked out by hand for an 800×600 canvas whose origin is at the bottom left. Screen rectangles
 * are read straight after a change, while positions written into transforms are read only after a
 * frame has run the layout pass.
 */
#include "UiTestScene.h"

#include "engine/ui/Canvas.h"

namespace {

using engine::UiRect;
using engine::Vec2;
using engine::Vec3;

struct RectCase {
    const char* name;
    // The size is added to the span between the anchors, so it is the final size only where the
    // anchors coincide, and it may be negative.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect screen;  // expected on the 800×600 canvas
};

class RectTransformTest : public dorvane_test::UiTestScene {};

TEST_F(RectTransformTest, ResolvesScreenRectsFromAnchorsPivotAndSize) {
    // For the first case the anchor is at (400, 300), the offset moves the pivot to (410, 320),
    // and half the size taken off gives (360, 295). In the second the anchors span 800×600, and
    // adding (-20, -40) leaves 780×560.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {360, 295, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}},
        {"top-left pinned", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 40}, {5, 555, 100, 40}},
        {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 30}, {740, 10, 50, 30}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {0, 0, 800, 80}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rect = Element(c.name, c.position, c.size, nullptr, c.anchorMin, c.anchorMax, c.pivot);
        UiRect r = rect.ScreenRect();
        EXPECT_NEAR(r.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(r.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(r.width, c.screen.width, 1e-3f);
        EXPECT_NEAR(r.height, c.screen.height, 1e-3f);
        // The own-space rect starts at minus the pivot's share of the size.
        EXPECT_NEAR(rect.Rect().x, -c.pivot.x * c.screen.width, 1e-3f);
    }
}

TEST_F(RectTransformTest, NestedRectsFollowParentSizeScaleAndRotation) {
    auto& panel = Element("Panel", {0, 0}, {400, 200});
    // Anchored to all of Panel and 100 smaller each way: 400×200 becomes 300×100, centred on (400,
    // 300).
    auto& child = Element("Child", {0, 0}, {-100, -100}, &panel.GetObject(), {0, 0}, {1, 1});
    EXPECT_EQ(child.ScreenRect(), (UiRect{250, 250, 300, 100}));

    panel.SetSizeDelta({600, 300});  // the stretched child follows at once
    EXPECT_EQ(child.ScreenRect(), (UiRect{150, 200, 500, 200}));

    panel.SetLocalScale({0.5f, 0.5f, 1.0f});
    EXPECT_EQ(child.ScreenRect(), (UiRect{275, 250, 250, 100}));

    panel.SetLocalScale({1, 1, 1});
    panel.SetRotationZ(90.0f);
    // The screen rectangle is the upright box around the turned element, so 500×200 becomes
    // 200×500.
    UiRect turned = child.ScreenRect();
    EXPECT_NEAR(turned.width, 200.0f, 1e-3f);
    EXPECT_NEAR(turned.height, 500.0f, 1e-3f);
}

TEST_F(RectTransformTest, CanvasScalerAndScreenSizeDriveTheRootRect) {
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({400, 300});
    // 800×600 pixels over a 400×300 reference is a factor of 2, so the box below covers 200×100
    // pixels.
    EXPECT_EQ(canvasRect->Rect().Size(), Vec2(400, 300));
    auto& box = Element("Box", {0, 0}, {100, 50});
    EXPECT_EQ(box.ScreenRect(), (UiRect{300, 250, 200, 100}));

    // A wider screen matched on height keeps the canvas 300 units tall.
    scaler->SetMatchWidthOrHeight(1.0f);
    ui->SetScreenSize({1200, 600});
    EXPECT_NEAR(canvasRect->Rect().height, 300.0f, 1e-3f);
    EXPECT_NEAR(canvasRect->Rect().width, 600.0f, 1e-3f);
}

TEST_F(RectTransformTest, LayoutPassWritesPivotScreenPositionsIntoTransforms) {
    auto& panel = Element("Panel", {100, 0}, {200, 200});
    // Both anchors sit on Panel's top-right corner with no offset, so the child's pivot must
    // follow that corner when Panel grows.
    auto& child = Element("Child", {0, 0}, {20, 20}, &panel.GetObject(), {1, 1}, {1, 1});
    panel.SetSizeDelta({300, 300});  // the child's local position is now stale until the pass
    Frame();
    Vec3 pivot = child.GetTransform().Position();
    EXPECT_NEAR(pivot.x, 650.0f, 1e-3f);  // 400 + 100 + 150
    EXPECT_NEAR(pivot.y, 450.0f, 1e-3f);  // 300 + 150
}

}  // namespace
