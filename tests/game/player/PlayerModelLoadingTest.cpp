// The player model at the start of a mission: which skin is created, and that the mission's reveal is
// held only until the load has ended, whatever its outcome.
#include "KitFixture.h"

#include "engine/core/SceneObject.h"
#include "game/flow/SceneLoader.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerModelLoader.h"
#include "game/player/ThirdPersonBehaviour.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/PlayerSkin.h"
#include "game/services/DownloadJobs.h"

#include <optional>

namespace {

using Dorvane::DownloadJobStatus;
using Dorvane::Characters::Behaviours::Player::ThirdPersonBehaviour;
using Dorvane::Characters::Behaviours::Player::Skin::PlayerModel;
using Dorvane::Characters::Behaviours::Player::Skin::PlayerModelLoader;

// A download job that stays in the state it was given: StartDownload does nothing and the tests
// never raise the completion event. A loader that waited for the download to end would therefore
// never finish.
class StatusJob final : public Dorvane::IDownloadJob {
public:
    explicit StatusJob(DownloadJobStatus s) : status(s) {}
    DownloadJobStatus Status() const override { return status; }
    void StartDownload() override {}
    engine::EventSink<bool>& CompletionEvent() override { return completed; }
    DownloadJobStatus status;
    engine::Event<StatusJob, bool> completed;
};

class PlayerModelLoadingTest : public kit_test::KitFixture {
protected:
    PlayerModelLoadingTest() {
        // Spreads a load over several frames, so a test can look in while it is still under way.
        // The harnesses that some tests build for themselves do not get this setting.
        h->Assets().SetLatency(3);
        h->GetWorld().CreateObject("SceneLoader").AddComponent<Dorvane::SceneLoader>();
        manager = h->Assets().Get<Dorvane::Characters::PlayerManager>("PlayerManager");
    }

    // The saved choice of the default character's skin.
    void EquipSkinId(const std::string& uniqId) {
        // Has to be called before MakeRig and the first step, so the choice is already saved when
        // the loader looks for it.
        engine::PlayerPrefs::SetString(manager->CurrenlyEquippedCharacter()->EquippedSkinSaveKey(), uniqId);
    }
    // The skins' download label answered by a job in that state (none: no job at all).
    void SkinJob(std::optional<DownloadJobStatus> status) {
        // An empty status leaves an earlier job in place, so a caller that runs several cases must
        // reset job first.
        if (status) job.emplace(*status);
        Dorvane::DownloadJobs::Lookup = [this](const std::string& label) -> Dorvane::IDownloadJob* {
            // The job stays owned by the fixture; the caller only gets a pointer to it. A
            // different label, or no job, gives null.
            return label == "skins" && job ? &*job : nullptr;
        };
    }
    // Subscribes before any frame has run, so an early event of the load is counted too. Without
    // the label the loader's job key stays unset, which is the case of skins that need no
    // download.
    void MakeRig(bool withLabel) {
        engine::SceneObject& rig = h->GetWorld().CreateObject("ThirdPersonRig");
        loader = rig.AddComponent<PlayerModelLoader>();
        if (withLabel) loader->m_SkinJobKey.key = "skins";
        view = rig.AddComponent<ThirdPersonBehaviour>();
        loader->Listen(loader->OnPlayerModelLoaded, [this] { ++loaded; });
        loader->Listen(loader->OnPlayerModelFailed, [this] { ++failed; });
    }
    // Finished covers failure as well as success, so a caller still has to check which of the two
    // it was. Gives false if the load has not ended within the limit of 60.
    bool RunUntilFinished() { return h->RunUntil([&] { return loader->IsFinished(); }, 60); }
    // Gives an empty name when there is no model, so a missing model shows up as a failed
    // comparison and not as a null access.
    std::string ModelName() const {
        PlayerModel* model = loader->CurrentPlayerModel();
        return model ? model->GetObject().Name() : std::string();
    }

    Dorvane::Characters::PlayerManager* manager = nullptr;
    std::optional<StatusJob> job;
    PlayerModelLoader* loader = nullptr;
    ThirdPersonBehaviour* view = nullptr;
    int loaded = 0;
    int failed = 0;
};

TEST_F(PlayerModelLoadingTest, TheEquippedSkinIsCreatedOnlyWhenItsContentIsDownloaded) {
    struct Case {
        const char* name;
        bool withLabel;
        std::optional<DownloadJobStatus> status;
        const char* model;
    };
    // The equipped skin appears in two cases only: no label to wait for, or a job that reports
    // Downloaded. Every other state, a missing job included, gives the default skin and still
    // counts as a successful load.
    const Case cases[] = {
        {"skins ship with the game", false, std::nullopt, "PlayerModel_Reyes_TacticalUniform"},
        {"downloaded", true, DownloadJobStatus::Downloaded, "PlayerModel_Reyes_TacticalUniform"},
        {"no job for the label", true, std::nullopt, "PlayerModel_Reyes_PatrolUniform"},
        {"job not started", true, DownloadJobStatus::None, "PlayerModel_Reyes_PatrolUniform"},
        {"downloading", true, DownloadJobStatus::Downloading, "PlayerModel_Reyes_PatrolUniform"},
        {"download failed", true, DownloadJobStatus::Failed, "PlayerModel_Reyes_PatrolUniform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a world of its own. The old harness goes first, then the statics are
        // reset, and only then is the new one built, so nothing from the last case carries over.
        // The manager has to be fetched again because the old pointer belonged to the old harness.
        h.reset();
        engine::ResetAllStatics();
        h = std::make_unique<engine::testing::Harness>();
        Tessaly::Brackwell::Bootstraper::Initialize(h->GetWorld());
        h->GetWorld().CreateObject("SceneLoader").AddComponent<Dorvane::SceneLoader>();
        manager = h->Assets().Get<Dorvane::Characters::PlayerManager>("PlayerManager");
        // Needed for the case without a job, since SkinJob would otherwise go on answering with
        // the job of the case before.
        job.reset();
        loaded = failed = 0;
        EquipSkinId("skin_reyes_tactical");
        SkinJob(c.status);
        MakeRig(c.withLabel);
        ASSERT_TRUE(RunUntilFinished());
        EXPECT_EQ(ModelName(), c.model);
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(Dorvane::SceneLoader::Instance->ProcessCount(), 0);
    }
}

TEST_F(PlayerModelLoadingTest, TheRevealIsHeldUntilTheModelIsInAndTheEventComesOnce) {
    MakeRig(false);
    // One step is enough to start the load but, with the latency of 3, not to end it, so the
    // checks below see the reveal while it is held.
    h->Step();
    // The loader's hold is counted as one running process of the scene loader; the count falls
    // back to zero when the load ends.
    EXPECT_EQ(Dorvane::SceneLoader::Instance->ProcessCount(), 1);
    EXPECT_TRUE(view->IsHoldingReveal());
    EXPECT_EQ(loader->CurrentPlayerModel(), nullptr);
    ASSERT_TRUE(RunUntilFinished());
    EXPECT_EQ(Dorvane::SceneLoader::Instance->ProcessCount(), 0);
    EXPECT_TRUE(view->HasModel());
    EXPECT_EQ(ModelName(), "PlayerModel_Reyes_PatrolUniform");
    // The model stands under the rig, its body shown by the view, the weapon hand found.
    PlayerModel* model = loader->CurrentPlayerModel();
    EXPECT_EQ(model->GetObject().Parent(), &loader->GetObject());
    ASSERT_NE(model->Mesh.Get(), nullptr);
    EXPECT_TRUE(model->Mesh->ActiveSelf());
    EXPECT_NE(model->Animator.Get(), nullptr);
    EXPECT_NE(model->GunHolder.Get(), nullptr);
    // Goes on for ten frames after the load, so that an event raised a second time would show as a
    // count of 2.
    for (int i = 0; i < 10; ++i) h->Step();
    EXPECT_EQ(loaded, 1);
}

TEST_F(PlayerModelLoadingTest, AnUnusableEquippedSkinFallsBackToTheDefaultSkin) {
    // Saved text that matches no skin of the character.
    EquipSkinId("skin_that_was_removed");
    MakeRig(false);
    ASSERT_TRUE(RunUntilFinished());
    EXPECT_EQ(ModelName(), "PlayerModel_Reyes_PatrolUniform");

    // A skin whose model cannot be created.
    h.reset();
    engine::ResetAllStatics();
    h = std::make_unique<engine::testing::Harness>();
    Tessaly::Brackwell::Bootstraper::Initialize(h->GetWorld());
    h->GetWorld().CreateObject("SceneLoader").AddComponent<Dorvane::SceneLoader>();
    manager = h->Assets().Get<Dorvane::Characters::PlayerManager>("PlayerManager");
    EquipSkinId("skin_reyes_tactical");
    // The skin must be equipped before this line. CurrenlyEquippedSkin then gives the tactical
    // skin, and only its reference is broken. With nothing saved it would be the default skin, and
    // the fallback itself would be lost.
    manager->CurrenlyEquippedCharacter()->CurrenlyEquippedSkin()->RefObj.key = "NoSuchModel";
    loaded = 0;
    MakeRig(false);
    ASSERT_TRUE(RunUntilFinished());
    EXPECT_EQ(ModelName(), "PlayerModel_Reyes_PatrolUniform");
    // The failed first attempt raises no event of its own: listeners hear once, when the fallback
    // model is in.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Dorvane::SceneLoader::Instance->ProcessCount(), 0);
}

TEST_F(PlayerModelLoadingTest, WhenNoModelCanBeCreatedTheRevealIsStillReleased) {
    Dorvane::Characters::PlayerData* character = manager->CurrenlyEquippedCharacter();
    // No skin is saved here, so the default skin is both the first choice and the fallback.
    // Breaking its reference leaves nothing that can be created.
    character->DefaultSkin->RefObj.key = "NoSuchModel";
    MakeRig(false);
    ASSERT_TRUE(RunUntilFinished());
    EXPECT_EQ(loader->CurrentPlayerModel(), nullptr);
    EXPECT_EQ(loaded, 0);
    // The failure event takes the place of the loaded event, so a listener hears exactly one of
    // the two.
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(view->HasModel());
    EXPECT_EQ(Dorvane::SceneLoader::Instance->ProcessCount(), 0);
}

}  // namespace
