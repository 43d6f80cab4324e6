/*
 * Checks the life of asynchronous loads: when they complete, how they fail, and who keeps a loaded
 * template in memory. A test asks the asset system for a handle, steps the world frame by frame,
 * and then looks at the handle and at the reference count of the key. Each successful load or
 * asynchronous instance adds one reference, and giving the last one back frees a template.
 * Settings such as the latency must be set before the first call to Assets, which creates the
 * system.
 */
#include "AssetTestSupport.h"

#include "engine/base/Log.h"
#include "engine/routine/Routine.h"

namespace assets_test {
namespace {

using engine::AsyncOperationHandle;
using engine::AsyncStatus;
using engine::ObjectTemplate;
using Lines = std::vector<std::string>;

// The handle is taken by value, so the coroutine keeps its own copy while suspended. The two
// pointers are only borrowed and must stay valid until it resumes.
engine::Routine WaitFor(AsyncOperationHandle<ObjectTemplate> handle, World* world, std::int64_t* resumedAt) {
    co_await handle;
    *resumedAt = world->GetTime().FrameCount();
}

class AsyncLoad : public AssetTest {
protected:
    // One template and one data asset share the "startup" label, so both kinds can be loaded
    // singly or as a group. The shelf serves as parent for instances.
    void SetUp() override {
        Write("catalog.json", R"({
          "entries": {"Crate": {"file": "templates/Crate.json", "kind": "template"},
                      "Pistol": {"file": "assets/weapons/Pistol.json", "kind": "asset"}},
          "labels": {"startup": ["Crate", "Pistol"]}})");
        Write("templates/Crate.json", R"({"name": "Crate", "components": [{"$type": "Journal"}]})");
        Write("assets/weapons/Pistol.json", R"({"$type": "WeaponStats", "m_Damage": 7})");
        world.CreateScene("Range");
        shelf = &world.CreateObject("Shelf");
    }
    SceneObject* shelf = nullptr;
};

TEST_F(AsyncLoad, CompletesOnALaterFrameAfterTheLatencyAndRaisesCompletionOnce) {
    // With a latency of 3, the load is still running after frames 1 and 2 and completes in the
    // third.
    settings.latencyFrames = 3;
    auto handle = Assets().LoadAsync<ObjectTemplate>("Crate");
    int completions = 0;
    auto subscription = handle.OnCompleted([&](const AsyncOperationHandle<ObjectTemplate>& h) {
        ++completions;
        EXPECT_EQ(h.Result()->Key(), "Crate");
    });
    // -1 means the routine has not resumed; it cannot be mistaken for a real frame count.
    std::int64_t resumedAt = -1;
    world.Routines().Start(nullptr, WaitFor(handle, &world, &resumedAt));
    EXPECT_FALSE(handle.IsDone());

    float lastProgress = handle.Progress();
    for (int frame = 1; frame <= 2; ++frame) {
        Frame();
        EXPECT_FALSE(handle.IsDone()) << "frame " << frame;
        // Progress has to grow on every waiting frame, not merely stay level.
        EXPECT_GT(handle.Progress(), lastProgress);
        lastProgress = handle.Progress();
        EXPECT_EQ(handle.Result(), nullptr);
    }
    EXPECT_EQ(resumedAt, -1);
    Frame();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncStatus::Succeeded);
    EXPECT_EQ(handle.Progress(), 1.0f);
    EXPECT_EQ(resumedAt, world.GetTime().FrameCount());  // the waiting routine goes on in that same frame
    // The extra frames would expose a completion that is raised again.
    Frame(3);
    EXPECT_EQ(completions, 1);
    int late = 0;
    auto lateSubscription = handle.OnCompleted([&](const auto&) { ++late; });  // already done: called at once
    EXPECT_EQ(late, 1);
}

TEST_F(AsyncLoad, FailuresEndTheOperationWithAMessage) {
    engine::LogCapture log;
    // The four requests fail for different reasons: an unknown key, a known key of another type,
    // an instance of something that is not a template, and a group with one bad key.
    auto unknown = Assets().LoadAsync<ObjectTemplate>("Nope");
    auto wrongType = Assets().LoadAsync<WeaponStats>("Crate");
    auto notTemplate = Assets().InstantiateAsync("Pistol", shelf);
    int handled = 0;
    auto partlyBad = Assets().LoadAsync(std::vector<std::string>{"Nope", "Crate"}, [&](engine::Object&) { ++handled; });
    Frame();
    // The cases hold references to the base class, so the differently typed handles fit one table
    // without being copied or sliced.
    struct Expected {
        const engine::AsyncOperationHandleBase& handle;
        const char* message;
    } cases[] = {{unknown, "unknown key \"Nope\""},
                 {wrongType, "is a ObjectTemplate, not a WeaponStats"},
                 {notTemplate, "is not an object template"},
                 {partlyBad, "unknown key \"Nope\""}};
    for (const auto& c : cases) {
        EXPECT_TRUE(c.handle.IsDone());
        EXPECT_EQ(c.handle.Status(), AsyncStatus::Failed);
        EXPECT_NE(c.handle.Error().find(c.message), std::string::npos) << c.handle.Error();
        EXPECT_TRUE(c.handle.Results().empty());
    }
    EXPECT_TRUE(log.Contains("unknown key \"Nope\"", engine::LogLevel::Warning));
    // Counted by the group's handler, which only "Crate" can reach.
    EXPECT_EQ(handled, 1);  // the sound key still reached its handler
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 0);  // the failed group gave back what it had loaded
    EXPECT_FALSE(Assets().IsTemplateLoaded("Crate"));
    EXPECT_EQ(shelf->ChildCount(), 0u);
}

TEST_F(AsyncLoad, TheLastHolderGivesTheMemoryBackAndASecondReleaseIsRefused) {
    // Two loads of one key give two handles on the same object, each with its own reference.
    auto first = Assets().LoadAsync<ObjectTemplate>("Crate");
    auto second = Assets().LoadAsync<ObjectTemplate>("Crate");
    Frame();
    ASSERT_TRUE(first.Succeeded() && second.Succeeded());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 2);
    // This Ref does not keep the template alive: it turns false below once the second load is
    // released, and so shows when the memory is freed.
    Ref<ObjectTemplate> loaded(first.Result());

    EXPECT_TRUE(Assets().Release(first));
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 1);
    EXPECT_TRUE(loaded);
    // Releasing empties this handle at once, although the template is still loaded for the other
    // one.
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_EQ(second.Result(), loaded.Get());

    engine::LogCapture log;
    EXPECT_FALSE(Assets().Release(first));
    // Copies of a handle share one operation, so releasing the copy uses up the only release that
    // `second` had.
    auto copy = second;
    EXPECT_TRUE(Assets().Release(copy));
    EXPECT_FALSE(Assets().Release(second));  // the same operation through another copy
    EXPECT_TRUE(log.Contains("already released", engine::LogLevel::Warning));
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 0);
    EXPECT_FALSE(Assets().IsTemplateLoaded("Crate"));
    EXPECT_FALSE(loaded);  // freed with its last holder
}

TEST_F(AsyncLoad, ReleasingARunningLoadCancelsIt) {
    // A latency of 2 makes sure the load is still running when it is released.
    settings.latencyFrames = 2;
    auto handle = Assets().LoadAsync<ObjectTemplate>("Crate");
    int completions = 0;
    auto subscription = handle.OnCompleted([&](const auto&) { ++completions; });
    EXPECT_TRUE(Assets().Release(handle));
    EXPECT_TRUE(handle.IsDone());  // nothing waits on it forever
    Frame(3);
    // A cancelled load counts as done but never calls its completion handlers, even after the
    // latency has passed.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 0);
    EXPECT_EQ(Assets().PendingOperationCount(), 0u);
}

TEST_F(AsyncLoad, InstancesHoldTheirTemplateUntilReleasedOrDestroyed) {
    auto made = Assets().InstantiateAsync("Crate", shelf);
    EXPECT_EQ(shelf->ChildCount(), 0u);
    Frame();
    ASSERT_TRUE(made.Succeeded());
    SceneObject* crate = made.Result();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Parent(), shelf);
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 1);
    Ref<SceneObject> watch(crate);

    // The template reference is given back at once, whereas the object is checked as gone only
    // after the next frame.
    EXPECT_TRUE(Assets().ReleaseInstance(crate));
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 0);
    engine::LogCapture log;
    EXPECT_FALSE(Assets().ReleaseInstance(crate));
    EXPECT_FALSE(Assets().Release(made));
    EXPECT_FALSE(Assets().ReleaseInstance(shelf));  // not made by InstantiateAsync
    // Each of the three refused calls logs exactly one line.
    EXPECT_EQ(log.Lines().size(), 3u);
    Frame();
    EXPECT_FALSE(watch);

    // An instance that dies some other way gives its template back on the next frame.
    auto again = Assets().InstantiateAsync("Crate", shelf);
    Frame();
    ASSERT_TRUE(again.Succeeded());
    // This goes through the world and not the asset system, so the count stays at 1 until the next
    // frame notices the loss.
    world.DestroyImmediate(*again.Result());
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 1);
    Frame();
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 0);
}

TEST_F(AsyncLoad, ALabelLoadsEveryKeyAndRunsTheItemHandlerForEach) {
    std::vector<std::string> seen;
    // The handler gets the common base type, so it has to find out by cast which kind of item
    // arrived. Items arrive in the order the label lists them.
    auto group = Assets().LoadAsync("startup", [&](engine::Object& loaded) {
        if (auto* t = dynamic_cast<ObjectTemplate*>(&loaded)) {
            seen.push_back("template " + t->Key());
            Assets().Instantiate(*t);  // the start-up flow creates each template as it arrives
        } else if (auto* asset = dynamic_cast<WeaponStats*>(&loaded)) {
            seen.push_back("asset " + asset->Name());
        }
    });
    Frame();
    ASSERT_TRUE(group.Succeeded());
    EXPECT_EQ(seen, (Lines{"template Crate", "asset Pistol"}));
    EXPECT_EQ(group.Results().size(), 2u);
    EXPECT_NE(world.FindByName("Crate"), nullptr);
    // The instance made in the handler adds no reference; the single one belongs to the group.
    // That is why releasing the group unloads the template although the instance was never
    // released.
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 1);
    EXPECT_EQ(Assets().ReferenceCount("Pistol"), 1);
    EXPECT_TRUE(Assets().Release(group));
    EXPECT_EQ(Assets().ReferenceCount("Crate"), 0);
    EXPECT_FALSE(Assets().IsTemplateLoaded("Crate"));
    EXPECT_TRUE(Assets().IsAssetLoaded("Pistol"));  // data assets stay for the process
}

}  // namespace
}  // namespace assets_test
