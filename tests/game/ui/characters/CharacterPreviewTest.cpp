// The character previews of the characters screen: the model of the skin on show by the state of the
// skins' download, one model left after quick switches, the locked look; the drag that turns the model
// 100 degrees per inch and springs back, with a fixed density or none reported; the turntable pause.
#include "CharactersFixture.h"

#include "engine/core/World.h"
#include "engine/render/MeshMaterial.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/ItemRotator.h"
#include "game/player/PlayerModel.h"
#include "game/ui/characters/RotateWithMouse.h"

namespace characters_test {
namespace {

using Dorvane::DownloadJobStatus;
using Dorvane::UI::PlayerCharacterPreview;
using State = PlayerCharacterPreview::State;

class Previews : public CharactersScene {
protected:
    // A failed boot is fatal here, and GoogleTest then skips the test body, so the tests can rely
    // on an open characters screen.
    void SetUp() override {
        ASSERT_TRUE(BootMenu());
        OpenCharacters();
    }
    PlayerCharacterPreview& Reyes() { return PreviewOf("Officer_Reyes"); }
    // Reyes's skins come with the "skins_hd" download, served by `job`.
    void DownloadSkins(FakeJob& job) {
        // The character's skin label and the preview's job key get the same key, so both refer to
        // the one download that the test controls.
        Character("Officer_Reyes").SkinRefLabel.key = "skins_hd";
        Reyes().m_DownloadJobKey.key = "skins_hd";
        ServeSkins(job);
    }
};

TEST_F(Previews, EveryPanelShowsItsCharacterInItsEquippedSkin) {
    // Time for the models to load and appear.
    h->StepSeconds(0.5);
    for (const char* name : {"Officer_Reyes", "Officer_Okafor", "Officer_Vance"}) {
        PlayerCharacterPreview& preview = PreviewOf(name);
        EXPECT_EQ(preview.GetState(), State::Shown) << name;
        EXPECT_EQ(Models(preview), 1) << name;
        engine::SceneObject* model = preview.Model();
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(model->Layer(), PlayerCharacterPreview::kPreviewLayer);
        // A model carries the key of the skin it was made from, so its name tells which skin is
        // really on show.
        EXPECT_EQ(model->Name(), Character(name).CurrenlyEquippedSkin()->RefObj.key);
        auto* body = model->GetComponent<Dorvane::Characters::Behaviours::Player::Skin::PlayerModel>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->Mesh->ActiveInHierarchy()) << "the body shows in the preview";
        EXPECT_EQ(preview.m_CharacterNameText->GetText(), Character(name).DisplayName);
        EXPECT_EQ(preview.m_LevelText->GetText(), "Level 1");
    }
}

TEST_F(Previews, TheModelWaitsForTheSkinsDownloadByItsState) {
    // One row for each way a download can stand when the skin is asked for. When `finish` is false
    // the download is never ended by the test, and `success` has no effect.
    struct Case {
        DownloadJobStatus status;
        int starts;           // downloads this preview starts
        bool finish, success;  // how the download then ends
        State state;
    };
    // A finished download shows the model without a new start, and a running one is joined, not
    // started twice. Only a missing or failed one is started by the preview, once.
    for (Case c : {Case{DownloadJobStatus::Downloaded, 0, false, false, State::Shown},
                   Case{DownloadJobStatus::Downloading, 0, true, true, State::Shown},
                   Case{DownloadJobStatus::Downloading, 0, true, false, State::Failed},
                   Case{DownloadJobStatus::None, 1, true, true, State::Shown},
                   Case{DownloadJobStatus::Failed, 1, true, false, State::Failed}}) {
        // A new job for each row, so `starts` counts from zero. The preview itself is kept: the
        // second row begins with the model of the first still on show, and the check for 0 models
        // during the download proves that the old one was removed.
        FakeJob job;
        job.status = c.status;
        DownloadSkins(job);
        Reyes().ShowProperSkin();
        h->StepSeconds(0.5);
        const int expected = static_cast<int>(c.status);
        EXPECT_EQ(job.starts, c.starts) << expected;
        if (c.finish) {
            EXPECT_EQ(Reyes().GetState(), State::Downloading) << expected;
            EXPECT_TRUE(Shown(Reyes().m_DownloadingAnimation.Get())) << expected;
            EXPECT_EQ(Models(Reyes()), 0) << expected;
            job.Finish(c.success);
            h->StepSeconds(0.5);
        }
        EXPECT_EQ(Reyes().GetState(), c.state) << expected;
        EXPECT_EQ(Models(Reyes()), c.state == State::Shown ? 1 : 0) << expected;
        EXPECT_FALSE(Shown(Reyes().m_DownloadingAnimation.Get())) << expected;
        EXPECT_FALSE(Shown(Reyes().m_LoadingAnimation.Get())) << expected;
        EXPECT_EQ(Shown(Reyes().m_FailedWarning.Get()), c.state == State::Failed) << expected;
        // Cleared while `job` still exists, because the job is destroyed at the end of each round
        // and a later lookup must not reach it.
        Dorvane::DownloadJobs::Lookup = nullptr;
    }
}

TEST_F(Previews, AFailedDownloadIsRetriedWhenTheSkinIsShownAgain) {
    FakeJob job;
    DownloadSkins(job);
    Reyes().ShowProperSkin();
    job.Finish(false);
    h->Step();
    ASSERT_EQ(Reyes().GetState(), State::Failed);
    Reyes().ShowProperSkin();
    // Checked before any frame has run, so the retry starts inside the call itself. The count is
    // 2: one start from the first showing and one from this one.
    EXPECT_EQ(job.starts, 2);
    job.Finish(true);
    h->StepSeconds(0.5);
    EXPECT_EQ(Reyes().GetState(), State::Shown);
    EXPECT_EQ(Models(Reyes()), 1);
}

TEST_F(Previews, QuickSkinSwitchesLeaveOnlyTheLastModel) {
    h->StepSeconds(0.5);
    Dorvane::Characters::PlayerSkin& patrol = Skin("Reyes_PatrolUniform");
    Dorvane::Characters::PlayerSkin& tactical = Skin("Reyes_TacticalUniform");
    // Each switch gets a single frame, and the two calls after the loop get none between them, so
    // a new skin is asked for while earlier ones may still be loading. A load that ends late must
    // neither add a second model nor replace the last skin asked for.
    for (auto* skin : {&tactical, &patrol, &tactical}) {
        Reyes().ShowSkin(skin);
        h->Step();
    }
    Reyes().ShowSkin(&patrol);
    Reyes().ShowSkin(&tactical);
    h->StepSeconds(1.0);
    EXPECT_EQ(Models(Reyes()), 1);
    ASSERT_NE(Reyes().Model(), nullptr);
    EXPECT_EQ(Reyes().Model()->Name(), tactical.RefObj.key);
}

TEST_F(Previews, ALockedCharacterIsADarkSilhouetteThatCannotBeTurned) {
    h->StepSeconds(0.5);
    PlayerCharacterPreview& okafor = PreviewOf("Officer_Okafor");
    ASSERT_NE(okafor.Model(), nullptr);
    EXPECT_TRUE(okafor.m_QuestionIcon->GetObject().ActiveSelf());
    EXPECT_FALSE(okafor.m_RotateWithMouse->Enabled());
    // The argument includes inactive children, so a hidden part can't keep its normal material
    // unnoticed.
    const auto renderers = okafor.Model()->GetComponentsInChildren<engine::MeshRenderer>(true);
    // Without a renderer the loop below would pass without checking anything.
    ASSERT_FALSE(renderers.empty());
    for (engine::MeshRenderer* r : renderers) EXPECT_EQ(r->SharedMaterial(), okafor.m_LockedMat.Get()) << r->GetObject().Name();

    EXPECT_FALSE(Reyes().m_QuestionIcon->GetObject().ActiveSelf());
    EXPECT_TRUE(Reyes().m_RotateWithMouse->Enabled());
    for (engine::MeshRenderer* r : Reyes().Model()->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_NE(r->SharedMaterial(), okafor.m_LockedMat.Get());
}

// ---- drag to turn ----

class Turning : public Previews {
protected:
    RotateWithMouse& Control() { return *Reyes().m_RotateWithMouse; }
    float Yaw() { return Control().GetTransform().LocalEulerAngles().y; }
    float Default() { return Control().m_DefaultRotation.y; }
    // The shortest distance between two angles, without sign. Angles wrap, so -10 and 350 degrees
    // must count as 0 apart, where a plain subtraction would give 360.
    static float Off(float a, float b) { return std::fabs(engine::math::DeltaAngle(a, b)); }
    engine::InputSystem& Input() { return *engine::InputSystem::Of(h->GetWorld()); }
    engine::Vec2 TouchCentre() { return Control().m_TouchArea->GetObject().GetComponent<engine::RectTransform>()->ScreenRect().Center(); }
    // A drag of `pixels` to the right over `frames` frames, the finger kept down.
    void Drag(float pixels, int frames = 10) {
        const engine::Vec2 start = TouchCentre();
        Input().PostMouseMoveTo(start);
        Input().PostMouseButton(engine::MouseButton::Left, true);
        h->Step();
        for (int i = 1; i <= frames; ++i) {
            Input().PostMouseMoveTo(start + engine::Vec2(pixels * static_cast<float>(i) / static_cast<float>(frames), 0.0f));
            h->Step();
        }
    }
    void Release() {
        Input().PostMouseButton(engine::MouseButton::Left, false);
        h->Step();
    }
};

TEST_F(Turning, ADragTurnsTheModelAHundredDegreesPerInchThenItSpringsBack) {
    // At 100 pixels per inch and 100 degrees per inch, one pixel of drag is one degree, so the
    // distances in these tests can be read as angles.
    Input().SetScreen(540, 960, 100.0f);
    h->StepSeconds(0.5);
    ASSERT_NEAR(Off(Yaw(), Default()), 0.0f, 0.5f);
    Drag(50.0f);  // half an inch to the right
    // The target follows the finger exactly, while the model turns towards it over time. That is
    // why the yaw is checked a second later and with a wider tolerance.
    EXPECT_NEAR(Off(Control().TargetYaw(), Default() - 50.0f), 0.0f, 0.01f);
    h->StepSeconds(1.0);
    EXPECT_NEAR(Off(Yaw(), Default() - 50.0f), 0.0f, 1.0f) << "a drag to the right lowers the yaw";
    Release();
    h->StepSeconds(1.0);
    EXPECT_NEAR(Off(Yaw(), Default() - 50.0f), 0.0f, 1.0f) << "held until the snap timer runs out";
    // 3.5 s after the release in all: the timer has run out and the model has had time to turn
    // back.
    h->StepSeconds(2.5);
    EXPECT_LT(Off(Yaw(), Default()), 0.5f) << "back at its default angle";
    EXPECT_TRUE(Control().IsSnapped());
}

TEST_F(Turning, AFingerTurnsTheModelAsTheMouseDoes) {
    Input().SetScreen(540, 960, 100.0f);
    h->StepSeconds(0.5);
    const engine::Vec2 start = TouchCentre();
    Input().PostTouch(7, engine::TouchPhase::Began, start);
    h->Step();
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 3 pixels make 30 pixels to the left. The touch id has to stay the same from
        // Began to Ended for this to be one drag.
        Input().PostTouch(7, engine::TouchPhase::Moved, start - engine::Vec2(3.0f * static_cast<float>(i), 0.0f));
        h->Step();
    }
    EXPECT_NEAR(Off(Control().TargetYaw(), Default() + 30.0f), 0.0f, 0.01f) << "a drag to the left raises the yaw";
    // Ends where the last move stopped, so lifting the finger adds no further turn.
    Input().PostTouch(7, engine::TouchPhase::Ended, start - engine::Vec2(30.0f, 0.0f));
    h->StepSeconds(1.0);
    EXPECT_NEAR(Off(Yaw(), Default() + 30.0f), 0.0f, 1.0f);
}

TEST_F(Turning, AScreenThatReportsNoDensityUsesTheConfiguredOne) {
    Input().SetScreen(540, 960, 0.0f);
    h->StepSeconds(0.5);
    ASSERT_EQ(Control().Dpi(), Control().m_FallbackDpi);
    // Half an inch at the fallback density, so the expected turn is 50 degrees whatever value is
    // configured.
    Drag(0.5f * Control().m_FallbackDpi);
    // Dividing by the reported density of 0 would give an infinite angle.
    EXPECT_TRUE(std::isfinite(Control().TargetYaw()));
    EXPECT_NEAR(Off(Control().TargetYaw(), Default() - 50.0f), 0.0f, 0.01f);
    h->StepSeconds(1.0);
    EXPECT_NEAR(Off(Yaw(), Default() - 50.0f), 0.0f, 1.0f);
}

TEST_F(Turning, AFastDragOfAlmostHalfATurnIsFollowedAllTheWayAfterTheRelease) {
    Input().SetScreen(540, 960, 100.0f);
    h->StepSeconds(0.5);
    // All 170 pixels in one frame, so the release comes while the model is still far behind. The
    // distance stays under half a turn, because beyond 180 degrees the shortest way to the target
    // would lead round the other side.
    Drag(170.0f, 1);
    Release();
    h->StepSeconds(1.0);
    EXPECT_NEAR(Off(Yaw(), Default() - 170.0f), 0.0f, 1.0f) << "the model reaches the target, not stops short";
}

TEST_F(Turning, MovingTheCarouselSnapsTheModelBackAtOnce) {
    Input().SetScreen(540, 960, 100.0f);
    h->StepSeconds(0.5);
    Drag(60.0f);
    Release();
    h->StepSeconds(0.5);
    // Makes sure that the model is still well away from its default; otherwise the check after the
    // press would prove nothing.
    ASSERT_GT(Off(Yaw(), Default()), 30.0f);
    Screen().m_Next->Press();
    // No frame is stepped after the press, so the snap must happen within it and not through the
    // slow spring back.
    EXPECT_LT(Off(Yaw(), Default()), 0.01f);
}

TEST_F(Turning, TheTurntablePausesWhileTheFingerIsDownAndResumesOnceTheModelIsBack) {
    Input().SetScreen(540, 960, 100.0f);
    engine::SceneObject& table = h->GetWorld().CreateObject("Turntable");
    auto* rotator = table.AddComponent<Dorvane::ItemRotator>();
    // Gives the control a turntable made by the test, so that its Pause flag can be read directly.
    Control().m_ItemRotator.Reset(rotator);
    h->StepSeconds(0.5);
    EXPECT_FALSE(rotator->Pause);
    Drag(40.0f);
    EXPECT_TRUE(rotator->Pause);
    Release();
    h->StepSeconds(1.0);
    EXPECT_TRUE(rotator->Pause) << "still paused while the model is away from its default";
    // Two waits follow each other: the model first has to return to its default, and the unpause
    // timer has to run out as well. Six seconds after the release covers both.
    h->StepSeconds(5.0);
    EXPECT_TRUE(Control().IsSnapped());
    EXPECT_FALSE(rotator->Pause) << "resumed after the unpause timer";
}

}  // namespace
}  // namespace characters_test
