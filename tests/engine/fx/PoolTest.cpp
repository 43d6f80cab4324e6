/*
 * Checks a generic pool of pointers and the pool of scene objects. The first is tested through
 * callbacks that write a journal, so the order of create, take, return and destroy can be compared
 * exactly. The second is tested in a world, where a taken object can be moved to another parent or
 * destroyed behind the pool's back. Both refuse a double return with a warning, since accepting it
 * would hand one object to two users.
 */
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/fx/ObjectPool.h"
#include "engine/fx/SceneObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The id gives the order of creation, starting at 1, and the flag shows whether the take or the
// return callback ran last.
struct Arrow {
    int id = 0;
    bool shown = false;
};

// The last constructor argument, 2, is the most free objects the pool keeps. The destroy callback
// only writes to the journal; the arrows themselves live until the fixture ends, so tests may
// still compare their pointers.
class ArrowPool : public ::testing::Test {
protected:
    ArrowPool()
        : pool([this] { return MakeArrow(); }, [this](Arrow*& a) { a->shown = true; journal.push_back("take " + Id(a)); },
               [this](Arrow*& a) { a->shown = false; journal.push_back("return " + Id(a)); },
               [this](Arrow*& a) { journal.push_back("destroy " + Id(a)); }, true, 10, 2) {}
    Arrow* MakeArrow() {
        // Each arrow has its own allocation, so the raw pointers held by the pool stay valid when
        // the vector grows.
        arrows.push_back(std::make_unique<Arrow>());
        arrows.back()->id = static_cast<int>(arrows.size());
        journal.push_back("create " + std::to_string(arrows.back()->id));
        return arrows.back().get();
    }
    static std::string Id(Arrow* a) { return std::to_string(a->id); }

    std::vector<std::unique_ptr<Arrow>> arrows;
    std::vector<std::string> journal;
    // Declared last and so destroyed first: callbacks made during its destruction still find the
    // arrows and the journal.
    engine::ObjectPool<Arrow*> pool;
};

TEST_F(ArrowPool, ReusesReturnedObjectsAndRefusesADoubleReturn) {
    Arrow* a = pool.Take();
    EXPECT_TRUE(a->shown);
    EXPECT_TRUE(pool.Return(a));
    engine::LogCapture capture;
    EXPECT_FALSE(pool.Return(a));
    EXPECT_TRUE(capture.Contains("returned twice", engine::LogLevel::Warning));
    EXPECT_EQ(pool.CountInactive(), 1u);
    Arrow* again = pool.Take();
    Arrow* other = pool.Take();
    EXPECT_EQ(again, a);  // reused, and not handed out twice
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.CountAll(), 2u);
    EXPECT_EQ(pool.CountActive(), 2u);
    // The single "return 1" shows that the refused second return ran no callback.
    EXPECT_EQ(journal, (std::vector<std::string>{"create 1", "take 1", "return 1", "take 1", "create 2", "take 2"}));
}

TEST_F(ArrowPool, ObjectsBeyondTheMaximumAreDestroyed) {
    Arrow* a = pool.Take();
    Arrow* b = pool.Take();
    Arrow* c = pool.Take();
    EXPECT_TRUE(pool.Return(a));
    EXPECT_TRUE(pool.Return(b));
    EXPECT_FALSE(pool.Return(c));  // the pool keeps at most 2 free
    EXPECT_EQ(journal.back(), "destroy 3");
    // Destroying the third arrow also takes it out of the total, which leaves the two free ones.
    EXPECT_EQ(pool.CountAll(), 2u);
    pool.Clear();
    EXPECT_EQ(pool.CountAll(), 0u);
    EXPECT_EQ(journal.back(), "destroy 2");
}

// The factory creates objects under the parent it is given and counts its calls, so a test can
// tell a reused object from a new one.
class ImpactPool : public ::testing::Test {
protected:
    ImpactPool() {
        world.CreateScene("Mission");
        auto& root = world.CreateObject("Blood Impacts");
        pool = root.AddComponent<engine::SceneObjectPool>();
        pool->SetFactory([this](engine::World& w, engine::SceneObject& parent) {
            ++made;
            return &w.CreateObject("Blood", &parent);
        });
    }
    engine::World world;
    engine::SceneObjectPool* pool = nullptr;
    int made = 0;
};

TEST_F(ImpactPool, TakenObjectsAreActiveAndPlacedReturnedOnesSleepUnderThePool) {
    engine::SceneObject* impact = pool->Take({1, 2, 3}, engine::Quat(1, 0, 0, 0));
    ASSERT_NE(impact, nullptr);
    EXPECT_TRUE(impact->ActiveInHierarchy());
    EXPECT_EQ(impact->GetTransform().Position(), engine::Vec3(1, 2, 3));
    impact->SetParent(nullptr);  // the game may move it anywhere
    ASSERT_NE(impact->GetComponent<engine::PooledObject>(), nullptr);
    EXPECT_TRUE(impact->GetComponent<engine::PooledObject>()->ReturnToPool());
    EXPECT_FALSE(impact->ActiveSelf());
    // The return undoes the move above and puts the object back under the pool.
    EXPECT_EQ(impact->Parent(), &pool->GetObject());
    engine::LogCapture capture;
    // The object came back through its own component, and the pool must recognise that when asked
    // directly.
    EXPECT_FALSE(pool->Return(*impact));
    EXPECT_TRUE(capture.Contains("already in the pool", engine::LogLevel::Warning));
    EXPECT_EQ(pool->Take(), impact);
    EXPECT_EQ(made, 1);
}

TEST_F(ImpactPool, ObjectsDestroyedWhileTakenAreForgotten) {
    engine::SceneObject* a = pool->Take();
    pool->Take();
    world.DestroyImmediate(*a);
    EXPECT_EQ(pool->CountActive(), 2u);  // not noticed until the pool is used again
    // This call notices the destroyed object and drops it. Nothing is free, so the factory runs a
    // third time; the total is the second object plus this one.
    engine::SceneObject* c = pool->Take();
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(pool->CountAll(), 2u);
    EXPECT_EQ(made, 3);
}

TEST_F(ImpactPool, PrewarmedObjectsWaitInactive) {
    pool->Prewarm(3);
    EXPECT_EQ(pool->CountInactive(), 3u);
    EXPECT_EQ(pool->GetObject().ChildCount(), 3u);
    // Objects made in advance must be inactive, or they would show in the scene before anyone
    // takes them.
    for (auto* child : pool->GetObject().Children()) EXPECT_FALSE(child->ActiveSelf());
}

}  // namespace
