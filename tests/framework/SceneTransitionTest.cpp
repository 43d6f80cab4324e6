// The radial transition on a bare world: the mask material copy, the first reveal, covers and reveals
// on their clocks, and the settle before the completion event.
#include "framework/SceneTransition.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using KorvaKit::SceneLoading::SceneTransition;

// Builds a transition on a small canvas and steps it at 60 frames a second. Tests read its
// progress from two places: the radius on the copied material, where 0 is fully covered and 1
// fully open, and whether the canvas object is active.
class SceneTransitionTest : public ::testing::Test {
protected:
    ~SceneTransitionTest() override { engine::ResetAllStatics(); }

    SceneTransition& Make(const char* name = "Transition") {
        // The references, durations and eases are set after AddComponent but inside the batch.
        // Keep them there: the tests expect the material to be copied and the first reveal to be
        // under way as soon as Make returns.
        world.BeginBatch();
        engine::SceneObject& root = world.CreateObject(name);
        engine::SceneObject& canvasObject = world.CreateObject("Canvas", &root);
        // Starts inactive, so a canvas found active after Make was switched on by the transition.
        canvasObject.SetActive(false);
        auto* canvas = canvasObject.AddComponent<engine::Canvas>();
        engine::SceneObject& maskObject = world.CreateObject("Mask", &canvasObject);
        auto* mask = maskObject.AddComponent<engine::Image>();
        engine::SceneObject& twin = world.CreateObject("Twin", &canvasObject);
        auto* twinImage = twin.AddComponent<engine::Image>();
        // The mask and its twin use one material while the third image does not, which lets a test
        // check that the copy reaches the users of that material and no other image.
        mask->SetMaterial(shared);
        twinImage->SetMaterial(shared);
        other = world.CreateObject("Other", &canvasObject).AddComponent<engine::Image>();
        auto* transition = root.AddComponent<SceneTransition>();
        transition->m_Canvas.Reset(canvas);
        transition->m_TransitionImage.Reset(mask);
        transition->m_TransitInDuration = 0.5f;
        transition->m_TransitOutDuration = 0.5f;
        transition->m_TransitInEase = engine::Ease::Linear;
        transition->m_TransitOutEase = engine::Ease::Linear;
        world.EndBatch();
        // A second call to Make overwrites these pointers, so they describe the transition built
        // last.
        images = {mask, twinImage};
        return *transition;
    }
    void Seconds(double seconds) {
        // Rounding keeps a product just under a whole number from losing a frame: 0.55 seconds are
        // 33 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i) world.Frame(1.0 / 60.0);
    }
    float Radius(const SceneTransition& t) const { return t.TransitionMaterial()->GetFloat(SceneTransition::Radius); }
    bool Covered(const SceneTransition& t) const { return t.m_Canvas->GetObject().ActiveSelf(); }

    engine::World world;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("RadialMask", "RadialMask");
    std::vector<engine::Image*> images;
    engine::Image* other = nullptr;
};

TEST_F(SceneTransitionTest, CreationCopiesTheMaskForItsImagesAndOpensWithoutMarkingATransition) {
    SceneTransition& transition = Make();
    ASSERT_EQ(SceneTransition::Instance, &transition);
    engine::Material* copy = transition.TransitionMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared.get());
    EXPECT_EQ(copy->Name(), "RadialMask[Dynamic]");
    for (engine::Image* image : images) EXPECT_EQ(image->GetMaterial(), copy);
    EXPECT_NE(other->GetMaterial(), copy);
    // The full radius is the diagonal of a 1920 by 1080 canvas, about 2202.9.
    EXPECT_FLOAT_EQ(copy->GetFloat(SceneTransition::MaxRadius), std::sqrt(1920.0f * 1920.0f + 1080.0f * 1080.0f));

    int completed = 0;
    transition.Listen(transition.OnSceneTransitionInCompleted, [&] { ++completed; });
    EXPECT_TRUE(Covered(transition));
    EXPECT_FALSE(SceneTransition::IsSceneTransiting) << "the first reveal is not a scene transition";
    // The reveal takes 0.5 seconds, so at 0.55 the canvas is off but the event is still held back
    // by the settle. At 0.75 it must have fired.
    Seconds(0.55);
    EXPECT_FALSE(Covered(transition));
    EXPECT_FLOAT_EQ(Radius(transition), 1.0f);
    EXPECT_EQ(completed, 0);
    Seconds(0.2);
    EXPECT_EQ(completed, 1);
    // The second argument is the value returned when the property is not set, so reading -1 back
    // shows that nothing wrote a radius to the shared material.
    EXPECT_FLOAT_EQ(shared->GetFloat(SceneTransition::Radius, -1.0f), -1.0f) << "the shared material is left alone";

    engine::LogCapture log;
    // While the first transition lives, a second one must stay idle and leave Instance alone.
    SceneTransition& second = Make("Second");
    EXPECT_TRUE(second.IsIdle());
    EXPECT_EQ(SceneTransition::Instance, &transition);
}

TEST_F(SceneTransitionTest, CoverOnScaledTimeRevealRoutineOnRealTimeThenSettle) {
    SceneTransition& transition = Make();
    // Lets the opening reveal and its settle finish before the listeners are attached, otherwise
    // that reveal would be counted too.
    Seconds(1.0);
    int covered = 0, revealed = 0;
    transition.Listen(transition.OnSceneTransitionOutCompleted, [&] { ++covered; });
    transition.Listen(transition.OnSceneTransitionInCompleted, [&] { ++revealed; });

    world.GetTime().SetTimeScale(0.0f);
    const KorvaKit::SceneLoading::TransitionTask cover = transition.TransitOut();
    EXPECT_TRUE(SceneTransition::IsSceneTransiting);
    Seconds(1.0);
    EXPECT_FALSE(cover.IsDone()) << "a cover does not move at time scale 0";
    world.GetTime().SetTimeScale(1.0f);
    Seconds(0.55);
    EXPECT_TRUE(cover.IsDone());
    EXPECT_EQ(covered, 1);
    EXPECT_FLOAT_EQ(Radius(transition), 0.0f);
    EXPECT_TRUE(Covered(transition));

    // A stop of every tween (a screen leaving) neither ends the reveal early nor strands the flag.
    world.GetTime().SetTimeScale(0.0f);
    bool revealDone = false;
    // The lambda captures nothing and takes its references as parameters, because parameters are
    // kept in the coroutine frame. Captures would live in the temporary lambda object, which is
    // gone by the time the routine resumes.
    world.Routines().Start(nullptr, [](SceneTransition& t, bool& done) -> engine::Routine {
        co_await t.TransitInRoutine();
        done = true;
    }(transition, revealDone));
    // The stop lands at 0.2 of the 0.5 second reveal. By 0.6 the reveal has ended but not yet
    // settled, and by 0.85 the flag is cleared and the event sent.
    Seconds(0.2);
    engine::Tweens::KillAll();
    Seconds(0.4);
    EXPECT_TRUE(revealDone) << "the routine reveal runs on real time";
    EXPECT_FALSE(Covered(transition));
    EXPECT_TRUE(SceneTransition::IsSceneTransiting) << "until the settle";
    Seconds(0.25);
    EXPECT_FALSE(SceneTransition::IsSceneTransiting);
    EXPECT_EQ(revealed, 1);
}

TEST_F(SceneTransitionTest, ACoverDuringARevealReplacesItAndTheScreenEndsCovered) {
    SceneTransition& transition = Make();
    Seconds(1.0);
    transition.TransitOut();
    Seconds(0.6);
    int revealed = 0;
    transition.Listen(transition.OnSceneTransitionInCompleted, [&] { ++revealed; });
    const auto reveal = transition.TransitIn();
    // Stops the reveal partway, at 0.2 of 0.5 seconds, so that the new cover has something to
    // replace.
    Seconds(0.2);
    const auto cover = transition.TransitOut();
    EXPECT_TRUE(reveal.IsDone()) << "the reveal's waiters go on";
    // Long enough for the cover, and also for the old reveal to have ended and settled had it kept
    // running. A count of 0 therefore shows that it was really dropped.
    Seconds(0.8);
    EXPECT_TRUE(cover.IsDone());
    EXPECT_TRUE(Covered(transition));
    EXPECT_FLOAT_EQ(Radius(transition), 0.0f);
    EXPECT_TRUE(SceneTransition::IsSceneTransiting);
    EXPECT_EQ(revealed, 0);

    // The material must still be readable after quitting, with its full radius set back to 0.
    world.Quit();
    EXPECT_FLOAT_EQ(transition.TransitionMaterial()->GetFloat(SceneTransition::MaxRadius), 0.0f);
}

}  // namespace
