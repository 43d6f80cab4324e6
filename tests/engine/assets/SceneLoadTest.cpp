/*
 * Loads scenes synchronously from JSON that each test writes, then inspects the live objects. When
 * LoadScene returns, references are filled in and the Awake and OnEnable hooks of active objects
 * have run, so most checks follow the call without stepping a frame. Root objects come out in file
 * order, which is why the tests pick them by index. The journal shared through the fixture shows
 * the order of hooks, and the probe components below cover optional references and a persistent
 * object that outlives its scene.
 */
#include "AssetTestSupport.h"

#include "engine/assets/JsonFile.h"

#include <optional>

namespace assets_test {
namespace {

using engine::LoadSceneMode;
using Lines = std::vector<std::string>;

// A persistent HUD that counts its hooks, its updates and the wakes of a routine it runs while enabled.
class HudProbe : public Component {
    DORVANE_OBJECT(HudProbe, Component)
public:
    int enables = 0;
    int disables = 0;
    int updates = 0;
    // Counts passes of the Tick loop, including the first one, which runs before any wait.
    int routineWakes = 0;
    void OnEnable() override {
        ++enables;
        // Each enable starts a fresh routine. If disabling left the old one running, two would
        // count into routineWakes after the next enable.
        StartRoutine(Tick());
    }
    void OnDisable() override { ++disables; }
    void Update() override { ++updates; }
    // The loop has no exit of its own, so it runs until disabling the component stops it. Counting
    // before the wait makes the first run visible at once.
    engine::Routine Tick() {
        while (true) {
            ++routineWakes;
            co_await engine::NextFrame{};
        }
    }
};

// Optional references: the fix-up must reach the field itself, not a value the codec copied from.
class OptionalLinks : public Component {
    DORVANE_OBJECT(OptionalLinks, Component)
public:
    std::optional<Ref<SceneObject>> m_Target;
    std::optional<Ref<Health>> m_Health;
    // Set to null in the test's file, to tell an explicit null apart from a reference that
    // resolves.
    std::optional<Ref<SceneObject>> m_Nothing;
    static void Reflect(TypeBuilder<OptionalLinks>& t) {
        t.Field("m_Target", &OptionalLinks::m_Target).Field("m_Health", &OptionalLinks::m_Health).Field("m_Nothing", &OptionalLinks::m_Nothing);
    }
};

// A mission object that hides the persistent HUD as it goes, as a mission's teardown does.
class HidesHudOnDestroy : public Component {
    DORVANE_OBJECT(HidesHudOnDestroy, Component)
public:
    void OnDestroy() override {
        // The lookup may find nothing when no HUD exists, and then there is nothing to hide.
        if (SceneObject* hud = GetWorld().FindByName("Hud")) hud->SetActive(false);
    }
};

class SceneLoad : public AssetTest {};

TEST_F(SceneLoad, ForwardReferencesResolveBeforeAwakeAndAwakeFollowsTheFile) {
    // Controller comes first but names objects further down, so its references cannot be resolved
    // while the file is read top to bottom. "id" labels an object and "$id" labels a component.
    Write("scenes/Mission.scene.json", R"({
      "objects": [
        {"name": "Controller", "components": [
          {"$type": "Journal", "m_Target": "guard", "m_Health": "guardHealth", "m_Others": ["door", "gunJournal"]}]},
        {"id": "guard", "name": "Guard", "components": [{"$type": "Journal"}, {"$type": "Health", "$id": "guardHealth", "m_Max": 250}],
         "children": [{"name": "Gun", "components": [{"$type": "Journal", "$id": "gunJournal"}]}]},
        {"id": "door", "name": "Door", "components": [{"$type": "Journal", "m_Target": "guard"}]}
      ]})");
    engine::Scene& scene = Assets().LoadScene("Mission");

    // Awake runs over the whole scene before the first OnEnable. Both passes go depth first, so
    // the child Gun comes after Guard and before Door. The "sees" lines show that targets were
    // already in place during Awake.
    EXPECT_EQ(journal, (Lines{"Controller.Awake", "Controller sees Guard", "Controller sees health 250", "Guard.Awake", "Gun.Awake",
                              "Door.Awake", "Door sees Guard", "Controller.OnEnable", "Guard.OnEnable", "Gun.OnEnable",
                              "Door.OnEnable"}));
    // Gun is a child of Guard and does not count as a root.
    ASSERT_EQ(scene.RootObjects().size(), 3u);
    auto* controller = scene.RootObjects()[0]->GetComponent<Journal>();
    ASSERT_EQ(controller->m_Others.size(), 2u);
    // "door" names an object, yet the field holds a Journal: the reference resolves to the
    // component of that type on the object. "gunJournal" names its component directly.
    EXPECT_EQ(controller->m_Others[0].Get(), scene.RootObjects()[2]->GetComponent<Journal>());
    EXPECT_EQ(controller->m_Others[1].Get(), scene.RootObjects()[1]->FindChild("Gun")->GetComponent<Journal>());
    EXPECT_EQ(world.ActiveScene(), &scene);
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"Mission"}));
}

TEST_F(SceneLoad, ObjectSettingsApplyAndInactiveObjectsWaitForActivation) {
    Write("scenes/Range.scene.json", R"({
      "objects": [
        {"name": "Target", "tag": "Enemy", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"$type": "Journal", "$enabled": false}]},
        {"name": "Spare", "active": false, "components": [{"$type": "Journal"}]}
      ]})");
    engine::Scene& scene = Assets().LoadScene("Range");
    SceneObject& target = *scene.RootObjects()[0];
    SceneObject& spare = *scene.RootObjects()[1];
    EXPECT_EQ(target.Tag(), "Enemy");
    EXPECT_EQ(target.Layer(), 9);
    EXPECT_NEAR(target.GetTransform().Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(target.GetTransform().Forward().x, 1.0f, 1e-5f);  // yaw 90 turns forward onto +x
    EXPECT_NEAR(target.GetTransform().LocalScale().z, 2.0f, 1e-5f);
    // The journal below has no Target.OnEnable for the same reason: the component starts disabled.
    EXPECT_FALSE(target.GetComponent<Journal>()->Enabled());
    EXPECT_FALSE(spare.ActiveSelf());
    EXPECT_EQ(journal, (Lines{"Target.Awake"}));  // a disabled component wakes, an inactive object does not
    journal.clear();
    // Activation runs both delayed hooks, Awake first, before SetActive returns.
    spare.SetActive(true);
    EXPECT_EQ(journal, (Lines{"Spare.Awake", "Spare.OnEnable"}));
}

TEST_F(SceneLoad, SceneReferencesLoadDataAssetsOnceAndCatalogueKeysNameScenes) {
    // The key differs from the file name on purpose: loading goes by the key, while the scene's
    // name comes from the file, "Armory".
    Write("catalog.json", R"({"entries": {"Scene_Armory": {"file": "scenes/Armory.scene.json", "kind": "scene"}}})");
    Write("assets/weapons/Pistol.json", R"({"$type": "WeaponStats", "m_Damage": 12})");
    Write("scenes/Armory.scene.json", R"({"objects": [
        {"name": "A", "components": [{"$type": "Health", "m_Weapon": "Pistol"}]},
        {"name": "B", "components": [{"$type": "Health", "m_Weapon": "Pistol"}]}]})");
    engine::Scene& scene = Assets().LoadScene("Scene_Armory");
    EXPECT_EQ(scene.Name(), "Armory");
    auto* a = scene.RootObjects()[0]->GetComponent<Health>();
    auto* b = scene.RootObjects()[1]->GetComponent<Health>();
    ASSERT_TRUE(a->m_Weapon);
    EXPECT_EQ(a->m_Weapon->m_Damage, 12);
    // Both components share one instance, and the single Pistol.OnEnable in the journal shows that
    // the asset was set up once.
    EXPECT_EQ(a->m_Weapon.Get(), b->m_Weapon.Get());
    EXPECT_EQ(journal, (Lines{"Pistol.OnEnable"}));
}

TEST_F(SceneLoad, SingleLoadReplacesOtherScenesButNotPersistentObjects) {
    Write("scenes/Menu.scene.json", R"({"objects": [{"name": "MenuRoot", "components": [{"$type": "Journal"}]}]})");
    Write("scenes/World1.scene.json", R"({"objects": [{"name": "Street"}]})");
    Write("scenes/Mission1.scene.json", R"({"objects": [{"name": "Rooms"}]})");
    SceneObject& keeper = world.CreateObject("GameController");
    // Must come before the loads below, since the Single loads would otherwise be free to remove
    // the object with the scene it was in.
    world.DontDestroyOnLoad(keeper);
    Assets().LoadScene("Menu");
    // No mode is passed, so this is a Single load and Menu is torn down.
    Assets().LoadScene("World1");
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"World1"}));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "MenuRoot.OnDestroy"), journal.end());
    Assets().LoadScene("Mission1", LoadSceneMode::Additive);
    EXPECT_EQ(Assets().LoadedSceneNames(), (Lines{"World1", "Mission1"}));
    EXPECT_EQ(world.ActiveScene()->Name(), "World1");  // an additive load keeps the active scene
    EXPECT_TRUE(keeper.IsAlive());
}

TEST_F(SceneLoad, OptionalReferencesResolveIntoTheFieldItself) {
    (void)engine::TypeOf<OptionalLinks>();
    // Two fields name the same id but differ in type: m_Target receives the Guard object and
    // m_Health receives the Health component on it.
    Write("scenes/Links.scene.json", R"({"objects": [
        {"name": "Links", "components": [{"$type": "OptionalLinks", "m_Target": "guard", "m_Health": "guard", "m_Nothing": null}]},
        {"id": "guard", "name": "Guard", "components": [{"$type": "Health", "m_Max": 7}]}]})");
    engine::Scene& scene = Assets().LoadScene("Links");
    auto* links = scene.RootObjects()[0]->GetComponent<OptionalLinks>();
    SceneObject* guard = scene.RootObjects()[1];
    // Asserted rather than expected, because dereferencing an empty optional below would be
    // undefined behaviour.
    ASSERT_TRUE(links->m_Target.has_value());
    EXPECT_EQ(links->m_Target->Get(), guard);
    ASSERT_TRUE(links->m_Health.has_value());
    EXPECT_EQ(links->m_Health->Get(), guard->GetComponent<Health>());
    EXPECT_FALSE(links->m_Nothing.has_value());
}

// The Single load unloads the old scene inside the new scene's open batch: a deactivation made by the old
// scene's teardown must still disable, stop routines and leave the update list.
TEST_F(SceneLoad, PersistentObjectHiddenByTheUnloadedSceneIsDisabledForReal) {
    (void)engine::TypeOf<HidesHudOnDestroy>();
    Write("scenes/Mission.scene.json", R"({"objects": [{"name": "Teardown", "components": [{"$type": "HidesHudOnDestroy"}]}]})");
    Write("scenes/Menu.scene.json", R"({"objects": [{"name": "MenuRoot"}]})");
    Assets().LoadScene("Mission");
    SceneObject& hudObject = world.CreateObject("Hud");
    world.DontDestroyOnLoad(hudObject);
    auto* hud = hudObject.AddComponent<HudProbe>();
    // Lets updates and routine wakes run before the baselines are taken, so later counts are
    // compared with a HUD that was really working.
    Frame(2);
    ASSERT_EQ(hud->enables, 1);
    const int updatesBefore = hud->updates;
    const int wakesBefore = hud->routineWakes;

    // Destroys Teardown, whose OnDestroy hides the HUD in the middle of this load.
    Assets().LoadScene("Menu");
    EXPECT_FALSE(hudObject.ActiveInHierarchy());
    EXPECT_EQ(hud->disables, 1);
    // Three frames give a leftover update entry or routine the chance to show itself in the
    // counters.
    Frame(3);
    EXPECT_EQ(hud->updates, updatesBefore);
    EXPECT_EQ(hud->routineWakes, wakesBefore);

    hudObject.SetActive(true);
    // A second enable is possible just because the disable above took full effect.
    EXPECT_EQ(hud->enables, 2);
    Frame();
    EXPECT_EQ(hud->updates, updatesBefore + 1);
    EXPECT_EQ(hud->routineWakes, wakesBefore + 2);  // the new routine's first run, then one frame's wake
}

}  // namespace
}  // namespace assets_test
