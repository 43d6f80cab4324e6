// clone-ragdoll on two small fixture characters (fixtures/RagdollYard.scene.json): a bandit whose ragdoll
// rig is its own child, turned and moved, and a hostage whose rig stands beside it.
#include "engine/assets/AssetSystem.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tools/AuthoredFile.h"
#include "tools/ContentFiles.h"
#include "tools/ToolCommands.h"

#include "ScratchPackTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Clones ragdoll settings onto character bones in a scratch copy of a fixture scene and checks the
// result, mostly as JSON and once as loaded objects. Every test gets its own copy, so the shared
// fixture file stays as it is and no test sees another's edit. A test runs the command, parses the
// written scene, walks to a bone by its path of names and then looks at the components there. The
// pointers handed out by these lookups lead into the parsed scene, which must stay alive while
// they are used.
class RagdollCloneCommandTest : public ScratchPackTest {
protected:
    RagdollCloneCommandTest() : ScratchPackTest("dorvane-ragdoll-") {
        fs::create_directories(content / "scenes");
        // copy_file throws when the source is missing, so a wrong fixture folder fails here and
        // not later as a missing bone.
        fs::copy_file(fs::path(DORVANE_TEST_FIXTURES) / "RagdollYard.scene.json", content / "scenes/RagdollYard.scene.json");
    }
    int Run(const std::string& cloner, bool dryRun = false) {
        std::vector<std::string> args{"clone-ragdoll", "--file", "scenes/RagdollYard.scene.json", "--cloner", cloner};
        if (dryRun) args.push_back("--dry-run");
        // The base class must be named: this class's own Run hides the inherited one, and a plain
        // call with the argument list would not compile.
        return ScratchPackTest::Run(std::move(args));
    }
    Json Scene() {
        std::string text;
        Dorvane::Tools::ReadTextFile(content / "scenes/RagdollYard.scene.json", text);
        return Json::parse(text);
    }
    // Follows object names separated by slashes, starting at the roots, and returns null as soon
    // as one step has no match. Among siblings of the same name the first wins. Do not pass a
    // temporary scene, since the result points into it.
    static const Json* At(const Json& scene, const std::string& path) {
        std::stringstream parts(path);
        std::string name;
        std::getline(parts, name, '/');
        const Json* node = nullptr;
        for (const auto& object : scene["objects"])
            if (!node && object.value("name", std::string()) == name) node = &object;
        while (node && std::getline(parts, name, '/')) {
            const Json* next = nullptr;
            if (auto children = node->find("children"); children != node->end())
                for (const auto& child : *children)
                    if (!next && child.value("name", std::string()) == name) next = &child;
            node = next;
        }
        return node;
    }
    // A null node gives an empty result, so a failed lookup can be passed straight in.
    static std::vector<const Json*> Components(const Json* node, const std::string& type) {
        std::vector<const Json*> found;
        if (node)
            if (auto components = node->find("components"); components != node->end())
                for (const auto& component : *components)
                    if (component.value("$type", std::string()) == type) found.push_back(&component);
        return found;
    }
    // Expects exactly one component of the type. A different count is recorded as a failure
    // without ending the test; the first match is returned, or a shared null value that outlives
    // the call.
    static const Json& One(const Json* node, const std::string& type) {
        static const Json none;
        const auto found = Components(node, type);
        EXPECT_EQ(found.size(), 1u) << type;
        return found.empty() ? none : *found.front();
    }

};

TEST_F(RagdollCloneCommandTest, EachCharactersBonesBecomeBodyPartsOnItsLayerAndTheSourceRigIsSwitchedOff) {
    struct Case {
        const char* cloner;
        const char* character;
        const char* rig;
        int layer;
        std::vector<std::string> bones;
    };
    // The bandit's rig lies below the character and the hostage's is a root of its own, so the two
    // cases cover both places a rig can be. Expected layers differ as well, 17 and 18. Both
    // commands edit the same file one after the other.
    for (const Case& c : {Case{"bandit", "Bandit", "Bandit/Ragdoll Rig", 17, {"Hips", "Hips/Spine", "Hips/Spine/Head"}},
                          Case{"hostage", "Hostage", "Hostage Rig", 18, {"Hips", "Hips/Spine"}}}) {
        SCOPED_TRACE(c.cloner);
        ASSERT_EQ(Run(c.cloner), 0) << err.str() << out.str();
        const Json scene = Scene();
        for (const std::string& bone : c.bones) {
            const Json* node = At(scene, std::string(c.character) + "/" + bone);
            ASSERT_NE(node, nullptr) << bone;
            EXPECT_EQ(node->value("tag", std::string()), "Blood") << bone;
            EXPECT_EQ(node->value("layer", 0), c.layer) << bone;
            EXPECT_EQ(Components(node, "Rigidbody").size(), 1u) << bone;
            EXPECT_EQ(Components(node, "DamageReceiver").size(), 1u) << bone;
            EXPECT_EQ(One(node, "Rigidbody").value("m_IsKinematic", false), true);
            EXPECT_EQ(One(node, "Rigidbody").value("m_Interpolation", std::string()), "Interpolate");
        }
        // The default is true, so the check passes only if the command wrote an explicit false.
        EXPECT_FALSE(At(scene, c.rig)->value("active", true));
        const Json& cloner = One(At(scene, c.character), "RagdollCloner");
        // Both lists hold one entry for each pair, 3 for the bandit and 2 for the hostage. A
        // source body without a bone leaves no empty slot in either.
        EXPECT_EQ(cloner["m_TargetRig"].size(), c.bones.size());
        EXPECT_EQ(cloner["_sourceRig"].size(), c.bones.size());
    }
    const Json scene = Scene();
    // A bone without a source body of its name keeps its tag and layer; of two bones named Head the first
    // in depth-first order is used.
    EXPECT_EQ(At(scene, "Bandit/Hips/Spine/LeftArm")->value("tag", std::string()), "Metal");
    EXPECT_EQ(At(scene, "Bandit/Hips/Spine/LeftArm")->value("layer", 0), 3);
    EXPECT_TRUE(Components(At(scene, "Bandit/Hips/Spine/LeftArm/Head"), "Rigidbody").empty());
}

// The rig has a Tail body for which the character has no bone. Pairing by position could shift the
// settings of the bodies after it, so this test checks the report and then the values on each
// bone.
TEST_F(RagdollCloneCommandTest, ABodyWithoutABoneIsReportedAndNoLaterBoneGetsItsSettings) {
    ASSERT_EQ(Run("bandit"), 0) << err.str();
    EXPECT_NE(out.str().find("\"Bandit/Ragdoll Rig/Hips/Tail\" has no bone named \"Tail\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("3 bone(s) paired, 1 source body(ies) without a bone"), std::string::npos) << out.str();
    const Json scene = Scene();
    // Shapes, masses and receivers follow the bone of the same name, whatever came between.
    const Json* hips = At(scene, "Bandit/Hips");
    const Json* spine = At(scene, "Bandit/Hips/Spine");
    const Json* head = At(scene, "Bandit/Hips/Spine/Head");
    // The bones differ in mass, collider type and damage multiplier, so settings that moved to a
    // neighbour would show up in several of these checks.
    EXPECT_EQ(One(hips, "Rigidbody")["m_Mass"], 10);
    EXPECT_EQ(One(hips, "BoxCollider")["m_Size"], Json::parse("[0.3, 0.2, 0.2]"));
    EXPECT_EQ(One(spine, "Rigidbody")["m_Mass"], 6);
    EXPECT_EQ(One(spine, "CapsuleCollider")["m_Height"], 0.5);
    EXPECT_EQ(One(spine, "DamageReceiver")["DamageMultiplier"], 1.2);
    EXPECT_EQ(One(spine, "DamageReceiver")["Direction"], Json::parse("[0, 0, 1]"));
    EXPECT_EQ(One(head, "SphereCollider")["m_Radius"], 0.12);
    EXPECT_EQ(One(head, "DamageReceiver")["DamageMultiplier"], 2.5);
    // The box belongs to the hips; one on the head would mean settings from another body had
    // landed there too.
    EXPECT_TRUE(Components(head, "BoxCollider").empty());
}

TEST_F(RagdollCloneCommandTest, JointsConnectInsideTheCharactersOwnRig) {
    ASSERT_EQ(Run("bandit"), 0) << err.str();
    const Json scene = Scene();
    const Json* hips = At(scene, "Bandit/Hips");
    const Json* spine = At(scene, "Bandit/Hips/Spine");
    const Json* head = At(scene, "Bandit/Hips/Spine/Head");
    // Ids are compared with each other and not with fixed text, so the test only asks that the
    // joint points at the character's own body for that bone and not at the one in the source rig.
    EXPECT_EQ(One(spine, "ConfigurableJoint")["m_ConnectedBody"], One(hips, "Rigidbody")["$id"]);
    EXPECT_EQ(One(head, "ConfigurableJoint")["m_ConnectedBody"], One(spine, "Rigidbody")["$id"]);
    EXPECT_EQ(One(hips, "ConfigurableJoint")["m_ConnectedBody"], "anchorBody") << "a body outside the source rig is not taken";
    // The joint's limits and motion settings are carried over along with its connection.
    EXPECT_EQ(One(spine, "ConfigurableJoint")["m_LowAngularXLimit"], -30);
    EXPECT_EQ(One(spine, "ConfigurableJoint")["m_AngularXMotion"], "Limited");
}

// Uses the bandit because its rig is turned and moved relative to the character: local poses
// copied as they are would put the bones in the wrong place.
TEST_F(RagdollCloneCommandTest, EveryBoneStandsWhereItsSourceBodyStoodInTheWorld) {
    ASSERT_EQ(Run("bandit"), 0) << err.str();
    Dorvane::Tools::RegisterAllTypes();
    engine::World world;
    engine::AssetSettings settings;
    settings.contentFolder = content;
    // The cache lies below the scratch folder, so loading leaves nothing in a shared one.
    settings.cacheFolder = content / "cache";
    auto& assets = world.AddSystem<engine::AssetSystem>(world, settings);
    engine::Scene& scene = assets.LoadScene("RagdollYard", engine::LoadSceneMode::Single);
    // Looks below the bandit only, which is enough for both sides because its rig is one of its
    // children. The rig has been switched off by now and must still be found.
    auto find = [&](const std::string& path) -> engine::SceneObject* {
        for (engine::SceneObject* root : scene.RootObjects())
            if (root->Name() == "Bandit") return root->FindChild(path);
        return nullptr;
    };
    for (const std::string bone : {"Hips", "Hips/Spine", "Hips/Spine/Head"}) {
        engine::SceneObject* target = find(bone);
        engine::SceneObject* source = find("Ragdoll Rig/" + bone);
        ASSERT_TRUE(target && source) << bone;
        const engine::Vec3 a = target->GetTransform().Position(), b = source->GetTransform().Position();
        EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-3f) << bone;
        const engine::Quat ra = target->GetTransform().Rotation(), rb = source->GetTransform().Rotation();
        // A quaternion and its negative describe the same rotation, so a dot product of -1 is as
        // good as 1; hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(ra, rb)), 1.0f, 1e-3f) << bone;
    }
}

TEST_F(RagdollCloneCommandTest, ASecondRunAddsNothingAndADryRunWritesNothing) {
    const Json before = Scene();
    ASSERT_EQ(Run("bandit", true), 0) << err.str();
    // Parsed scenes are compared, so differences in whitespace alone would not count.
    EXPECT_EQ(Scene(), before);
    ASSERT_EQ(Run("bandit"), 0) << err.str();
    const Json once = Scene();
    // This run starts with the source rig already inactive and the components already on the
    // bones, and it must end with the same scene.
    ASSERT_EQ(Run("bandit"), 0) << err.str();
    EXPECT_EQ(Scene(), once) << "the components are found, not added again, and the pairs are the same";

    // A name that leads to no cloner is an error with exit code 1, unlike a repeat that has
    // nothing to add.
    EXPECT_EQ(Run("Anchor"), 1);
    EXPECT_NE(err.str().find("no object with a RagdollCloner"), std::string::npos);
}

}  // namespace
