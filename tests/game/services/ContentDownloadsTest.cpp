// Content downloads: jobs started by level after scene reveals, progress reported in steps, the finished
// state kept across runs, a cache clear that really makes the content download again, files checked
// against the catalogue over a real HTTP fetch, and keys without a job.
#include "engine/assets/AssetSystem.h"
#include "engine/assets/Sha256.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/CurlWebClient.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/services/ContentDownloadManager.h"
#include "game/services/HighResMaterialSwapperSimple.h"
#include "game/services/RegisterServicesTypes.h"
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>

namespace {

using Dorvane::Controllers::AddressableDownloadJob;
using Dorvane::Controllers::AddressableDownloadJobKey;
using Dorvane::Controllers::ContentDownloadManager;
using Dorvane::Controllers::DownloadJobStatus;
using Dorvane::Controllers::ProgressThrottle;

const std::string kIntel = R"({"$type": "AddressableDownloadJobKey", "Key": "intel"})";  // any data asset will do

// Creates missing folders first, and writes in binary so the bytes on disk match the size and hash
// in the catalogue on every platform.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ContentDownloadProgress, IsReportedOnlyWhenItGrewByMoreThanATenth) {
    ProgressThrottle throttle;
    std::vector<float> reported;
    for (float p : {0.0f, 0.05f, 0.052f, 0.06f, 0.2f, 0.21f, 1.0f})
        if (throttle.Offer(p)) reported.push_back(p);
    // The tenth is relative to the last reported value. 0 is not growth; 0.05 is reported; 0.052
    // is below 0.055, 0.06 is above it; 0.2 is reported; 0.21 is below 0.22; 1.0 is above it.
    EXPECT_EQ(reported, (std::vector<float>{0.05f, 0.06f, 0.2f, 1.0f}));
}

// A content folder with a bundle "world_uptown" (one data asset, published from `source`) and the key
// assets of two jobs; the game keeps its preferences and its cache across the test's restarts.
class ContentDownloads : public ::testing::Test {
protected:
    ContentDownloads() {
        Dorvane::RegisterServicesTypes();
        // The test name and process id keep parallel test runs out of each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("dorvane-downloads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(getpid()));
        // Removes what an aborted earlier run may have left, since a leftover cache would make a
        // download look finished.
        std::filesystem::remove_all(folder);
        WriteFile(folder / "content/remote/world_uptown/assets/UptownIntel.json", kIntel);
        WriteFile(folder / "content/assets/downloads/UptownDownload.json", R"({"$type": "AddressableDownloadJobKey", "Key": "world_uptown"})");
        WriteFile(folder / "content/assets/downloads/ModelsDownload.json", R"({"$type": "AddressableDownloadJobKey", "Key": "models"})");
        // A valid key asset that no job uses. Its key "intel" is not a label in the catalogue
        // either.
        WriteFile(folder / "content/assets/downloads/StrayDownload.json", R"({"$type": "AddressableDownloadJobKey", "Key": "intel"})");
        WriteCatalog("remote/world_uptown");
        // Preferences go to memory, and this store outlives each world, which is what lets a
        // restart see the saved status.
        engine::PlayerPrefs::SetStore(&store);
    }
    ~ContentDownloads() override {
        // The world goes first, while the store and the web client it uses still exist; then the
        // store is detached and the statics are cleared for the next test.
        world.reset();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::ResetAllStatics();
        // With an error code the removal does not throw, which matters inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void WriteCatalog(const std::string& source) {
        // Size and hash are always those of kIntel, whatever the source, so a source that delivers
        // other bytes fails the check. The label "models" leads to a scene entry outside any
        // bundle.
        WriteFile(folder / "content/catalog.json", R"({
          "entries": {"UptownIntel": {"file": "assets/UptownIntel.json", "kind": "asset", "size": )" +
                                                       std::to_string(kIntel.size()) + R"(, "sha256": ")" + engine::Sha256::Hex(kIntel) +
                                                       R"("},
                      "Boot": {"file": "scenes/Boot.scene.json", "kind": "scene"}},
          "labels": {"world_uptown": ["UptownIntel"], "models": ["Boot"]},
          "bundles": {"world_uptown": {"source": ")" + source + R"(", "version": "1"}}})");
    }

    // Starts the game: a manager whose first job downloads the bundle from level `startsAt`.
    void StartGame(int startsAt = 5) {
        // The old world is torn down completely before the new one is built, as in a real restart.
        // Only the store and the cache folder carry over.
        world.reset();
        world = std::make_unique<engine::World>();
        engine::AssetSettings settings;
        settings.contentFolder = folder / "content";
        settings.cacheFolder = folder / "cache";
        // The asset is 54 bytes long, so at 8 bytes a frame a copy takes seven frames, enough to
        // see progress in between.
        settings.downloadBytesPerFrame = 8;
        // Null unless a test has set web before calling StartGame; only the HTTP test does.
        settings.webClient = web.get();
        assets = &world->AddSystem<engine::AssetSystem>(*world, settings);
        engine::SceneObject& root = world->CreateObject("ContentDownloadManager");
        engine::SceneObject& uptown = world->CreateObject("UptownJob");
        uptown.SetParent(&root);
        job = uptown.AddComponent<AddressableDownloadJob>();
        job->m_JobKey = assets->Get<AddressableDownloadJobKey>("UptownDownload");
        engine::SceneObject& models = world->CreateObject("ModelsJob");
        models.SetParent(&root);
        auto* modelsJob = models.AddComponent<AddressableDownloadJob>();
        modelsJob->m_JobKey = assets->Get<AddressableDownloadJobKey>("ModelsDownload");
        // The manager is added after its job objects exist as children, and its list is filled
        // before the first frame runs.
        manager = root.AddComponent<ContentDownloadManager>();
        manager->m_DownloadJobsData = {{job, startsAt}, {modelsJob, -1}};
        // Results of the previous run are dropped, so after a restart the lists hold only what the
        // new job reports.
        progress.clear();
        completions.clear();
        subscriptions.clear();
        // The subscriptions are kept in a member so that they last beyond this function and
        // through the whole run.
        subscriptions.push_back(job->ProgressEvent().Subscribe([this](float p) { progress.push_back(p); }));
        subscriptions.push_back(job->CompletionEvent().Subscribe([this](bool ok) { completions.push_back(ok); }));
        Frame();
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world->Frame(1.0 / 60.0);
    }
    void RevealAtLevel(int level) {
        // Replaces the game's level source, then makes the check that follows a scene reveal. The
        // level is captured by value because the function outlives this call.
        ContentDownloadManager::CurrentLevelNumber = [level] { return level; };
        manager->CheckForDownload();
    }
    bool FrameUntilFinished(int limit = 600) {
        // The limit keeps a stuck job from hanging the test. A job that never started also ends
        // the loop at once and gives true, so callers check the status afterwards.
        for (int i = 0; i < limit && job->Status() == DownloadJobStatus::Downloading; ++i) {
            Frame();
            // A real transfer needs wall-clock time, which simulated frames do not provide; a
            // millisecond per frame gives it some.
            if (web) usleep(1000);
        }
        return job->Status() != DownloadJobStatus::Downloading;
    }
    // Reads the saved value rather than the job's own: 2 after a finished download, 0 when nothing
    // is saved.
    int StoredStatus() const { return store.GetInt("UptownDownload_status", 0); }

    std::filesystem::path folder;
    engine::MemoryPreferenceStore store;
    // Declared before the world, so it is destroyed after it; the asset system holds only a plain
    // pointer to it.
    std::unique_ptr<engine::device::CurlWebClient> web;
    std::unique_ptr<engine::World> world;
    engine::AssetSystem* assets = nullptr;
    ContentDownloadManager* manager = nullptr;
    AddressableDownloadJob* job = nullptr;
    std::vector<float> progress;
    std::vector<bool> completions;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(ContentDownloads, AJobStartsAtItsLevelReportsProgressAndIsKeptAcrossRuns) {
    StartGame(5);
    // Level 4 is one short of the start level and level 5 meets it exactly, so the start level
    // itself is included.
    RevealAtLevel(4);
    EXPECT_EQ(job->Status(), DownloadJobStatus::None);
    RevealAtLevel(5);
    EXPECT_EQ(job->Status(), DownloadJobStatus::Downloading);
    ASSERT_TRUE(FrameUntilFinished());
    EXPECT_EQ(job->Status(), DownloadJobStatus::Downloaded);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(StoredStatus(), 2);
    ASSERT_GE(progress.size(), 2u) << "the copy takes several frames";
    // The same rule as the throttle test, seen from outside: each report exceeds the one before by
    // more than a tenth.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1] * 1.1f);
    EXPECT_NE(assets->Get<AddressableDownloadJobKey>("UptownIntel"), nullptr) << "the bundled asset loads";

    // Level 9 also satisfies the start condition, so only the finished status keeps the job from
    // starting and completing a second time.
    RevealAtLevel(9);
    Frame(3);
    EXPECT_EQ(completions.size(), 1u) << "a downloaded job is left alone";

    StartGame(5);
    EXPECT_EQ(job->Status(), DownloadJobStatus::Downloaded) << "stored and still cached";
}

TEST_F(ContentDownloads, ClearingTheCacheResetsTheStatusSoTheContentDownloadsAgain) {
    StartGame(1);
    RevealAtLevel(1);
    ASSERT_TRUE(FrameUntilFinished());
    ASSERT_EQ(job->Status(), DownloadJobStatus::Downloaded);

    manager->ClearDownloadedCache();
    // Clearing may take several frames, so the test steps until it is done, at most ten times.
    for (int i = 0; i < 10 && manager->ClearingCache(); ++i) Frame();
    EXPECT_FALSE(assets->IsCached("world_uptown"));
    // The status has to go back together with the files. Were it to stay at downloaded, the next
    // reveal would leave the job alone and the content would be gone for good.
    EXPECT_EQ(job->Status(), DownloadJobStatus::None);
    EXPECT_EQ(StoredStatus(), 0);

    RevealAtLevel(1);
    ASSERT_TRUE(FrameUntilFinished());
    EXPECT_EQ(job->Status(), DownloadJobStatus::Downloaded);
    EXPECT_TRUE(assets->IsCached("world_uptown"));
}

TEST_F(ContentDownloads, AStoredStatusWithoutTheCachedCopyDownloadsAgain) {
    // Saves the value of a finished download while the cache folder is still empty, as if the
    // cache had been removed between runs.
    store.SetInt("UptownDownload_status", 2);
    StartGame(1);
    // The saved status is believed only if the cached copy is there too.
    EXPECT_EQ(job->Status(), DownloadJobStatus::None);
    RevealAtLevel(1);
    ASSERT_TRUE(FrameUntilFinished());
    EXPECT_EQ(job->Status(), DownloadJobStatus::Downloaded);
}

// Over a real HTTP fetch: a file that differs from what the catalogue lists fails the job, is not stored,
// and the next reveal retries; once the server has the published file the job succeeds.
TEST_F(ContentDownloads, AFileThatDiffersFromTheCatalogueFailsOverHttpAndTheNextRevealRetries) {
    // Atomic because the server's handler reads it while the test changes it.
    std::atomic<bool> tampered{true};
    dorvane::testing::LoopbackHttpServer server([&](const std::string& path) {
        if (path != "/bundles/world_uptown/assets/UptownIntel.json") return dorvane::testing::HttpReply::Answer("404 Not Found", "");
        // Swaps the last two characters for two braces, so the altered file has the same length as
        // the real one. Only the hash can tell them apart, not the size.
        return dorvane::testing::HttpReply::Answer("200 OK", tampered ? kIntel.substr(0, kIntel.size() - 2) + "}}" : kIntel);
    });
    ASSERT_TRUE(server.Running());
    web = std::make_unique<engine::device::CurlWebClient>();
    // Replaces the catalogue from the fixture. It needs the running server's address and must be
    // written before StartGame loads the content.
    WriteCatalog(server.Url("/bundles/world_uptown"));
    StartGame(2);
    engine::LogCapture log;
    RevealAtLevel(3);
    ASSERT_TRUE(FrameUntilFinished());
    EXPECT_EQ(job->Status(), DownloadJobStatus::Failed);
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(StoredStatus(), 0);
    // The message names the bundle, the file and the catalogue field, so whoever publishes content
    // can find the mismatch.
    EXPECT_TRUE(log.Contains("bundle \"world_uptown\": assets/UptownIntel.json does not match catalog.json entries/UptownIntel field \"sha256\""));
    // Rejected bytes must not reach the cache, or the next run would take them for a finished
    // download.
    EXPECT_FALSE(assets->IsCached("world_uptown"));
    EXPECT_EQ(assets->Get<AddressableDownloadJobKey>("UptownIntel"), nullptr);

    StartGame(2);
    EXPECT_EQ(job->Status(), DownloadJobStatus::None) << "a failure is never stored";
    // From here on the server sends the published file; the job itself is not told and simply
    // tries again at the next reveal.
    tampered = false;
    RevealAtLevel(3);
    ASSERT_TRUE(FrameUntilFinished());
    EXPECT_EQ(job->Status(), DownloadJobStatus::Downloaded);
    EXPECT_EQ(completions, std::vector<bool>{true});
    // One request for each attempt: the failed download is not repeated on its own within the same
    // run.
    EXPECT_EQ(server.RequestsSeen(), 2);
    EXPECT_EQ(StoredStatus(), 2);
    EXPECT_NE(assets->Get<AddressableDownloadJobKey>("UptownIntel"), nullptr);
}

TEST_F(ContentDownloads, AKeyOrLabelWithoutAJobHasNoneAndTheListIsCheckedAsItLoads) {
    StartGame(5);
    auto* stray = assets->Get<AddressableDownloadJobKey>("StrayDownload");  // a key asset no entry holds
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->GetJob(), nullptr);
    // A null key is allowed and has no job, so callers need no check of their own.
    EXPECT_EQ(manager->GetJobOfKey(nullptr), nullptr);
    EXPECT_EQ(Dorvane::DownloadJobs::ForLabel("world_harbor"), nullptr);
    EXPECT_EQ(Dorvane::DownloadJobs::ForLabel("world_uptown"), job);
    EXPECT_EQ(assets->Get<AddressableDownloadJobKey>("UptownDownload")->GetJob(), job);

    engine::SceneObject& other = world->CreateObject("Broken");
    auto* lost = other.AddComponent<AddressableDownloadJob>();
    lost->m_JobKey = stray;  // "intel" is no label of the catalogue
    auto* keyless = world->CreateObject("Keyless").AddComponent<AddressableDownloadJob>();
    // Five entries give four problems, in list order: no job, a label the catalogue does not know,
    // a job without a key, and the same job a second time. The last entry is in order and adds
    // nothing.
    manager->m_DownloadJobsData = {{nullptr, 1}, {lost, 1}, {keyless, 1}, {lost, 2}, {job, 5}};
    const std::vector<std::string> problems = manager->ListProblems();
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("m_DownloadJobsData[0].DownloadJob: missing"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"intel\" is not a label or key of catalog.json"), std::string::npos) << problems[1];
    EXPECT_NE(problems[1].find("StrayDownload.json"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("Keyless: AddressableDownloadJob.m_JobKey: missing"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("m_DownloadJobsData[3]: a second job for \"intel\""), std::string::npos) << problems[3];

    // Starting a job of an unknown label fails cleanly instead of hanging.
    std::vector<bool> outcome;
    auto sub = lost->CompletionEvent().Subscribe([&](bool ok) { outcome.push_back(ok); });
    // Started directly, not through the manager, so the outcome depends on the job alone.
    lost->StartDownload();
    // Five frames are enough for the failure to arrive; a job still downloading after that fails
    // the status check.
    for (int i = 0; i < 5 && lost->Status() == DownloadJobStatus::Downloading; ++i) Frame();
    EXPECT_EQ(lost->Status(), DownloadJobStatus::Failed);
    EXPECT_EQ(outcome, std::vector<bool>{false});
}

// The shipped game: the boot puts the manager up, the high-resolution materials download from the local
// folder once level 3 is reached, and the Uptown scene then gets its detailed facade material.
TEST(ShippedContentDownloads, TheHighResolutionMaterialsDownloadFromLevelThreeAndUptownLoadsThem) {
    // Types are registered before the harness exists, because loading the boot scene has to create
    // components by type name.
    Dorvane::RegisterGameTypes();
    engine::testing::Harness h;
    h.LoadScene("Boot");
    ASSERT_TRUE(h.RunUntil([] { return ContentDownloadManager::Instance != nullptr; }, 600));
    ContentDownloadManager& manager = *ContentDownloadManager::Instance;
    EXPECT_TRUE(manager.ListProblems().empty());
    // The lookup returns a more general type, so the cast is needed to reach the job's status;
    // null would mean no such job or another kind.
    auto* job = dynamic_cast<AddressableDownloadJob*>(Dorvane::DownloadJobs::ForLabel("hires_materials"));
    ASSERT_NE(job, nullptr);
    h.Step(2);

    // Level 2 must start nothing and level 3 must start the download, which pins the start level
    // set in the shipped content.
    ContentDownloadManager::CurrentLevelNumber = [] { return 2; };
    manager.CheckForDownload();
    EXPECT_EQ(job->Status(), DownloadJobStatus::None);
    ContentDownloadManager::CurrentLevelNumber = [] { return 3; };
    manager.CheckForDownload();
    ASSERT_TRUE(h.RunUntil([&] { return job->Status() != DownloadJobStatus::Downloading; }, 600));
    // A job that never started also ends the wait above, so the finished status is asserted
    // separately before the scene is loaded.
    ASSERT_EQ(job->Status(), DownloadJobStatus::Downloaded);

    // Loaded only after the download has finished, since the swapper in this scene looks for the
    // downloaded material.
    engine::Scene& uptown = h.LoadSceneAdditive("World_Uptown");
    Dorvane::Controllers::HighResMaterialSwapperSimple* swapper = nullptr;
    // Only root objects are searched, so the swapper has to sit on a root of the scene.
    for (engine::SceneObject* root : uptown.RootObjects())
        if (auto* found = root->GetComponent<Dorvane::Controllers::HighResMaterialSwapperSimple>()) swapper = found;
    ASSERT_NE(swapper, nullptr);
    // The detailed material arrives some frames after the scene does, so the test waits for the
    // target to be filled in.
    ASSERT_TRUE(h.RunUntil([&] { return swapper->MaterialMap.Target.Get() != nullptr; }, 120));
    // The target is the detailed material and the key is the ordinary one it belongs to; checking
    // both shows that the pair was matched correctly.
    EXPECT_EQ(swapper->MaterialMap.Target.Get()->Name(), "UptownFacade_HighRes");
    EXPECT_EQ(swapper->MaterialMap.Key.Get()->Name(), "UptownFacade");
}

}  // namespace
