/*
 * Drives a panel through showing and hiding in a small scene built in code, and checks canvas,
 * alpha, scale, position and interactability at chosen moments. Build wires the panel and hands
 * out pointers to the parts; Show or Hide then starts an animation, and Run steps the world in
 * short frames so that it advances. The panel counts its completion hooks, which is how a finished
 * animation is told from one that was stopped halfway. The last test skips Build to see how an
 * unwired panel behaves.
 */
#include "framework/UIPanel.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaKit::UI {
namespace {

using engine::Vec3;
using Mode = std::string;  // "fade", "pop" or "slide"

// Counts the hooks, and shows that a modal click reaches an override.
class RecordingPanel final : public UIPanel {
public:
    // Counts first and then lets the base do the hiding, so a call made through the modal button
    // is counted just like a direct one.
    void Hide() override {
        ++hideCalls;
        UIPanel::Hide();
    }
    // This hook and the next count animations that reached their end; one that is interrupted must
    // leave its counter alone.
    void OnShowCompleted() override {
        ++showCompleted;
        UIPanel::OnShowCompleted();
    }
    void OnHideCompleted() override {
        ++hideCompleted;
        UIPanel::OnHideCompleted();
    }
    int hideCalls = 0;
    int showCompleted = 0;
    int hideCompleted = 0;
};

// Panel → Canvas → Content (400 wide, with the pop rect) and Modal (a button). The game is paused, so
// only unscaled time moves the panel.
class UIPanelTest : public ::testing::Test {
protected:
    // The references and settings are assigned between BeginBatch and EndBatch, so the panel is
    // fully wired when the batch closes. A test may call this again: it adds a second scene to the
    // same world and points the members at the new objects, whose counters start from zero.
    void Build(const Mode& mode, float showDelay = 0.0f, bool modal = false) {
        world.BeginBatch();
        engine::SceneObject& root = world.CreateObject("Panel");
        engine::SceneObject& canvasObject = world.CreateObject("Canvas", &root);
        canvas = canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::RectTransform>();
        engine::SceneObject& modalObject = world.CreateObject("Modal", &canvasObject);
        modalObject.AddComponent<engine::RectTransform>();
        modalObject.AddComponent<engine::Image>();
        modalGroup = modalObject.AddComponent<engine::CanvasGroup>();
        modalButton = modalObject.AddComponent<engine::Button>();
        engine::SceneObject& content = world.CreateObject("Content", &canvasObject);
        rect = content.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({400.0f, 300.0f});
        group = content.AddComponent<engine::CanvasGroup>();
        engine::SceneObject& popObject = world.CreateObject("Pop", &content);
        // A child of its own, so that a pop shows up on this rect's scale and a slide on the
        // content rect's position.
        pop = popObject.AddComponent<engine::RectTransform>();

        panel = root.AddComponent<RecordingPanel>();
        panel->m_Canvas.Reset(canvas);
        panel->m_Panel.Reset(group);
        panel->m_AnimateInDuration = 0.25f;
        panel->m_AnimateOutDuration = 0.25f;
        panel->m_ShowDelay = showDelay;
        panel->m_HasModal = modal;
        // One argument switches both on, so a modal built here also hides the panel when clicked.
        panel->m_ModalClickHidesUI = modal;
        panel->m_ModalCanvasGroup.Reset(modalGroup);
        // Fade has no flag of its own: it is what remains when neither pop nor slide is set, so a
        // misspelt mode would also fade.
        panel->m_UsePopAnimation = mode == "pop";
        panel->m_PopRect.Reset(pop);
        panel->m_UseSlideAnimation = mode == "slide";
        world.EndBatch();
        world.GetTime().SetTimeScale(0.0f);
    }
    void Run(double seconds) {
        // The 1e-9 absorbs the rounding of repeated 0.05 additions, which could otherwise add a
        // frame. Run(0.3) makes six frames and Run(0.1) two; a time between multiples of 0.05 is
        // rounded up to a whole frame.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) world.Frame(0.05);
    }
    bool CanvasActive() const { return canvas->GetObject().ActiveSelf(); }

    engine::World world;
    RecordingPanel* panel = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::CanvasGroup* modalGroup = nullptr;
    engine::Button* modalButton = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::RectTransform* pop = nullptr;
};

TEST_F(UIPanelTest, CreatedHidden) {
    Build("fade");
    EXPECT_FALSE(CanvasActive());
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->IsAnimating());
    // Build gives the panel no content rect directly, so this one has to come from the object that
    // carries the m_Panel group.
    EXPECT_EQ(panel->PanelRect(), rect);
}

TEST_F(UIPanelTest, FadeShowAndHideWhilePaused) {
    Build("fade");
    panel->Show();
    EXPECT_TRUE(CanvasActive()) << "no delay: the canvas comes up in the same call";
    EXPECT_EQ(group->Alpha(), 0.0f);
    // While fading in, the content already catches raycasts but cannot be used; it becomes
    // interactable once the animation ends.
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_FALSE(group->Interactable());
    EXPECT_TRUE(panel->IsAnimating());

    // Six frames of 0.05 pass the 0.25 fade by one frame, so the end values are exact and not
    // nearly reached.
    Run(0.3);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_EQ(panel->showCompleted, 1);

    panel->Hide();
    EXPECT_FALSE(group->Interactable());
    EXPECT_TRUE(panel->IsAnimating());
    // 0.1 of the 0.25 fade-out leaves the canvas up and partly visible; the 0.2 that follows
    // brings the total to 0.3, past the end.
    Run(0.1);
    EXPECT_TRUE(CanvasActive());
    EXPECT_GT(group->Alpha(), 0.0f);
    Run(0.2);
    EXPECT_FALSE(CanvasActive());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(panel->IsAnimating());
    EXPECT_EQ(panel->hideCompleted, 1);

    panel->Hide();  // hiding a hidden panel runs the hide again
    Run(0.3);
    EXPECT_EQ(panel->hideCompleted, 2);
}

TEST_F(UIPanelTest, PopScalesFromZeroAtFullAlpha) {
    Build("pop");
    pop->SetLocalScale(Vec3(1.0f));  // already at rest: a pop-in still starts from zero
    panel->Show();
    EXPECT_EQ(pop->LocalScale(), Vec3(0.0f));
    EXPECT_EQ(group->Alpha(), 1.0f);
    Run(0.3);
    EXPECT_EQ(pop->LocalScale(), Vec3(1.0f));
    panel->Hide();
    Run(0.3);
    EXPECT_EQ(pop->LocalScale(), Vec3(0.0f));
    EXPECT_EQ(group->Alpha(), 1.0f) << "a pop-out leaves the content's alpha";
    EXPECT_FALSE(CanvasActive());
}

TEST_F(UIPanelTest, SlidesMoveByTheWidthAndTopOrBottomOnlyFade) {
    struct Case {
        UIPanel::SlideDirection in, out;
        float startX, endX;
    };
    using D = UIPanel::SlideDirection;
    // Coming in from Left starts x at minus the 400 width, and leaving to Right ends it at plus
    // 400. Top and Bottom keep x at 0, so the same checks hold for them with the fade alone.
    for (const Case c : {Case{D::Left, D::Right, -400.0f, 400.0f}, Case{D::Right, D::Left, 400.0f, -400.0f},
                         Case{D::Top, D::Bottom, 0.0f, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.in));
        // A fresh panel for each case, which is why the completion counters are expected to be 1
        // every time.
        Build("slide");
        panel->m_SlideInDirection = c.in;
        panel->m_SlideOutDirection = c.out;
        panel->Show();
        // Read before a frame has run: the content must be put at its start position by Show
        // itself, or it would appear at rest for a moment.
        EXPECT_EQ(rect->AnchoredPosition().x, c.startX);
        Run(0.1);
        EXPECT_GT(group->Alpha(), 0.0f);
        Run(0.2);
        EXPECT_EQ(rect->AnchoredPosition().x, 0.0f);
        EXPECT_EQ(group->Alpha(), 1.0f);
        EXPECT_EQ(panel->showCompleted, 1);
        panel->Hide();
        Run(0.3);
        EXPECT_EQ(rect->AnchoredPosition().x, c.endX);
        EXPECT_EQ(group->Alpha(), 0.0f);
        EXPECT_EQ(panel->hideCompleted, 1);
    }
}

TEST_F(UIPanelTest, ShowDuringAHideWinsForEveryAnimation) {
    for (const Mode mode : {"fade", "pop", "slide"}) {
        SCOPED_TRACE(mode);
        Build(mode);
        panel->Show();
        Run(0.3);
        panel->Hide();
        // The hide is 0.1 into its 0.25 when Show arrives. The 0.5 that follows would cover the
        // hide's remaining 0.15 as well as the new show, so a hide that was not stopped would have
        // completed and been counted.
        Run(0.1);
        panel->Show();
        Run(0.5);
        EXPECT_TRUE(CanvasActive()) << "the stopped hide never completes";
        EXPECT_EQ(panel->hideCompleted, 0);
        EXPECT_EQ(panel->showCompleted, 2);
        EXPECT_TRUE(group->Interactable());
        EXPECT_FALSE(panel->IsAnimating());
    }
}

TEST_F(UIPanelTest, HideDuringAShowEndsHidden) {
    Build("fade");
    panel->Show();
    // The show has 0.15 left when Hide arrives; the 0.5 after it is long enough for both, so a
    // zero showCompleted means the show was stopped and not merely unfinished.
    Run(0.1);
    panel->Hide();
    Run(0.5);
    EXPECT_FALSE(CanvasActive());
    EXPECT_EQ(panel->showCompleted, 0);
    EXPECT_EQ(panel->hideCompleted, 1);
    EXPECT_FALSE(group->Interactable());
}

TEST_F(UIPanelTest, ShowDelayRunsOnUnscaledTimeAndAHideCancelsIt) {
    Build("fade", 0.5f);
    panel->Show();
    // The wait counts as animating although the canvas is still down, so a pending show can be
    // told from a hidden panel.
    EXPECT_TRUE(panel->IsAnimating());
    // Eight frames make 0.4, short of the 0.5 delay; three more make 0.55 and cross it, and
    // another 0.3 finishes the fade.
    Run(0.4);
    EXPECT_FALSE(panel->IsVisible());
    Run(0.15);
    EXPECT_TRUE(panel->IsVisible());
    Run(0.3);
    EXPECT_EQ(panel->showCompleted, 1);

    Build("fade", 0.5f);
    panel->Show();
    Run(0.2);
    panel->Hide();
    // The cancelled show had 0.3 of delay and 0.25 of fade left, so a full second would have let
    // it finish. The hide still completes, though the panel was not yet up.
    Run(1.0);
    EXPECT_FALSE(panel->IsVisible()) << "the pending show must not bring it up after the hide";
    EXPECT_EQ(panel->showCompleted, 0);
    EXPECT_EQ(panel->hideCompleted, 1);
}

TEST_F(UIPanelTest, ModalIsOpaqueAtOnceFadesOutAndItsClickCallsTheOverride) {
    Build("pop", 0.0f, true);
    // Starts from 0 so that the 1 read after Show must have been set by Show.
    modalGroup->SetAlpha(0.0f);
    panel->Show();
    EXPECT_EQ(modalGroup->Alpha(), 1.0f);
    Run(0.3);
    // The click has to go through the virtual Hide; a call bound to the base version would hide
    // the panel but leave hideCalls at 0.
    modalButton->Press();
    EXPECT_EQ(panel->hideCalls, 1);
    // The modal fades even though this panel pops, and at 0.1 of 0.25 it is strictly between its
    // two ends.
    Run(0.1);
    EXPECT_GT(modalGroup->Alpha(), 0.0f);
    EXPECT_LT(modalGroup->Alpha(), 1.0f);
    Run(0.2);
    EXPECT_EQ(modalGroup->Alpha(), 0.0f);
    EXPECT_FALSE(CanvasActive());
}

TEST_F(UIPanelTest, MissingCanvasIsNamedAndShowDoesNothing) {
    engine::LogCapture log;
    world.BeginBatch();
    // Nothing is assigned to this panel, and by the end of the batch the error must name both the
    // object and the field.
    auto* lone = world.CreateObject("Lonely").AddComponent<RecordingPanel>();
    world.EndBatch();
    EXPECT_TRUE(log.Contains("'Lonely': m_Canvas is not set", engine::LogLevel::Error));
    lone->Show();
    lone->Hide();
    world.Frame(1.0);
    EXPECT_FALSE(lone->IsVisible());
    EXPECT_EQ(lone->showCompleted + lone->hideCompleted, 0);
}

}  // namespace
}  // namespace KorvaKit::UI
