// The authoring commands' result in the game: in a copy of the shipped pack, a new body in mission 1's
// first room gets a finished bandit's components (copy-character) and a model whose ragdoll was built by
// clone-ragdoll from a source rig; the pack validates, and the stand-in player fights the mission through,
// killing the new bandit by shooting the cloned body parts.
#include "engine/app/CommandLine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/StaticReset.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "tools/ContentFiles.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Parsing throws on text that is not JSON, empty text included, which fails the test at once. The
// ordered type keeps the keys in file order when the document is written back.
Json Read(const fs::path& file) {
    std::string text;
    Dorvane::Tools::ReadTextFile(file, text);
    return Json::parse(text);
}
// The temporary stream closes at the end of the statement, so the file is complete before a tool
// opens it.
void Write(const fs::path& file, const Json& json) { std::ofstream(file) << json.dump(1) << "\n"; }

// The dividing line between the two halves of the fixture: StripRagdoll drops or empties these
// types on the model, and ToSourceRig keeps nothing else on the rig.
bool IsPhysics(const std::string& type) {
    return type == "Rigidbody" || type == "BoxCollider" || type == "CapsuleCollider" || type == "SphereCollider" ||
           type == "ConfigurableJoint" || type == "DamageReceiver";
}

// The model's bones keep their body and receiver ids (other components name them) but lose every setting,
// shape and joint: the clone has to bring them back.
void StripRagdoll(Json& node) {
    if (auto components = node.find("components"); components != node.end()) {
        Json kept = Json::array();
        for (const Json& component : *components) {
            const std::string type = component.value("$type", std::string());
            if (type == "Rigidbody" || type == "DamageReceiver") {
                // For example, a Rigidbody with an id and a mass comes out with its type and id
                // alone, while a collider or joint matches neither branch and disappears.
                Json bare{{"$type", type}};
                if (component.contains("$id")) bare["$id"] = component["$id"];
                kept.push_back(bare);
            } else if (!IsPhysics(type)) {
                kept.push_back(component);
            }
        }
        *components = kept;
    }
    node.erase("tag");
    node.erase("layer");
    if (auto children = node.find("children"); children != node.end())
        for (Json& child : *children) StripRagdoll(child);
}

// The source rig: the bones with their physics only, every id (and every reference to one) prefixed.
void CollectIds(const Json& node, std::set<std::string>& ids) {
    // The whole subtree is gathered before anything is renamed, because a component may refer to
    // an id in a branch not yet visited.
    for (const char* key : {"id", "$id"})
        if (node.contains(key)) ids.insert(node[key].get<std::string>());
    if (auto components = node.find("components"); components != node.end())
        for (const Json& component : *components)
            if (component.contains("$id")) ids.insert(component["$id"].get<std::string>());
    if (auto children = node.find("children"); children != node.end())
        for (const Json& child : *children) CollectIds(child, ids);
}
// Needs the complete set from CollectIds. A body id "a" becomes "src_a", and a joint field holding
// "a" follows it, so the rig's links stay inside the rig; a string that is not in the set is left
// alone.
void ToSourceRig(Json& node, const std::set<std::string>& ids) {
    for (const char* key : {"id", "$id"})
        if (node.contains(key)) node[key] = "src_" + node[key].get<std::string>();
    if (auto components = node.find("components"); components != node.end()) {
        Json kept = Json::array();
        for (Json component : *components) {
            if (!IsPhysics(component.value("$type", std::string()))) continue;
            // A component's own id is a string from the set too, so this loop renames it along
            // with the references.
            for (auto& [key, value] : component.items())
                if (value.is_string() && ids.count(value.get<std::string>())) value = "src_" + value.get<std::string>();
            kept.push_back(component);
        }
        *components = kept;
    }
    if (auto children = node.find("children"); children != node.end())
        for (Json& child : *children) ToSourceRig(child, ids);
}

// Runs one command inside the test process and returns its exit code, with both output streams
// joined for the failure messages. The argument pointers refer to strings in args, which lives
// until the return.
int Tool(std::vector<std::string> args, std::string& output) {
    std::vector<const char*> argv{"dorvane-tools"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int code = Dorvane::Tools::RunTool(static_cast<int>(argv.size()), argv.data(), out, err);
    // Statics outlive a command within one process; resetting them keeps one run's state from
    // reaching the next tool or the game.
    engine::ResetAllStatics();
    output = out.str() + err.str();
    return code;
}

TEST(AuthoredEnemyFights, ACopiedBanditWithAClonedRagdollLoadsValidatesAndFightsInAMission) {
    // The process id keeps test processes running at the same time in separate folders.
    const fs::path content = fs::temp_directory_path() / ("dorvane-authored-fight-" + std::to_string(getpid()));
    fs::remove_all(content);
    fs::copy(DORVANE_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string folder = content.string();
    std::string output;

    // The model: the red bandit's skeleton without its ragdoll, and the ragdoll rig it is cloned from.
    Json model = Read(content / "templates/characters/BanditModel_Red.json");
    model["name"] = "BanditModel_Cloned";
    Json* hips = nullptr;
    for (Json& child : model["children"])
        if (child.value("name", std::string()) == "mixamorig:Hips") hips = &child;
    ASSERT_NE(hips, nullptr);
    // The copy has to be taken while the hips still carry their physics, since StripRagdoll below
    // removes it from the model. Both sides therefore start from the same skeleton, which lets the
    // cloner pair them.
    Json rig = *hips;
    std::set<std::string> ids;
    CollectIds(rig, ids);
    ToSourceRig(rig, ids);
    StripRagdoll(*hips);
    // Adding a child may move the array's elements, so the hips pointer must not be used from here
    // on.
    model["children"].push_back(Json{{"id", "src_rig"}, {"name", "Source Rig"}, {"children", Json::array({rig})}});
    model["components"].push_back(Json{{"$type", "RagdollCloner"}, {"m_SourceRigRoot", "src_rig"}});
    Write(content / "templates/characters/BanditModel_Cloned.json", model);
    Json catalog = Read(content / "catalog.json");
    // The new files form a chain: the stats name the skin, the skin names the model template, and
    // this entry leads from the template's name to its file. The scene joins the chain further
    // down, through the bandit's EnemyConfig.
    catalog["entries"]["BanditModel_Cloned"] = Json{{"file", "templates/characters/BanditModel_Cloned.json"}, {"kind", "template"}};
    Write(content / "catalog.json", catalog);
    Write(content / "assets/enemies/Skin_BanditCloned.json", Json{{"$type", "EnemySkinData"}, {"m_EnemyModelPrefab", "BanditModel_Cloned"}});
    Json stats = Read(content / "assets/enemies/Stats_BanditPistol.json");
    stats["EnemySkinData"] = "Skin_BanditCloned";
    Write(content / "assets/enemies/Stats_BanditCloned.json", stats);

    ASSERT_EQ(Tool({"clone-ragdoll", "--content", folder, "--file", "templates/characters/BanditModel_Cloned.json", "--cloner", "model"},
                   output),
              0)
        << output;
    // Zero unmatched bodies shows that the rig was paired completely, which the exit code alone
    // would not tell.
    EXPECT_NE(output.find(" bone(s) paired, 0 source body(ies) without a bone"), std::string::npos) << output;

    // The new bandit: a bare body in room 1, listed by the room, given bandit A's components.
    const std::string mission = "scenes/missions/Mission_01.scene.json";
    Json scene = Read(content / mission);
    for (Json& object : scene["objects"])
        if (object.value("id", std::string()) == "room1") {
            // The room's list and the new child must carry the same id, as the list refers to the
            // bandit by it.
            object["components"][0]["m_NpcArray"].push_back("r1_b2");
            object["children"].push_back(
                Json{{"id", "r1_b2"}, {"name", "Bandit E"}, {"layer", 17}, {"position", {0, 0, 7}}, {"rotation", {0, 180, 0}}});
        }
    Write(content / mission, scene);
    ASSERT_EQ(Tool({"copy-character", "--content", folder, "--file", mission, "--source", "r1_b0", "--destination", "r1_b2"}, output), 0)
        << output;
    // The tool changed the file on disk, so the scene is read again; writing back the earlier copy
    // would undo the copied components.
    scene = Read(content / mission);
    bool restyled = false;
    for (Json& object : scene["objects"])
        if (object.value("id", std::string()) == "room1")
            for (Json& child : object["children"])
                if (child.value("id", std::string()) == "r1_b2")
                    for (Json& component : child["components"])
                        if (component.value("$type", std::string()) == "EnemyConfig") {
                            // The copied config still names the source bandit's stats; this switch
                            // is what brings the cloned model into the fight.
                            component["m_Stats"] = "Stats_BanditCloned";
                            restyled = true;
                        }
    // Without this check a missing EnemyConfig would go unnoticed, and the fight would not
    // exercise the cloned ragdoll.
    ASSERT_TRUE(restyled);
    Write(content / mission, scene);

    // Checked before the game starts, so a broken reference shows up as the validator's message
    // and not as a failed fight.
    ASSERT_EQ(Tool({"validate", "--content", folder}, output), 0) << output;

    auto game = Dorvane::MakeGameModule();
    game->RegisterTypes();
    engine::RunSummary summary;
    {
        // The harness lives only in this block: it is gone before the statics are reset, while the
        // game module and the summary outlast it.
        engine::testing::HarnessOptions harnessOptions;
        harnessOptions.contentDir = content;
        engine::testing::Harness harness(harnessOptions);
        engine::RunOptions options;
        options.playLevel = 2;  // mission 1
        options.script = "kill-all";
        options.frames = 60 * 120;
        game->Install(harness.GetEngine(), options);
        summary = engine::RunHeadless(harness.GetEngine(), *game, options);
    }
    engine::ResetAllStatics();
    const nlohmann::json& report = summary.report;
    // The exit code comes first because the checks below read fields of the report, and a const
    // lookup of an absent key is not allowed.
    ASSERT_EQ(summary.exitCode, 0) << report.dump(2);
    EXPECT_EQ(report["errors"], 0) << report.dump(2);
    ASSERT_EQ(report["mission"]["result"], "completed") << report["mission"].dump(2);
    // The expected count takes in the added r1_b2, so the room's total falls short if the new
    // bandit survives.
    EXPECT_EQ(report["mission"]["rooms"][0]["banditsKilled"], 3) << report["mission"].dump(2);
    EXPECT_GT(report["mission"]["rooms"][0]["hits"], 0);
    std::error_code ec;
    fs::remove_all(content, ec);
}

}  // namespace
