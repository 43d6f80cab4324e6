// Changing the hierarchy while walking it: the lists refuse a change under a loop, snapshots and
// DestroyChildren make the common "clear and refill" safe, and deferred destroys keep sibling order.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::SceneObject;
using engine::World;

// Counts its hooks through pointers that must be set before the object can be disabled or
// destroyed, since neither hook checks for null. ListWithCells sets them right after adding the
// component.
class HookCounter : public Component {
    DORVANE_OBJECT(HookCounter, Component)
public:
    int* disables = nullptr;
    int* destroys = nullptr;
    void OnDisable() override { ++*disables; }
    void OnDestroy() override { ++*destroys; }
};

// Unloads the scene its object is in from within that object's own destruction, so the world is
// re-entered halfway through a destroy. The object must belong to a scene, as the pointer is
// dereferenced unchecked.
class UnloadsItsSceneOnDestroy : public Component {
    DORVANE_OBJECT(UnloadsItsSceneOnDestroy, Component)
public:
    void OnDestroy() override { GetWorld().UnloadScene(*GetObject().GetScene()); }
};

class HierarchyTest : public ::testing::Test {
protected:
    HierarchyTest() { world.CreateScene("Level"); }
    // Builds a root named "List" with children "Cell 0" to "Cell count-1". All cells share the
    // fixture's two counters, so a second list adds to the same totals unless the test resets
    // them.
    SceneObject& ListWithCells(int count) {
        SceneObject& list = world.CreateObject("List");
        for (int i = 0; i < count; ++i) {
            auto* counter = world.CreateObject("Cell " + std::to_string(i), &list).AddComponent<HookCounter>();
            counter->disables = &disables;
            counter->destroys = &destroys;
        }
        return list;
    }
    static std::vector<std::string> Names(const engine::ObjectList& list) {
        std::vector<std::string> names;
        for (SceneObject* o : list) names.push_back(o->Name());
        return names;
    }
    // Declared before world, and members are destroyed in reverse order, so the counters still
    // exist for hooks that run while the world is torn down.
    int disables = 0;
    int destroys = 0;
    World world;
};

using HierarchyDeathTest = HierarchyTest;

TEST_F(HierarchyDeathTest, DestroyingOrReparentingInsideALoopOverTheLiveListStopsTheGame) {
    // In this style the child process starts the test afresh instead of only forking. The fatal
    // statement runs in that child, so the parent's world is left unchanged and the second check
    // does not see the first one's list.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SceneObject& list = ListWithCells(6);
            for (SceneObject* cell : list.Children()) world.DestroyImmediate(*cell);
        },
        "children of object \"List\" changed while being iterated");
    // The same guard for a scene's roots: reparenting "A" under the holder takes it out of the
    // root list in mid-loop. The holder is skipped because it cannot become its own parent.
    EXPECT_DEATH(
        {
            SceneObject& holder = world.CreateObject("Holder");
            world.CreateObject("A");
            world.CreateObject("B");
            for (SceneObject* root : world.ActiveScene()->RootObjects())
                if (root != &holder) root->SetParent(&holder);
        },
        "root objects of scene \"Level\" changed while being iterated");
}

TEST_F(HierarchyTest, SnapshotsAndDestroyChildrenClearEveryCellOnce) {
    SceneObject& list = ListWithCells(6);
    for (SceneObject* cell : list.Children().Snapshot()) world.DestroyImmediate(*cell);
    EXPECT_EQ(list.ChildCount(), 0u);
    EXPECT_EQ(destroys, 6);

    SceneObject& other = ListWithCells(5);
    // The first half left destroys at 6, so both counters restart to measure DestroyChildren
    // alone.
    disables = destroys = 0;
    other.DestroyChildren();
    EXPECT_EQ(other.ChildCount(), 0u);
    EXPECT_EQ(disables, 5);
    EXPECT_EQ(destroys, 5);
    EXPECT_TRUE(other.IsAlive());
    // Refilled at once, the list holds only the new cells.
    world.CreateObject("Fresh", &other);
    EXPECT_EQ(Names(other.Children()), (std::vector<std::string>{"Fresh"}));
    world.Frame(1.0 / 60.0);
    // Still 5 after a full frame: the destroy hooks must not run a second time at the frame's end.
    EXPECT_EQ(destroys, 5);
}

TEST_F(HierarchyTest, DeferredDestroysInALoopKeepTheRestInOrder) {
    SceneObject& list = ListWithCells(6);
    int index = 0;
    // Looping over the live list is allowed here because Destroy only marks the object. Indices 0,
    // 2 and 4 are picked, leaving cells 1, 3 and 5.
    for (SceneObject* cell : list.Children())
        if (index++ % 2 == 0) world.Destroy(*cell);  // the list itself changes at the end of the frame
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(Names(list.Children()), (std::vector<std::string>{"Cell 1", "Cell 3", "Cell 5"}));
    EXPECT_EQ(destroys, 3);
    // "Cell 3" began at index 3 and now sits at 1, so the sweep has to renumber the siblings that
    // remain.
    EXPECT_EQ(list.Children()[1]->SiblingIndex(), 1);

    for (int i = 0; i < 4; ++i) world.Destroy(world.CreateObject("Spark " + std::to_string(i)));
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(Names(world.ActiveScene()->RootObjects()), (std::vector<std::string>{"List"}));

    // A destroy hook that unloads its scene while an earlier root of the same frame awaits its sweep.
    engine::Scene& effects = world.CreateScene("Effects");
    SceneObject& spark = world.CreateObject("Spark", nullptr, &effects);
    SceneObject& closer = world.CreateObject("Closer", nullptr, &effects);
    closer.AddComponent<UnloadsItsSceneOnDestroy>();
    // Order matters: spark is queued first, so it is still waiting to be swept when closer's hook
    // unloads the scene that holds both.
    world.Destroy(spark);
    world.Destroy(closer);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(world.FindScene("Effects"), nullptr);
}

}  // namespace
