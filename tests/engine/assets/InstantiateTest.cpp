/*
 * Builds objects from a template and from live objects and checks where they stand, what their
 * references point at and in which order hooks run. The fixture supplies a crate template and a
 * parent that is moved and turned. Template tests compare a given world pose with the stored local
 * one; the clone test mixes references into the tree with references out of it. The journal shows
 * that references are set before `Awake` runs.
 */
#include "AssetTestSupport.h"

#include "engine/base/Math.h"

namespace assets_test {
namespace {

using engine::Vec3;
namespace math = engine::math;
using Lines = std::vector<std::string>;

// Allows a small difference per axis, since world poses pass through floating-point rotation and
// rarely come out bit for bit.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Instantiate : public AssetTest {
protected:
    void SetUp() override {
        // Both Journal fields name the id `lid`; the type of the field decides whether it resolves
        // to the object or to the Health on it.
        Write("templates/Crate.json", R"({
          "name": "Crate", "position": [0, 1, 0],
          "components": [{"$type": "Journal", "m_Target": "lid", "m_Health": "lid"}],
          "children": [{"id": "lid", "name": "Lid", "position": [0, 0.5, 0], "components": [{"$type": "Health", "m_Max": 5}]}]})");
        world.CreateScene("Range");
        shelf = &world.CreateObject("Shelf");
        // The parent is both moved and turned, so a mix-up of local and world pose changes the
        // numbers; under an untouched parent the two would agree.
        shelf->GetTransform().SetPosition({10, 0, 0});
        shelf->GetTransform().SetRotation(math::Euler({0, 90, 0}));
    }
    SceneObject* shelf = nullptr;
};

TEST_F(Instantiate, TemplateGoesUnderItsParentAtTheGivenWorldPose) {
    // The given pose is in world space and replaces the stored (0, 1, 0): the crate ends at (1, 2,
    // 3) although its parent stands at (10, 0, 0).
    SceneObject* crate = Assets().Instantiate("Crate", Vec3(1, 2, 3), math::Euler({0, 45, 0}), shelf);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Parent(), shelf);
    ExpectNear(crate->GetTransform().Position(), {1, 2, 3});
    ExpectNear(crate->GetTransform().Forward(), math::Euler({0, 45, 0}) * math::Forward);
    // The child keeps its local offset under the moved root.
    ExpectNear(crate->FindChild("Lid")->GetTransform().Position(), {1, 2.5f, 3});
    // Awake already sees the lid and its health of 5, and OnEnable comes last.
    EXPECT_EQ(journal, (Lines{"Crate.Awake", "Crate sees Lid", "Crate sees health 5", "Crate.OnEnable"}));
}

TEST_F(Instantiate, WithoutAPoseTheStoredLocalPoseAppliesAndEachInstanceOwnsItsReferences) {
    SceneObject* first = Assets().Instantiate("Crate", shelf);
    SceneObject* second = Assets().Instantiate("Crate", shelf);
    ASSERT_TRUE(first && second);
    // With no pose given, the stored (0, 1, 0) counts as an offset from the shelf, so the crate
    // stands at (10, 1, 0).
    ExpectNear(first->GetTransform().Position(), shelf->GetTransform().TransformPoint({0, 1, 0}));
    // Both instances come from one file with one id, so a lookup shared between them would make
    // one crate point at the other's lid.
    EXPECT_EQ(first->GetComponent<Journal>()->m_Target.Get(), first->FindChild("Lid"));
    EXPECT_EQ(second->GetComponent<Journal>()->m_Target.Get(), second->FindChild("Lid"));
    EXPECT_EQ(shelf->ChildCount(), 2u);
}

TEST_F(Instantiate, CloneRemapsReferencesInsideTheTreeAndKeepsThoseOutside) {
    SceneObject& boss = world.CreateObject("Boss");
    auto* bossHealth = boss.AddComponent<Health>();
    auto* bossJournal = boss.AddComponent<Journal>();

    SceneObject& bandit = world.CreateObject("Bandit");
    bandit.GetTransform().SetPosition({4, 0, 4});
    SceneObject& gun = world.CreateObject("Gun", &bandit);
    gun.GetTransform().SetLocalPosition({0.25f, 1.5f, 0.1f});
    gun.GetTransform().SetLocalRotation(math::Euler({10, 20, 30}));
    auto* gunHealth = gun.AddComponent<Health>();
    gunHealth->m_Max = 77;
    gunHealth->SetEnabled(false);
    auto* brain = bandit.AddComponent<Journal>();
    brain->m_Label = "changed at run time";
    brain->m_Target = &gun;
    brain->m_Health = bossHealth;
    // One list holds the component itself and one outside the tree; the first has to become the
    // clone's own component, the second has to stay.
    brain->m_Others = {brain, bossJournal};
    // Drops whatever the setup above logged, so the later comparison sees the clone's hooks alone.
    journal.clear();

    SceneObject* clone = Assets().Instantiate(bandit, shelf);
    ASSERT_NE(clone, nullptr);
    SceneObject* cloneGun = clone->FindChild("Gun");
    ASSERT_NE(cloneGun, nullptr);
    auto* cloneBrain = clone->GetComponent<Journal>();
    EXPECT_EQ(cloneBrain->m_Label, "changed at run time");
    EXPECT_EQ(cloneBrain->m_Target.Get(), cloneGun);
    EXPECT_EQ(cloneBrain->m_Health.Get(), bossHealth);
    ASSERT_EQ(cloneBrain->m_Others.size(), 2u);
    EXPECT_EQ(cloneBrain->m_Others[0].Get(), cloneBrain);
    EXPECT_EQ(cloneBrain->m_Others[1].Get(), bossJournal);
    EXPECT_EQ(cloneGun->GetComponent<Health>()->m_Max, 77);
    EXPECT_FALSE(cloneGun->GetComponent<Health>()->Enabled());
    EXPECT_EQ(cloneGun->GetTransform().LocalRotation(), gun.GetTransform().LocalRotation());  // copied exactly
    ExpectNear(cloneGun->GetTransform().LocalPosition(), gun.GetTransform().LocalPosition());
    // The health of 100 is that of the boss, not the gun's 77, so the outside reference was also
    // in place before Awake.
    EXPECT_EQ(journal, (Lines{"Bandit.Awake", "Bandit sees Gun", "Bandit sees health 100", "Bandit.OnEnable"}));
    EXPECT_EQ(brain->m_Target.Get(), &gun);  // the original is untouched

    // Without a parent the clone stands where the original stands in the world.
    SceneObject* looseGun = Assets().Instantiate(gun);
    ASSERT_NE(looseGun, nullptr);
    EXPECT_EQ(looseGun->Parent(), nullptr);
    // The gun's offset (0.25, 1.5, 0.1) under a bandit at (4, 0, 4) puts both guns at (4.25, 1.5,
    // 4.1).
    ExpectNear(looseGun->GetTransform().Position(), gun.GetTransform().Position());
}

TEST_F(Instantiate, DestroyedParentIsAnErrorNotACrash) {
    Ref<SceneObject> gone(&world.CreateObject("Gone"));
    SceneObject* raw = gone.Get();
    world.Destroy(*raw);  // requested: it lives to the end of the frame
    // The raw pointer is still valid because no frame has ended, but an object already marked for
    // destruction is refused as a parent.
    EXPECT_EQ(Assets().Instantiate("Crate", raw), nullptr);
    EXPECT_EQ(raw->ChildCount(), 0u);
}

}  // namespace
}  // namespace assets_test
