// `dorvane-tools validate` refuses every pack the game refuses or cannot finish: each case is the shipped
// pack with one small wrong edit, well typed enough to load.
#include "engine/base/StaticReset.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The stream owns the messages only for this call, so they are copied into errors before
// returning. Standard output is dropped, and the exit code tells refusal (1) from acceptance (0).
int RunValidate(const fs::path& content, std::string& errors) {
    std::ostringstream out, err;
    const std::string folder = content.string();
    const char* argv[] = {"dorvane-tools", "validate", "--content", folder.c_str()};
    const int code = Dorvane::Tools::RunTool(4, argv, out, err);
    errors = err.str();
    engine::ResetAllStatics();
    return code;
}

// Parsing throws on a missing or malformed file, so a mistyped path in the table ends its test
// instead of editing an empty document.
Json Read(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// The stream is a temporary that closes at the semicolon, so the edit is complete on disk before
// the pack is validated.
void Write(const fs::path& file, const Json& json) { std::ofstream(file) << json.dump(1); }

// The first component of this type anywhere in a scene tree.
Json* FindComponent(Json& node, const std::string& type) {
    // The node is tested before its children, so the result is the first match in document order.
    // The is_object guard is needed because value() throws on arrays and plain values.
    if (node.is_object() && node.value("$type", std::string()) == type) return &node;
    if (node.is_object() || node.is_array())
        for (auto& child : node)
            if (Json* found = FindComponent(child, type)) return found;
    // The cases dereference the result unchecked, so the file they edit must hold a component of
    // the type they ask for.
    return nullptr;
}

// Removes every component of this type from a scene tree.
void RemoveComponents(Json& node, const std::string& type) {
    // The kept components go into a new array, as erasing during the loop would disturb the
    // iteration. Replacing the list before descending also means that nothing inside a removed
    // component is visited.
    if (node.is_object() && node.contains("components")) {
        Json kept = Json::array();
        for (auto& component : node["components"])
            if (component.value("$type", std::string()) != type) kept.push_back(component);
        node["components"] = kept;
    }
    // Iterating an object yields its member values, so this reaches nested objects under whatever
    // key holds them.
    if (node.is_object() || node.is_array())
        for (auto& child : node) RemoveComponents(child, type);
}

// The edit changes the parsed document in place. The expected strings are fragments matched
// independently, so a case can pin both ends of a message and leave the middle open, as "one
// bandit twice" does around the bandit's path.
struct WrongPack {
    const char* name;
    const char* file;  // relative to the pack
    std::function<void(Json&)> edit;
    std::vector<std::string> expected;  // each must appear in validate's errors
};

// Each case validates a whole copy of the pack: they run as separate tests so ctest spreads them out.
const std::vector<WrongPack>& WrongPacks() {
    static const char* collection = "assets/levels/LevelCollection.json";
    static const char* mission = "scenes/missions/Mission_01.scene.json";
    // Static storage keeps the returned reference valid and gives each index the same case
    // throughout the process. The numeric cases sit just past a limit: 3e9 is above the largest
    // 32-bit integer, 2147483647, and 1e39 is above the largest float, about 3.4e38, though both
    // are ordinary doubles in JSON.
    static const std::vector<WrongPack> packs = {
        {"empty level collection", collection, [](Json& j) { j["Levels"] = Json::array(); },
         {"LevelCollection.json: Levels: the collection has no level"}},
        {"weapon without tiers", "assets/weapons/Pistol_Warden.json", [](Json& j) { j["Stats"] = Json::array(); },
         {"Pistol_Warden.json: Pistol_Warden.Stats: a weapon needs at least one upgrade tier"}},
        {"character without a name", "assets/characters/Officer_Okafor.json", [](Json& j) { j["UniqueName"] = ""; },
         {"Officer_Okafor.json: Officer_Okafor.UniqueName: empty"}},
        {"level manager without a collection", "assets/levels/LevelManager.json", [](Json& j) { j["LevelCollection"] = nullptr; },
         {"LevelManager.json: LevelManager.LevelCollection: not set"}},
        {"mission scene is the main menu", collection, [](Json& j) { j["Levels"][0]["PrimarySceneRef"] = "MainMenu"; },
         {"Levels[0].PrimarySceneRef: \"MainMenu\" is the main menu scene, not a mission"}},
        {"mission scene is a world", collection, [](Json& j) { j["Levels"][1]["PrimarySceneRef"] = "World_Harbor"; },
         {"Levels[1].PrimarySceneRef: \"World_Harbor\" is a world scene, not a mission"}},
        {"room without bandits", mission, [](Json& j) { (*FindComponent(j, "Room"))["m_NpcArray"] = Json::array(); },
         {"Mission_01.scene.json: Room 1.m_NpcArray: the room has no bandit"}},
        {"one bandit twice", mission, [](Json& j) { (*FindComponent(j, "Room"))["m_NpcArray"] = Json::array({"r1_b0", "r1_b0"}); },
         {"Room 1.m_NpcArray[1]: \"Room 1/", "is listed twice"}},
        {"no level controller", mission, [](Json& j) { RemoveComponents(j, "LevelController"); },
         {"Mission_01.scene.json: no LevelController"}},
        {"no rooms", mission, [](Json& j) { RemoveComponents(j, "Room"); }, {"Mission_01.scene.json: no Room"}},
        // Values that read as something else than written.
        {"health beyond an integer", mission, [](Json& j) { (*FindComponent(j, "Health"))["MaxHealth"] = 3e9; },
         {"Mission_01.scene.json: Room 1/", "MaxHealth: value 3e+09 is outside -2147483648..2147483647"}},
        {"collider beyond a float", mission, [](Json& j) { (*FindComponent(j, "BoxCollider"))["m_Size"] = Json::array({1e39, 1, 1}); },
         {"Room 1/Entry/BoxCollider.m_Size: array element 0 1e+39 is not a finite float"}},
        {"objective of no type", mission,
         [](Json& j) { (*FindComponent(j, "ObjectiveManager"))["_currentObjectiveList"]["m_Objectives"][0]["Type"] = 75; },
         {"m_Objectives[0].Type: unknown enum value 75"}},
    };
    return packs;
}

// The parameter is an index into WrongPacks(); the test body, its folder and its printed name all
// derive from it.
class ValidateWrongPacks : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ValidateWrongPacks, EveryPackTheGameCannotRunOrFinishIsRefused) {
    const WrongPack& pack = WrongPacks()[GetParam()];
    // The index is part of the folder name because one process may run several cases, which the
    // process id alone would not separate.
    const fs::path base =
        fs::temp_directory_path() / ("dorvane-wrong-packs-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(base);
    fs::copy(DORVANE_CONTENT_DIR, base, fs::copy_options::recursive);
    Json json = Read(base / pack.file);
    pack.edit(json);
    Write(base / pack.file, json);
    std::string errors;
    // Both the exit code and the fragments are checked, so a pack refused for some other reason
    // does not pass.
    EXPECT_EQ(RunValidate(base, errors), 1) << pack.name;
    for (const std::string& expected : pack.expected)
        EXPECT_NE(errors.find(expected), std::string::npos) << pack.name << ": expected \"" << expected << "\" in:\n" << errors;
    fs::remove_all(base);
}

// The range excludes its end, so the indices run from 0 to size - 1 and a row added to the table
// becomes a test by itself.
INSTANTIATE_TEST_SUITE_P(Cases, ValidateWrongPacks, ::testing::Range<std::size_t>(0, WrongPacks().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so "no rooms" becomes "no_rooms". Two case names that
                             // differ only in punctuation would collide. The cast keeps isalnum
                             // defined for negative char values.
                             std::string name = WrongPacks()[param.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
