// Cloning a live tree copies its fields as they stand and points references into the tree at the clones,
// wherever the reference sits (a list, an optional, a record), without going through text.
#include "AssetTestSupport.h"

#include "engine/base/Math.h"
#include "engine/core/RefCodec.h"

#include <limits>
#include <optional>

namespace assets_test {
namespace {

namespace math = engine::math;

// Sits inside a list and an optional of `Patrol`, so its references lie two levels deep: the
// remapping has to go through the outer container and the record, then through `m_Marker` or
// `m_Guards`.
struct Waypoint {
    std::string m_Name;
    std::optional<Ref<SceneObject>> m_Marker;
    std::vector<Ref<Health>> m_Guards;
    static void Reflect(TypeBuilder<Waypoint>& t) {
        t.Field("m_Name", &Waypoint::m_Name).Field("m_Marker", &Waypoint::m_Marker).Field("m_Guards", &Waypoint::m_Guards);
    }
};

class Patrol : public Component {
    DORVANE_OBJECT(Patrol, Component)
public:
    engine::Quat m_Facing;
    float m_Reach = 1.0f;
    engine::Color m_Tint;
    std::vector<Waypoint> m_Route;
    std::optional<Waypoint> m_Home;
    static void Reflect(TypeBuilder<Patrol>& t) {
        t.Field("m_Facing", &Patrol::m_Facing)
            .Field("m_Reach", &Patrol::m_Reach)
            .Field("m_Tint", &Patrol::m_Tint)
            .Field("m_Route", &Patrol::m_Route)
            .Field("m_Home", &Patrol::m_Home);
    }
};

class Clone : public AssetTest {
protected:
    void SetUp() override {
        (void)engine::TypeOf<Patrol>();
        world.CreateScene("Range");
    }
};

TEST_F(Clone, ValuesComeOutExactlyAndNestedReferencesPointIntoTheClone) {
    SceneObject& outsider = world.CreateObject("Watchtower");
    // This guard lives outside `squad`, so a clone of `squad` has to keep pointing at this very
    // component.
    auto* outsideGuard = outsider.AddComponent<Health>();

    SceneObject& squad = world.CreateObject("Squad");
    SceneObject& flag = world.CreateObject("Flag", &squad);
    auto* flagGuard = flag.AddComponent<Health>();
    auto* patrol = squad.AddComponent<Patrol>();
    // Values a text form cannot carry exactly: a turn near the pole of the Euler angles, a reach set to
    // "no limit" at run time, a tint off the 8-bit grid.
    patrol->m_Facing = glm::normalize(engine::Quat(0.70710677f, 0.0f, 0.70710689f, 0.00001f));
    // Infinity compares equal to itself, so a plain equality check works for it below; a NaN here
    // could not be checked that way.
    patrol->m_Reach = std::numeric_limits<float>::infinity();
    patrol->m_Tint = engine::Color(0.1234567f, 0.5f, 0.987654f, 0.333333f);
    // The first list of guards mixes a target inside the tree with one outside it, so remapping
    // has to decide per element, not per list.
    patrol->m_Route = {Waypoint{"gate", Ref<SceneObject>(&flag), {flagGuard, outsideGuard}},
                       Waypoint{"tower", Ref<SceneObject>(&outsider), {}}};
    // The marker is the root being cloned, which checks that the root is remapped like its
    // descendants.
    patrol->m_Home = Waypoint{"camp", Ref<SceneObject>(&squad), {flagGuard}};

    SceneObject* clone = Assets().Instantiate(squad);
    ASSERT_NE(clone, nullptr) << "an infinite reach is a value the clone keeps, not a content error";
    auto* copy = clone->GetComponent<Patrol>();
    SceneObject* cloneFlag = clone->FindChild("Flag");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(cloneFlag, nullptr);
    auto* cloneFlagGuard = cloneFlag->GetComponent<Health>();

    // Exact equality is deliberate for these three values: a tolerance would hide the rounding
    // that a detour through text brings.
    EXPECT_EQ(copy->m_Facing, patrol->m_Facing);
    EXPECT_EQ(copy->m_Reach, patrol->m_Reach);
    EXPECT_EQ(copy->m_Tint, patrol->m_Tint);
    // Stops the test on a wrong size, since indexing past the end of a vector is undefined.
    ASSERT_EQ(copy->m_Route.size(), 2u);
    EXPECT_EQ(copy->m_Route[0].m_Marker->Get(), cloneFlag);
    EXPECT_EQ(copy->m_Route[0].m_Guards[0].Get(), cloneFlagGuard);
    EXPECT_EQ(copy->m_Route[0].m_Guards[1].Get(), outsideGuard) << "outside the tree: the same target";
    EXPECT_EQ(copy->m_Route[1].m_Marker->Get(), &outsider);
    ASSERT_TRUE(copy->m_Home.has_value());
    EXPECT_EQ(copy->m_Home->m_Marker->Get(), clone);
    EXPECT_EQ(copy->m_Home->m_Guards[0].Get(), cloneFlagGuard);
    // The original is read again after the clone, because remapping in place would have turned its
    // references towards the copy.
    EXPECT_EQ(patrol->m_Home->m_Marker->Get(), &squad) << "the original is untouched";
    EXPECT_EQ(patrol->m_Route[0].m_Guards[0].Get(), flagGuard);
}

TEST_F(Clone, ATreeClonedUnderItselfIsClonedOnceAndADeadReferenceStaysEmpty) {
    SceneObject& squad = world.CreateObject("Squad");
    SceneObject& flag = world.CreateObject("Flag", &squad);
    auto* patrol = squad.AddComponent<Patrol>();
    SceneObject& gone = world.CreateObject("Gone");
    patrol->m_Route = {Waypoint{"lost", Ref<SceneObject>(&gone), {}}};
    // The target dies before the clone is made, so the copy starts from a reference that is
    // already dead.
    world.DestroyImmediate(gone);

    // The source is also the parent, so its child list grows by the clone itself. `squad` goes
    // from one child (Flag) to two, while the clone has just Flag; a walk that met the new child
    // would give the clone a second one.
    SceneObject* clone = Assets().Instantiate(squad, &squad);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(squad.ChildCount(), 2u);
    EXPECT_EQ(clone->ChildCount(), 1u) << "only Flag: the clone is not cloned into itself";
    EXPECT_EQ(clone->Child(0)->Name(), flag.Name());
    // The waypoint and its optional marker survive the copy; it is the reference inside that
    // yields null.
    EXPECT_FALSE(clone->GetComponent<Patrol>()->m_Route[0].m_Marker->Get());
}

}  // namespace
}  // namespace assets_test
