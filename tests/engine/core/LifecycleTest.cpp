/*
 * Checks the order in which the world calls component hooks, and what survives destruction, scene
 * unloads and reparenting. Recorder components write "Object.Hook" lines through the global
 * g_journal, and the tests compare the whole journal, so an extra, missing or misplaced hook fails
 * them. The fixture has to point g_journal at a vector before any Recorder hook runs. Tests clear
 * the journal between steps so that each comparison covers one step only.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::SceneObject;
using engine::World;

std::vector<std::string>* g_journal = nullptr;

// Writes through g_journal without a null check, so it works only while a LifecycleTest fixture is
// alive.
void Note(const Component& c, const std::string& hook) { g_journal->push_back(c.Name() + "." + hook); }

class Recorder : public Component {
    DORVANE_OBJECT(Recorder, Component)
public:
    void Awake() override { Note(*this, "Awake"); }
    void OnEnable() override { Note(*this, "OnEnable"); }
    void Start() override { Note(*this, "Start"); }
    void Update() override { Note(*this, "Update"); }
    void OnDisable() override { Note(*this, "OnDisable"); }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
};

// Overrides no hooks. It stands for a component that leaves no trace in the journal and has no
// Update for the world to call.
class Quiet : public Component {
    DORVANE_OBJECT(Quiet, Component)
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { g_journal = &journal; }
    // Runs before the members are destroyed, so hooks fired by the world's teardown go to
    // m_afterEnd. The world is declared last and therefore dies first, while both vectors still
    // exist.
    ~LifecycleTest() override { g_journal = &m_afterEnd; }
    void Frame() { world.Frame(1.0 / 60.0); }
    std::vector<std::string> journal;
    std::vector<std::string> m_afterEnd;  // the world's own teardown hooks land here
    World world;
};

TEST_F(LifecycleTest, BatchRunsEveryAwakeInFileOrderBeforeAnyEnable) {
    world.CreateScene("Mission");
    // Holds the hooks back until EndBatch, which runs every Awake in creation order and only then
    // every OnEnable. An OnEnable can therefore rely on the other objects of the batch being
    // awake.
    world.BeginBatch();
    SceneObject& controller = world.CreateObject("Controller");
    controller.AddComponent<Recorder>();
    SceneObject& bandit = world.CreateObject("Bandit");
    bandit.AddComponent<Recorder>();
    SceneObject& child = world.CreateObject("Gun", &bandit);
    child.AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    world.EndBatch();
    EXPECT_EQ(journal, (std::vector<std::string>{"Controller.Awake", "Bandit.Awake", "Gun.Awake", "Controller.OnEnable",
                                                 "Bandit.OnEnable", "Gun.OnEnable"}));
    journal.clear();
    // Start waits for the first frame, and all three Starts come before the first Update.
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Controller.Start", "Bandit.Start", "Gun.Start", "Controller.Update",
                                                 "Bandit.Update", "Gun.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
    SceneObject& o = world.CreateObject("Door");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Door.Awake", "Door.OnEnable"}));
    journal.clear();
    // The second activation gives OnEnable without another Awake: Awake happens once in a
    // component's life. No Start appears either, since no frame has run since the object became
    // active.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Door.OnDisable", "Door.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherStartsNorUpdates) {
    SceneObject& o = world.CreateObject("Panel");
    // The batch lets the component be disabled before its hooks run, so EndBatch delivers Awake
    // but no OnEnable.
    world.BeginBatch();
    auto* r = o.AddComponent<Recorder>();
    r->SetEnabled(false);
    world.EndBatch();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel.Awake"}));
    journal.clear();
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel.OnEnable", "Panel.Start", "Panel.Update"}));
}

TEST_F(LifecycleTest, DeferredDestroyWaitsForFrameEndAndImmediateDoesNot) {
    SceneObject& a = world.CreateObject("A");
    a.AddComponent<Recorder>();
    SceneObject& b = world.CreateObject("B");
    b.AddComponent<Recorder>();
    Frame();
    engine::Ref<SceneObject> refA(&a);
    engine::Ref<SceneObject> refB(&b);
    journal.clear();

    // Destroy only queues the object: A still gets its Update in the next frame, then OnDisable
    // and OnDestroy. DestroyImmediate runs B's hooks before it returns, and the Ref to B is
    // already empty on the next line.
    world.Destroy(a);
    EXPECT_TRUE(refA);  // still there until the frame ends
    world.DestroyImmediate(b);
    EXPECT_FALSE(refB);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.OnDisable", "B.OnDestroy"}));
    journal.clear();
    Frame();
    EXPECT_FALSE(refA);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Update", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentEndsChildrenAndTheirRefs) {
    SceneObject& parent = world.CreateObject("Room");
    SceneObject& child = world.CreateObject("Bandit", &parent);
    auto* health = child.AddComponent<Quiet>();
    // The Ref points at a component of the child, not at the destroyed parent, so the destroy must
    // reach down the hierarchy and clear references to components too.
    engine::Ref<Quiet> ref(health);
    world.DestroyImmediate(parent);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, UpdateCanDestroyItselfAndOthersSafely) {
    struct Killer : Component {
        engine::Ref<SceneObject> victim;
        void Update() override {
            // Get gives null once the victim is gone, so the check guards against destroying it
            // twice.
            if (auto* v = victim.Get()) GetWorld().DestroyImmediate(*v);
            // Comes last in Update because the component's own object ends here; no member is
            // touched after it.
            GetWorld().DestroyImmediate(GetObject());
        }
    };
    SceneObject& victim = world.CreateObject("Victim");
    victim.AddComponent<Recorder>();
    SceneObject& killer = world.CreateObject("Killer");
    killer.AddComponent<Killer>()->victim.Reset(&victim);
    journal.clear();
    // The killer runs first only if it was created first; either way nothing may crash.
    Frame();
    Frame();
    // Both objects were destroyed while the update list was being walked, and neither may leave an
    // entry behind.
    EXPECT_EQ(world.UpdatingComponentCount(), 0u);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneUnload) {
    engine::Scene& menu = world.CreateScene("Menu");
    SceneObject& controller = world.CreateObject("GameController", nullptr, &menu);
    SceneObject& button = world.CreateObject("Button", nullptr, &menu);
    // Moves the controller out of the menu scene, so the unload below takes only the button. After
    // that unload, menu must not be used again.
    world.DontDestroyOnLoad(controller);
    engine::Ref<SceneObject> c(&controller);
    engine::Ref<SceneObject> b(&button);
    world.UnloadScene(menu);
    EXPECT_TRUE(c);
    EXPECT_FALSE(b);
    EXPECT_EQ(controller.GetScene(), &world.PersistentScene());
}

TEST_F(LifecycleTest, ComponentsThatDoNotUpdateStayOutOfTheFrameList) {
    SceneObject& o = world.CreateObject("Static");
    o.AddComponent<Quiet>();
    o.AddComponent<Recorder>();
    Frame();
    // One object holds both components, but only Recorder overrides Update, so membership of the
    // frame list is decided per component.
    EXPECT_EQ(world.UpdatingComponentCount(), 1u);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
    SceneObject& parent = world.CreateObject("Car");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(engine::math::Euler({0, 90, 0}));
    SceneObject& rider = world.CreateObject("Rider");
    rider.GetTransform().SetPosition({10, 0, 5});
    // The rider is 5 along world z from the car, which is yawed by 90 degrees. Keeping the world
    // pose turns that offset into local x = -5.
    rider.SetParent(&parent);
    EXPECT_NEAR(rider.GetTransform().Position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(rider.GetTransform().LocalPosition().x, -5.0f, 1e-4f);
    // The local offset has no share in world x, so moving the car to x = 20 puts the rider at x =
    // 20 as well.
    parent.GetTransform().SetPosition({20, 0, 0});
    EXPECT_NEAR(rider.GetTransform().Position().x, 20.0f, 1e-4f);
    EXPECT_EQ(parent.FindChild("Rider"), &rider);
    EXPECT_EQ(rider.Path(), "Car/Rider");
}

}  // namespace
