// The armory's weapon preview: downloading, loading, shown and failed, with retries and superseded loads.
#include "KitFixture.h"

#include "engine/fx/Outline.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/player/ItemRotator.h"
#include "game/player/WeaponModelDownload.h"
#include "game/player/WeaponPreview.h"

namespace {

using Dorvane::DownloadJobStatus;
using Dorvane::WeaponPreview;
using State = Dorvane::WeaponPreview::State;
using kit_test::KitFixture;

// Drives the weapon preview through its states: waiting for a download, loading the model, then
// showing it or a warning. The job here does no work of its own; a test moves it along by hand,
// and its completion event is what carries the preview on from waiting. Creation takes several
// frames, so tests step the game until the preview settles, and can choose another weapon in
// between to supersede a load. The fixture supplies the turntable and the indicator objects, and
// counts selections and ready events so that a repeated load shows up as a wrong count.
class FakeJob final : public Dorvane::IDownloadJob {
public:
    DownloadJobStatus Status() const override { return status; }
    void StartDownload() override { status = DownloadJobStatus::Downloading; }
    engine::EventSink<bool>& CompletionEvent() override { return completed; }
    // The status is set before the event is raised, so a listener that reads it while handling the
    // event sees the final value.
    void Finish(bool success) {
        status = success ? DownloadJobStatus::Downloaded : DownloadJobStatus::Failed;
        completed.Raise(success);
    }
    DownloadJobStatus status = DownloadJobStatus::None;
    engine::Event<FakeJob, bool> completed;
};

// Builds a preview with its turntable, indicators and texts as plain scene objects, so that a
// state can be read from which of them is active.
class PreviewTest : public KitFixture {
protected:
    PreviewTest() {
        // Loads take a few frames, which makes the Loading state visible and leaves time to
        // replace a weapon that is still being created.
        h->Assets().SetLatency(3);
        engine::World& world = h->GetWorld();
        engine::SceneObject& root = world.CreateObject("WeaponPreview");
        turntable = &world.CreateObject("Turntable", &root);
        loading = &world.CreateObject("Loading", &root);
        downloading = &world.CreateObject("Downloading", &root);
        failed = &world.CreateObject("Failed", &root);
        preview = root.AddComponent<WeaponPreview>();
        rotator = turntable->AddComponent<Dorvane::ItemRotator>();
        preview->m_PreviewRotator = rotator;
        preview->m_LoadingAnimation = loading;
        preview->m_DownloadingAnimation = downloading;
        preview->m_FailedWarning = failed;
        preview->m_LevelText = world.CreateObject("Level", &root).AddComponent<engine::Text>();
        preview->m_MaxLevelText = world.CreateObject("MaxLevel", &root).AddComponent<engine::Text>();
        preview->m_DownloadJobKey.key = "weapon_models";
        preview->m_WeaponRotation = {0.0f, 90.0f, 0.0f};
        preview->Listen(preview->SelectionChanged, [this](Dorvane::Data::WeaponData*) { ++selections; });
        preview->Listen(preview->WeaponReady, [this] { ++ready; });
    }

    // Stops on success and on failure alike, so a true result says just that the preview came to
    // an end. Tests check which state it reached.
    bool RunUntilSettled() {
        return h->RunUntil([&] { return preview->GetState() == State::Shown || preview->GetState() == State::Failed; }, 60);
    }
    std::size_t WeaponsOnTurntable() const { return turntable->ChildCount(); }

    WeaponPreview* preview = nullptr;
    engine::SceneObject* turntable = nullptr;
    Dorvane::ItemRotator* rotator = nullptr;
    engine::SceneObject* loading = nullptr;
    engine::SceneObject* downloading = nullptr;
    engine::SceneObject* failed = nullptr;
    int selections = 0;
    int ready = 0;
};

TEST_F(PreviewTest, DownloadThenLoadThenShowTheWeaponWithItsUpgradesOnTheTurntable) {
    FakeJob job;
    // Answers just the label set in the fixture. Asking for any other label would find no job, and
    // the preview would not be seen waiting.
    Dorvane::DownloadJobs::Lookup = [&](const std::string& label) { return label == "weapon_models" ? &job : nullptr; };
    engine::PlayerPrefs::SetInt("Rifle_Halberd_Level", 7);
    Dorvane::Data::WeaponData& rifle = Data("Rifle_Halberd");

    preview->Preview(&rifle);
    // The job has not been started yet, and the preview already counts as downloading.
    EXPECT_EQ(preview->GetState(), State::Downloading);
    EXPECT_TRUE(downloading->ActiveSelf());
    // Tier 7 is level step 1: shown as level 2 of at most 2.
    EXPECT_EQ(preview->m_LevelText->GetText(), "Level 2");
    EXPECT_EQ(preview->m_MaxLevelText->GetText(), "MAX LEVEL 2");
    job.StartDownload();
    // Five frames exceed the load delay of three, so a load begun before the download finished
    // would have put a weapon on the turntable by now.
    h->Step(5);
    EXPECT_EQ(WeaponsOnTurntable(), 0u);

    // The event is raised inside this call, so the change to Loading is checked without stepping a
    // frame.
    job.Finish(true);
    EXPECT_EQ(preview->GetState(), State::Loading);
    EXPECT_TRUE(loading->ActiveSelf());
    EXPECT_FALSE(downloading->ActiveSelf());
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(preview->GetState(), State::Shown);
    EXPECT_FALSE(loading->ActiveSelf());
    EXPECT_EQ(ready, 1);
    ASSERT_EQ(WeaponsOnTurntable(), 1u);
    engine::SceneObject& shown = *turntable->Child(0);
    EXPECT_EQ(shown.Layer(), WeaponPreview::kPreviewLayer);
    // The layer must reach the child parts as well as the root.
    EXPECT_EQ(shown.FindChild("Body")->Layer(), WeaponPreview::kPreviewLayer);
    EXPECT_NEAR(shown.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    ASSERT_NE(preview->GetWeapon(), nullptr);
    EXPECT_EQ(preview->GetWeapon()->GetDamage(), 27) << "tier 7 damage";
}

TEST_F(PreviewTest, TheSameWeaponTwiceRaisesTwoSelectionsAndLoadsOnce) {
    Dorvane::Data::WeaponData& pistol = Data("Pistol_Warden");
    preview->Preview(&pistol);
    // Comes while the first load is still under way; the third call below comes once the weapon is
    // shown. Both count as selections, but neither starts a new load.
    preview->Preview(&pistol);
    ASSERT_TRUE(RunUntilSettled());
    preview->Preview(&pistol);
    // Leaves time for a mistaken second load to finish and raise the ready count.
    h->Step(5);
    EXPECT_EQ(selections, 3);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(WeaponsOnTurntable(), 1u);
}

TEST_F(PreviewTest, AFailedCreationShowsTheWarningAndTheSameWeaponCanBeTriedAgain) {
    engine::LogCapture log;
    Dorvane::Data::WeaponData& pistol = Data("Pistol_Warden");
    // Keeps the working key so that the same weapon record can be repaired and tried again.
    const std::string model = pistol.WeaponRef.key;
    pistol.WeaponRef.key = "Weapon_Missing";
    preview->Preview(&pistol);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(preview->GetState(), State::Failed);
    EXPECT_TRUE(failed->ActiveSelf());
    EXPECT_FALSE(loading->ActiveSelf());
    EXPECT_TRUE(log.Contains("could not be shown", engine::LogLevel::Error));

    pistol.WeaponRef.key = model;
    preview->Preview(&pistol);
    // The warning goes away within the call itself, before the new load has finished.
    EXPECT_FALSE(failed->ActiveSelf());
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(preview->GetState(), State::Shown);
    EXPECT_EQ(WeaponsOnTurntable(), 1u);
}

TEST_F(PreviewTest, AFailedDownloadAndAJobMarkedFailedShowTheWarning) {
    FakeJob job;
    // A job already under way makes the preview wait for its event, which then reports failure.
    job.status = DownloadJobStatus::Downloading;
    Dorvane::DownloadJobs::Lookup = [&](const std::string&) { return &job; };
    preview->Preview(&Data("Rifle_Halberd"));
    job.Finish(false);
    EXPECT_EQ(preview->GetState(), State::Failed);
    EXPECT_TRUE(failed->ActiveSelf());
    EXPECT_FALSE(downloading->ActiveSelf());

    // A job already marked failed shows the warning rather than an endless download.
    preview->Preview(&Data("Rifle_Marauder"));
    // The job still reads Failed from before and raises no further event, so the preview has to
    // take this from the status alone.
    EXPECT_EQ(preview->GetState(), State::Failed);
    EXPECT_TRUE(failed->ActiveSelf());
    EXPECT_FALSE(downloading->ActiveSelf());
}

TEST_F(PreviewTest, ASupersededCreationIsReleasedAndOnlyTheLastWeaponAppears) {
    preview->Preview(&Data("Rifle_Halberd"));
    // One frame is less than the load delay, so the rifle is still being created when the sniper
    // replaces it.
    h->Step();
    preview->Preview(&Data("Sniper_Longbow"));
    ASSERT_TRUE(RunUntilSettled());
    // Gives the dropped rifle load time to complete. If it were still wanted, it would appear as a
    // second weapon or raise the ready count.
    h->Step(10);
    ASSERT_EQ(WeaponsOnTurntable(), 1u);
    EXPECT_EQ(turntable->Child(0)->Name(), "Weapon_Sniper_Longbow");
    EXPECT_EQ(h->Assets().ReferenceCount("Weapon_Rifle_Halberd"), 0);
    EXPECT_EQ(ready, 1);

    // Choosing another weapon releases the one shown.
    preview->Preview(&Data("Pistol_Warden"));
    ASSERT_TRUE(RunUntilSettled());
    // Allows one more frame for the replaced weapon to go before the turntable and the references
    // are counted.
    h->Step();
    EXPECT_EQ(WeaponsOnTurntable(), 1u);
    EXPECT_EQ(h->Assets().ReferenceCount("Weapon_Sniper_Longbow"), 0);
}

TEST_F(PreviewTest, ASkinTriedOnIsGoneAfterARefreshAndOutlinesFollowTheirKind) {
    Dorvane::Data::WeaponData& rifle = Data("Rifle_Halberd");
    preview->Preview(&rifle);
    ASSERT_TRUE(RunUntilSettled());
    // The manager and the body renderer are used again after both refreshes, so the test relies on
    // a refresh keeping the same weapon object and not creating it anew.
    auto& manager = Manager(*preview->GetWeapon());
    engine::MeshRenderer* body = manager.m_GunRenderers.front().m_Renderer.Get();
    const int damage = preview->GetWeapon()->GetDamage();

    preview->RefreshWithTemporaryAttachment(Attachment("WeaponSkin_Desert"));
    EXPECT_TRUE(manager.GetSkinSlot(body, 0).has_value());
    preview->Refresh();
    EXPECT_FALSE(manager.GetSkinSlot(body, 0).has_value()) << "the skin was only tried on";
    // Taking the skin off must leave the weapon's upgrades as they were, which the damage stands
    // for.
    EXPECT_EQ(preview->GetWeapon()->GetDamage(), damage);

    preview->ShowOutline(Dorvane::Data::AttachmentType::Scope);
    engine::SceneObject* redDot = turntable->Child(0)->FindChild("Scope_RedDot");
    ASSERT_NE(redDot, nullptr);
    ASSERT_NE(redDot->GetComponent<engine::Outline>(), nullptr);
    EXPECT_TRUE(redDot->GetComponent<engine::Outline>()->Enabled());
    // Parts of another kind get no outline component at all, not merely a disabled one.
    EXPECT_EQ(turntable->Child(0)->FindChild("Muzzle_Suppressor")->GetComponent<engine::Outline>(), nullptr);
    preview->HideAllOutline();
    // Hiding disables the outline but leaves the component on the part, so it is read again here
    // without a null check.
    EXPECT_FALSE(redDot->GetComponent<engine::Outline>()->Enabled());
}

TEST_F(PreviewTest, TheTurntableSpinsStartsOverForEachWeaponAndSpeedsUpForAnUpgrade) {
    auto yaw = [this] { return turntable->GetTransform().LocalEulerAngles().y; };
    rotator->Speed = 90.0f;
    rotator->m_BoostDuration = 0.5f;
    // At 90 degrees a second, half a second turns it by 45. The tolerance of 3 degrees equals a
    // thirtieth of a second of turning.
    h->StepSeconds(0.5);
    EXPECT_NEAR(yaw(), 45.0f, 3.0f);
    rotator->Pause = true;
    h->StepSeconds(0.5);
    EXPECT_NEAR(yaw(), 45.0f, 3.0f) << "paused";
    rotator->Pause = false;

    preview->Preview(&Data("Pistol_Warden"));
    ASSERT_TRUE(RunUntilSettled());
    // The turntable stood near 45 before, so a small angle means it was put back and has turned
    // for just a few frames since.
    EXPECT_LT(yaw(), 10.0f) << "a new weapon starts from the initial angle";

    preview->ShowUpgradeEffects();
    h->StepSeconds(0.3);
    EXPECT_FLOAT_EQ(rotator->Speed, rotator->BoostSpeed);
    preview->ShowUpgradeEffects();  // a second upgrade while boosted starts the boost over
    // This is 0.75 s after the first boost, which alone would have ended at 0.5 s, but 0.45 s into
    // the second. After another 0.5 s the second has ended too, and the speed must be 90 again,
    // not the boosted value that was current when the second boost began.
    h->StepSeconds(0.45);
    EXPECT_FLOAT_EQ(rotator->Speed, rotator->BoostSpeed);
    h->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(rotator->Speed, 90.0f) << "back to the speed it had";

    // Putting it back during a boost leaves the boosted speed, as the boost stops where it is.
    rotator->Boost();
    h->StepSeconds(0.3);
    rotator->Reset();
    // Runs well past the 0.5 s boost duration, so a boost still counting would have restored the
    // earlier speed by now.
    h->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(rotator->Speed, rotator->BoostSpeed);
}

}  // namespace
