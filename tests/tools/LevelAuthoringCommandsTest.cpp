// replace-objects and rename-enemies over a small pack of their own: the edit lands where the designer
// meant it, loads, and a bad edit writes nothing.
#include "engine/base/StaticReset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/characters/LevelAuthoringComponents.h"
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

// Builds a scratch pack with one Crate template, then drives two designer commands against scenes
// that each test writes for itself. A test runs a command through the inherited Run, reads its
// exit code and the out and err streams, and compares the scene file before and after. Refusals
// and dry runs must leave the text unchanged; accepted edits are parsed again, and the replacement
// result is also loaded into an engine scene to measure world poses. The name-cutting rule is
// tested by itself, without a pack.
class LevelAuthoringCommandsTest : public ScratchPackTest {
protected:
    LevelAuthoringCommandsTest() : ScratchPackTest("dorvane-authoring-") {
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "templates");
        Write("templates/Crate.json", Json::parse(R"({"name": "Crate", "scale": [2, 2, 2]})"));
    }

    // A replacement root moved and turned away from the origin, and two placeholders elsewhere in the scene.
    void WritePlaceholderScene(const std::string& list) {
        // The list is spliced in as raw JSON, so it must be a complete array with its own quotes.
        // Watcher names box2 whatever list is passed, which blocks removing box2 until a test
        // clears that second list. Room is lifted by 1 and not turned, while Props is both moved
        // and turned, so local and world poses differ on each side.
        Write("scenes/Yard.scene.json", Json::parse(R"({"objects": [
            {"id": "props", "name": "Props", "position": [10, 0, 5], "rotation": [0, 90, 0],
             "components": [{"$type": "SceneObjectReplacement", "m_Object": "Crate", "m_ReplaceObjectList": )" + list + R"(}]},
            {"name": "Room", "position": [0, 1, 0], "children": [
                {"id": "box1", "name": "Placeholder", "position": [2, 0, 3], "rotation": [0, 45, 0]},
                {"id": "box2", "name": "Placeholder", "position": [-4, 0.5, 1]}]},
            {"name": "Watcher", "components": [{"$type": "SceneObjectReplacement", "m_Object": "Crate", "m_ReplaceObjectList": ["box2"]}]}
        ]})"));
    }

};

// The phases build on each other: a refusal, a dry run that succeeds, the real edit, a load of the
// result and a repeat on the edited file.
TEST_F(LevelAuthoringCommandsTest, ReplacedObjectsKeepTheirWorldPoseAndLeaveTheList) {
    WritePlaceholderScene(R"(["box1", "box2"])");
    const std::string before = Text("scenes/Yard.scene.json");
    // A dry run goes through the same reference check as a real one, so it ends with 1 here
    // instead of printing a plan and reporting success.
    ASSERT_EQ(Run({"replace-objects", "--file", "scenes/Yard.scene.json", "--replacer", "props", "--dry-run"}), 1) << out.str();
    // box2 is still listed by the watcher: the edit would leave a dangling reference, so nothing is written.
    EXPECT_NE(err.str().find("box2"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("nothing written"), std::string::npos) << err.str();
    EXPECT_EQ(Text("scenes/Yard.scene.json"), before);

    // The null stands for an emptied slot between two valid ids. It must be passed over without
    // stopping the edit or producing a third crate.
    WritePlaceholderScene(R"(["box1", null, "box2"])");
    Json scene = Json::parse(Text("scenes/Yard.scene.json"));
    // Index 2 is Watcher; with its list empty, nothing else refers to box2 and the same command
    // can go through.
    scene["objects"][2]["components"][0]["m_ReplaceObjectList"] = Json::array();
    Write("scenes/Yard.scene.json", scene);
    const std::string ready = Text("scenes/Yard.scene.json");

    ASSERT_EQ(Run({"replace-objects", "--file", "scenes/Yard.scene.json", "--replacer", "props", "--dry-run"}), 0) << err.str();
    EXPECT_NE(out.str().find("replace Room/Placeholder by Crate"), std::string::npos) << out.str();
    EXPECT_EQ(Text("scenes/Yard.scene.json"), ready);

    ASSERT_EQ(Run({"replace-objects", "--file", "scenes/Yard.scene.json", "--replacer", "props"}), 0) << err.str();
    const Json written = Json::parse(Text("scenes/Yard.scene.json"));
    // The whole list is emptied, the null entry included.
    EXPECT_EQ(written["objects"][0]["components"][0]["m_ReplaceObjectList"], Json::array());
    // Both placeholders were the only children of Room, so either a missing key or an empty array
    // is accepted as proof that they are gone.
    EXPECT_FALSE(written["objects"][1].contains("children") && !written["objects"][1]["children"].empty());
    ASSERT_EQ(written["objects"][0]["children"].size(), 2u);

    {
        // Loading the written file checks the stored local poses through their new parent. A
        // placeholder's pose copied over unchanged would be turned by the 90 degrees of Props and
        // shifted by its (10, 0, 5).
        engine::testing::Harness harness({.contentDir = content});
        engine::Scene& yard = harness.LoadScene("Yard");
        engine::SceneObject* props = nullptr;
        for (engine::SceneObject* root : yard.RootObjects())
            if (root->Name() == "Props") props = root;
        ASSERT_NE(props, nullptr);
        ASSERT_EQ(props->ChildCount(), 2u);
        const engine::SceneObject* crates[] = {props->Child(0), props->Child(1)};
        // Worked from the scene: Room adds (0, 1, 0), so box1 at (2, 0, 3) stands at (2, 1, 3) and
        // box2 at (-4, 0.5, 1) stands at (-4, 1.5, 1). Room has no rotation, so the yaws stay 45
        // and 0. The crates follow the order of the list.
        const engine::Vec3 expected[] = {{2, 1, 3}, {-4, 1.5f, 1}};
        const float expectedYaw[] = {45, 0};
        for (std::size_t k = 0; k < 2; ++k) {
            const auto& transform = crates[k]->GetTransform();
            EXPECT_NEAR(engine::math::Distance(transform.Position(), expected[k]), 0.0f, 1e-3f) << k;
            EXPECT_NEAR(engine::math::DeltaAngle(transform.EulerAngles().y, expectedYaw[k]), 0.0f, 1e-2f) << k;
            // The name comes from the template; "Placeholder" is not carried over.
            EXPECT_EQ(crates[k]->Name(), "Crate");
        }
    }

    // The list was emptied: a second run has nothing left to touch.
    ASSERT_EQ(Run({"replace-objects", "--file", "scenes/Yard.scene.json", "--replacer", "props"}), 0) << err.str();
    // An empty list is not an error: the command ends with 0 and says so.
    EXPECT_NE(out.str().find("nothing listed"), std::string::npos);
}

// Covers an id that does not exist, a replacer listed in its own list, and an object that exists
// but lacks the component. Each message is matched as a part of the error text.
TEST_F(LevelAuthoringCommandsTest, ABadReplacementListChangesNothing) {
    const struct {
        std::string list, replacer, message;
    } cases[] = {
        {R"(["ghost"])", "props", "\"ghost\" names no object of the file"},
        {R"(["props"])", "props", "holds the replacement itself"},
        {R"(["box1"])", "Room", "no object with a SceneObjectReplacement"},
    };
    for (const auto& c : cases) {
        // The scene is written anew for each case, so one case cannot influence the next.
        WritePlaceholderScene(c.list);
        const std::string before = Text("scenes/Yard.scene.json");
        EXPECT_EQ(Run({"replace-objects", "--file", "scenes/Yard.scene.json", "--replacer", c.replacer}), 1) << c.list;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(Text("scenes/Yard.scene.json"), before);
    }
    // The path climbs out of the content folder with "..", and it is refused for that reason,
    // before any question of what the scene holds.
    EXPECT_EQ(Run({"replace-objects", "--file", "../outside.scene.json", "--replacer", "props"}), 1);
    EXPECT_NE(err.str().find("not a path inside the content folder"), std::string::npos) << err.str();
}

TEST(EnemyMarkerNames, OnlyTheLastMarkerAfterTheFirstCharacterIsCut) {
    using Dorvane::Utilities::EnemyAlertByKillCount;
    // The cut takes the space before the marker with it and needs no digits after it, so "x K_"
    // gives "x". A marker at the very start stays, since cutting " K_1" would leave an empty name;
    // "K_1" has no space in front and is kept too.
    const std::pair<std::string, std::string> cases[] = {
        {"Bandit K_3", "Bandit"}, {"A K_1 K_2", "A K_1"}, {"K_1", "K_1"}, {" K_1", " K_1"}, {"Bandit", "Bandit"}, {"x K_", "x"},
    };
    for (const auto& [name, cleaned] : cases) EXPECT_EQ(EnemyAlertByKillCount::CleanedName(name), cleaned) << name;
}

TEST_F(LevelAuthoringCommandsTest, RenameTouchesOnlyTheBanditsOfTheMarkedRoom) {
    // Waves carries the marker component for Room 1 as a whole, though it is only a sibling of the
    // enemies. Room 2 has a bandit with a suffix but no such component, and Crate K_1 has the
    // suffix but no Bandit component.
    Write("scenes/Rooms.scene.json", Json::parse(R"({"objects": [
        {"name": "Room 1", "components": [{"$type": "Room"}], "children": [
            {"name": "Waves", "components": [{"$type": "EnemyAlertByKillCount"}]},
            {"name": "Bandit K_1", "components": [{"$type": "Bandit"}]},
            {"name": "Group", "children": [{"name": "A K_1 K_2", "components": [{"$type": "Bandit"}]}]},
            {"name": "Crate K_1"}]},
        {"name": "Room 2", "components": [{"$type": "Room"}], "children": [
            {"name": "Bandit K_2", "components": [{"$type": "Bandit"}]}]}
    ]})"));
    const std::string before = Text("scenes/Rooms.scene.json");
    ASSERT_EQ(Run({"rename-enemies", "--file", "scenes/Rooms.scene.json", "--dry-run"}), 0) << err.str();
    // The plan gives the full path with the old name, then the new name alone.
    EXPECT_NE(out.str().find("rename Room 1/Group/A K_1 K_2 to \"A K_1\""), std::string::npos) << out.str();
    EXPECT_EQ(Text("scenes/Rooms.scene.json"), before);

    ASSERT_EQ(Run({"rename-enemies", "--file", "scenes/Rooms.scene.json"}), 0) << err.str();
    const Json written = Json::parse(Text("scenes/Rooms.scene.json"));
    const Json& room1 = written["objects"][0]["children"];
    EXPECT_EQ(room1[1]["name"], "Bandit");
    // This bandit sits one level deeper, under Group, so the search must go below the direct
    // children of the room. One marker is cut and the earlier one stays.
    EXPECT_EQ(room1[2]["children"][0]["name"], "A K_1");
    EXPECT_EQ(room1[3]["name"], "Crate K_1");  // no bandit
    EXPECT_EQ(written["objects"][1]["children"][0]["name"], "Bandit K_2");  // no marker component in its room
}

}  // namespace
