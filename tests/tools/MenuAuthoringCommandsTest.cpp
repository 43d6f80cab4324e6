// weapon-buttons and gather-mission-holders over a small pack of their own: the cells and lists land as
// the menu needs them, the edited scene loads, a dry run or a bad input writes nothing.
#include "engine/base/StaticReset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/progression/WeaponData.h"
#include "game/ui/armory/SelectionItem.h"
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

// Sets up a small armory pack and runs the weapon button and mission holder commands on scenes in
// it. The constructor writes the weapons, the inventory and the templates that the button tests
// share; each test then writes its own scene, runs a command and reads the file back. The results
// are checked as JSON, and the created cells also as live objects after a load. Refused and dry
// runs are checked by comparing the scene text with a copy taken just before.
class MenuAuthoringCommandsTest : public ScratchPackTest {
protected:
    MenuAuthoringCommandsTest() : ScratchPackTest("dorvane-menu-authoring-") {
        for (const char* folder : {"scenes", "templates", "assets/managers", "assets/weapons"}) fs::create_directories(content / folder);
        // Inventory order Alpha, Bravo, Charlie, Delta; by price Bravo and Delta (100) before Alpha and Charlie (300).
        const struct {
            const char* id;
            const char* name;
            int price;
            const char* icon;
        } pistols[] = {{"P_Alpha", "Alpha", 300, "Icon_Alpha"}, {"P_Bravo", "Bravo", 100, ""}, {"P_Charlie", "Charlie", 300, ""}, {"P_Delta", "Delta", 100, ""}};
        Json set = Json::array();
        for (const auto& pistol : pistols) {
            // Only the outer Price differs between the pistols. The one in Stats is 0 for all
            // four, so sorting by that would leave them tied in inventory order and the price
            // checks would fail.
            Json weapon{{"$type", "WeaponData"}, {"Class", "Pistol"}, {"DisplayName", pistol.name}, {"UniqueName", pistol.id}, {"Price", pistol.price},
                        {"Stats", Json::array({Json{{"Price", 0}}})}};
            // An empty icon string means the field is left out altogether, which gives the tests
            // weapons with and without an icon.
            if (*pistol.icon) weapon["m_IconTemplate"] = pistol.icon;
            Write(std::string("assets/weapons/") + pistol.id + ".json", weapon);
            // The same id serves as file name, UniqueName and inventory entry, and the table order
            // becomes the inventory order.
            set.push_back(pistol.id);
        }
        // A weapon of another class, there to show that a creator set to Pistol makes no cell for
        // it.
        Write("assets/weapons/R_Echo.json", Json{{"$type", "WeaponData"}, {"Class", "Rifle"}, {"DisplayName", "Echo"}, {"UniqueName", "R_Echo"},
                                                     {"Stats", Json::array({Json{{"Price", 0}}})}});
        Write("assets/managers/WeaponInventory.json",
              Json{{"$type", "WeaponInventory"},
                   {"Set", Json::array({Json{{"Class", "Pistol"}, {"Weapons", set}}, Json{{"Class", "Rifle"}, {"Weapons", Json::array({"R_Echo"})}}})}});
        // The template's object name differs from its file name: references use Icon_Alpha, while
        // a loaded scene shows "Alpha Icon".
        Write("templates/Icon_Alpha.json", Json{{"name", "Alpha Icon"}});
        // The holder field refers to an id inside the template itself, so every copy needs ids of
        // its own and a reference changed to match. RectTransform comes first, which is why the
        // tests find the selection item at component index 1.
        Write("templates/WeaponCell.json", Json::parse(R"({"id": "cell", "name": "Cell",
            "components": [{"$type": "RectTransform"}, {"$type": "WeaponSelectionItem", "m_GunIconHolder": "icon"}],
            "children": [{"id": "icon", "name": "Icon", "components": [{"$type": "RectTransform"}]}]})"));
        // A template that exists but has no components, for the case where the prefab is found yet
        // cannot serve as a cell.
        Write("templates/PlainCell.json", Json{{"name", "Plain"}});
    }
    // Reads the file again on every call, so it shows what the last command wrote. The result is a
    // temporary; keep a copy before taking references into it.
    Json Scene() { return Json::parse(Text("scenes/Armory.scene.json")); }
    // Returns the exit code of the command. The action goes last, as a bare argument after the
    // options.
    int Buttons(const std::string& action, const std::string& creator = "pistols") {
        return Run({"weapon-buttons", "--file", "scenes/Armory.scene.json", "--creator", creator, action});
    }

    // A list parent with a header of its own, and a second list holding a cell the first may not clear.
    void WriteArmory(const std::string& prefab = "WeaponCell", bool sortByPrice = false, const std::string& cells = "[]") {
        // The prefab name is placed between quotes, but cells is raw JSON and must be a full
        // array. The second creator starts without a list of its own, so its child "foreign" is
        // unreferenced unless a test lists it.
        Write("scenes/Armory.scene.json", Json::parse(R"({"objects": [
            {"id": "pistols", "name": "Pistol List",
             "components": [{"$type": "WeaponButtonCreator", "m_ButtonPrefab": ")" + prefab + R"(", "m_WeaponClass": "Pistol",
                             "m_SortByPrice": )" + (sortByPrice ? "true" : "false") + R"(, "m_WeaponSelectionItems": )" + cells + R"(}],
             "children": [{"name": "Header"}]},
            {"id": "other", "name": "Other", "components": [{"$type": "WeaponButtonCreator", "m_ButtonPrefab": "WeaponCell"}],
             "children": [{"id": "foreign", "name": "Foreign", "components": [{"$type": "WeaponSelectionItem"}]}]}
        ]})"));
    }
    std::vector<std::string> ChildNames() {
        std::vector<std::string> names;
        // The local copy keeps the parsed scene alive while the loop walks the children array
        // inside it.
        const Json scene = Scene();
        for (const auto& child : scene["objects"][0]["children"]) names.push_back(child.value("name", "Object"));
        return names;
    }

};

TEST_F(MenuAuthoringCommandsTest, CreateRearrangeAndClearCycle) {
    WriteArmory();
    const std::vector<std::string> inventory{"Weapon Button - Alpha", "Weapon Button - Bravo", "Weapon Button - Charlie", "Weapon Button - Delta"};
    const std::vector<std::string> byPrice{"Weapon Button - Bravo", "Weapon Button - Delta", "Weapon Button - Alpha", "Weapon Button - Charlie"};
    // Takes the cells by value, so the two name lists stay unchanged for the later steps. The flag
    // tells whether Header stands before the cells or after them.
    auto with = [](std::vector<std::string> cells, bool headerFirst) {
        if (headerFirst) cells.insert(cells.begin(), "Header");
        else cells.push_back("Header");
        return cells;
    };
    // Each id joins the creator's id and the weapon's id with an underscore. The list is expected
    // in inventory order even after a sort by price, because rearranging moves the children and
    // leaves the list alone.
    const Json created = Json::array({"pistols_P_Alpha", "pistols_P_Bravo", "pistols_P_Charlie", "pistols_P_Delta"});
    const struct {
        std::string action;
        std::vector<std::string> children;
        Json list;
    } steps[] = {
        {"create", with(inventory, true), created},
        {"rearrange-by-price", with(byPrice, false), created},  // ties keep inventory order
        {"rearrange", with(inventory, false), created},
        {"rearrange-by-price", with(byPrice, false), created},
        {"create", with(inventory, true), created},  // the old cells are replaced, not kept beside the new ones
        {"clear", {"Header"}, Json::array()},
        {"clear", {"Header"}, Json::array()},
    };
    // The steps share one scene file and depend on their order, so a failed command ends the test.
    // Create appends the cells after Header, while a rearrange puts them in front of it. Clear
    // removes only listed cells, so Header survives, and a second clear with nothing listed still
    // ends with 0.
    for (const auto& step : steps) {
        ASSERT_EQ(Buttons(step.action), 0) << step.action << ": " << err.str();
        EXPECT_EQ(ChildNames(), step.children) << step.action;
        EXPECT_EQ(Scene()["objects"][0]["components"][0]["m_WeaponSelectionItems"], step.list) << step.action;
    }

    // A creator that sorts by price orders the cells as it makes them; each cell is the template's own,
    // its references kept inside it, its weapon given and the weapon's icon under its icon holder.
    WriteArmory("WeaponCell", true);
    ASSERT_EQ(Buttons("create"), 0) << err.str();
    // Sorting during creation leaves Header last, as a rearrange does, unlike the plain create
    // above.
    EXPECT_EQ(ChildNames(), with(byPrice, false));
    // Index 2 is Alpha: Bravo and Delta at 100 come first, then Alpha and Charlie at 300. The
    // value is copied because it lies inside a temporary.
    const Json alpha = Scene()["objects"][0]["children"][2];
    EXPECT_EQ(alpha["id"], "pistols_P_Alpha");
    EXPECT_EQ(alpha["components"][1]["WeaponData"], "P_Alpha");
    // The template's "icon" has become the cell's id plus "_icon", and the field must follow it;
    // the old value would point at nothing in the scene.
    EXPECT_EQ(alpha["components"][1]["m_GunIconHolder"], "pistols_P_Alpha_icon");
    EXPECT_EQ(alpha["children"][0]["id"], "pistols_P_Alpha_icon");
    // The icon is stored as a reference to its template, not as a copy of the template's contents.
    EXPECT_EQ(alpha["children"][0]["children"], Json::array({Json{{"template", "Icon_Alpha"}}}));
    EXPECT_FALSE(Scene()["objects"][0]["children"][0]["children"][0].contains("children"));  // Bravo has no icon

    engine::testing::Harness harness({.contentDir = content});
    engine::Scene& scene = harness.LoadScene("Armory");
    engine::SceneObject* list = scene.RootObjects()[0];
    // Four cells and Header.
    ASSERT_EQ(list->ChildCount(), 5u);
    const auto* item = list->Child(2)->GetComponent<Dorvane::WeaponSelectionItem>();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->WeaponData);
    EXPECT_EQ(item->WeaponData->DisplayName, "Alpha");
    ASSERT_TRUE(item->m_GunIconHolder);
    // Compares object identity, so a holder that resolved to the icon of another cell would fail
    // here.
    EXPECT_EQ(&item->m_GunIconHolder->GetObject(), list->Child(2)->Child(0));
    EXPECT_NE(list->Child(2)->FindChild("Icon/Alpha Icon"), nullptr);
}

TEST_F(MenuAuthoringCommandsTest, DryRunPrintsAndWritesNothing) {
    WriteArmory();
    const std::string before = Text("scenes/Armory.scene.json");
    // Spelled out in full because Buttons has no way to pass the dry run switch.
    ASSERT_EQ(Run({"weapon-buttons", "--file", "scenes/Armory.scene.json", "--dry-run", "--creator", "pistols", "create"}), 0) << err.str();
    EXPECT_NE(out.str().find("create Pistol List/Weapon Button - Delta (P_Delta)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("dry run"), std::string::npos) << out.str();
    EXPECT_EQ(Text("scenes/Armory.scene.json"), before);
}

// The cases cover the creator, given as an unknown id and as a path to an object without the
// component, then the prefab and then the existing cell list. Each message is matched as a part of
// the error text.
TEST_F(MenuAuthoringCommandsTest, BadInputNamesFileAndFieldAndWritesNothing) {
    const struct {
        std::string prefab, cells, creator, message;
    } cases[] = {
        {"WeaponCell", "[]", "ghost", "scenes/Armory.scene.json: ghost: no object with a WeaponButtonCreator"},
        {"WeaponCell", "[]", "Pistol List/Header", "no object with a WeaponButtonCreator"},
        {"NoSuchCell", "[]", "pistols", "Pistol List/WeaponButtonCreator.m_ButtonPrefab: \"NoSuchCell\" names no template"},
        {"PlainCell", "[]", "pistols", "m_ButtonPrefab: the template \"PlainCell\" has no WeaponSelectionItem on its root"},
        {"WeaponCell", R"(["ghost"])", "pistols", "m_WeaponSelectionItems: \"ghost\" names no object of the file"},
        {"WeaponCell", R"(["pistols"])", "pistols", "m_WeaponSelectionItems: \"pistols\" holds the creator itself"},
    };
    for (const auto& c : cases) {
        WriteArmory(c.prefab, false, c.cells);
        // Taken after the scene is written, since each case has its own starting text.
        const std::string before = Text("scenes/Armory.scene.json");
        EXPECT_EQ(Buttons("create", c.creator), 1) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(Text("scenes/Armory.scene.json"), before);
    }
    // A cell elsewhere in the scene is not the creator's to order; one still referenced elsewhere cannot
    // be cleared without leaving the reference dangling, so the load check refuses the edit.
    WriteArmory("WeaponCell", false, R"(["foreign"])");
    const std::string before = Text("scenes/Armory.scene.json");
    EXPECT_EQ(Buttons("rearrange"), 1);
    EXPECT_NE(err.str().find("every cell must be a child of the creator"), std::string::npos) << err.str();
    EXPECT_EQ(Text("scenes/Armory.scene.json"), before);
    // Now both creators list the foreign cell. Clearing the first would delete the object while
    // the second still names it.
    Json scene = Scene();
    scene["objects"][1]["components"][0]["m_WeaponSelectionItems"] = Json::array({"foreign"});
    Write("scenes/Armory.scene.json", scene);
    EXPECT_EQ(Buttons("clear"), 1);
    EXPECT_NE(err.str().find("nothing written"), std::string::npos) << err.str();
    // An unknown action ends with 2, apart from the 1 used for an edit that was refused.
    EXPECT_EQ(Buttons("shuffle"), 2);
}

TEST_F(MenuAuthoringCommandsTest, GatherFillsTheMapInHierarchyOrderWithInactiveHolders) {
    // World 2 and Spare Card have no id, so they cannot be listed until they are given one. World
    // 2 also starts with a wrong entry, c1, and the stray card lies outside the map, where no
    // chunk may pick it up.
    Write("scenes/Map.scene.json", Json::parse(R"({"objects": [
        {"id": "map", "name": "Map", "components": [{"$type": "RectTransform"}, {"$type": "MapUI"}], "children": [
            {"id": "w1", "name": "World 1", "components": [{"$type": "MissionHoldersChunk"}], "children": [
                {"id": "c1", "name": "Card", "components": [{"$type": "MissionHolder"}]},
                {"name": "Hidden Group", "active": false, "children": [
                    {"name": "Spare Card", "components": [{"$type": "MissionHolder"}]}]},
                {"id": "c3", "name": "Card", "active": false, "components": [{"$type": "MissionHolder"}]}]},
            {"name": "World 2", "active": false, "components": [{"$type": "MissionHoldersChunk", "MissionHolders": ["c1"]}], "children": [
                {"id": "c4", "name": "Card", "components": [{"$type": "MissionHolder"}]}]}]},
        {"id": "stray", "name": "Stray Card", "components": [{"$type": "MissionHolder"}]}
    ]})"));
    const std::string before = Text("scenes/Map.scene.json");
    ASSERT_EQ(Run({"gather-mission-holders", "--file", "scenes/Map.scene.json", "--dry-run"}), 0) << err.str();
    // The dry run shows the new list beside the old one.
    EXPECT_NE(out.str().find("World 2/MissionHoldersChunk.MissionHolders: [c4] (was [c1])"), std::string::npos) << out.str();
    EXPECT_EQ(Text("scenes/Map.scene.json"), before);

    ASSERT_EQ(Run({"gather-mission-holders", "--file", "scenes/Map.scene.json"}), 0) << err.str();
    const Json scene = Json::parse(Text("scenes/Map.scene.json"));
    const Json& map = scene["objects"][0];
    // The missing id is made from the name: "World 2" becomes world2. The chunk is listed although
    // it is inactive.
    EXPECT_EQ(map["components"][1]["m_MissionHoldersChunks"], Json::array({"w1", "world2"}));
    // Depth-first order: c1, then the card inside the inactive group, then c3. Collecting direct
    // children before nested ones would give c1, c3, spareCard.
    EXPECT_EQ(map["children"][0]["components"][0]["MissionHolders"], Json::array({"c1", "spareCard", "c3"}));
    // The old entry c1 is replaced, not kept beside c4.
    EXPECT_EQ(map["children"][1]["components"][0]["MissionHolders"], Json::array({"c4"}));
    // The id used in the list must also be written on the object, or the reference would have no
    // target.
    EXPECT_EQ(map["children"][0]["children"][1]["children"][0]["id"], "spareCard");

    // The repeat finds the ids made by the first run and uses them again, so there is nothing to
    // change.
    ASSERT_EQ(Run({"gather-mission-holders", "--file", "scenes/Map.scene.json"}), 0) << err.str();
    EXPECT_NE(out.str().find("up to date"), std::string::npos) << out.str();

    // A scene with neither component is an error, not an empty success, and so is a file that does
    // not exist. Both messages name the file.
    Write("scenes/Empty.scene.json", Json::parse(R"({"objects": [{"name": "Nothing"}]})"));
    EXPECT_EQ(Run({"gather-mission-holders", "--file", "scenes/Empty.scene.json"}), 1);
    EXPECT_NE(err.str().find("scenes/Empty.scene.json: no MapUI or MissionHoldersChunk"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"gather-mission-holders", "--file", "scenes/Missing.scene.json"}), 1);
    EXPECT_NE(err.str().find("scenes/Missing.scene.json"), std::string::npos) << err.str();
}

}  // namespace
