// copy-character on two small fixture characters (fixtures/CopyYard.scene.json): a finished bandit and a
// new body with its own skeleton, in one scene beside a cover place and a comrade that belong to neither.
#include "engine/base/StaticReset.h"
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

class CopyCharacterCommandTest : public ScratchPackTest {
protected:
    CopyCharacterCommandTest() : ScratchPackTest("dorvane-copy-") {
        fs::create_directories(content / "scenes");
        fs::copy_file(fs::path(DORVANE_TEST_FIXTURES) / "CopyYard.scene.json", content / "scenes/CopyYard.scene.json");
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "copy-character");
        return ScratchPackTest::Run(std::move(args));
    }
    // The object at "a/b" under `root`, or null.
    static const Json* At(const Json& root, const std::string& path) {
        const Json* node = &root;
        std::stringstream parts(path);
        for (std::string name; node && std::getline(parts, name, '/');) {
            const Json* next = nullptr;
            if (auto children = node->find("children"); children != node->end())
                for (const auto& child : *children)
                    if (!next && child.value("name", std::string()) == name) next = &child;
            node = next;
        }
        return node;
    }
    static const Json* Component(const Json* node, const std::string& type) {
        if (!node) return nullptr;
        if (auto components = node->find("components"); components != node->end())
            for (const auto& component : *components)
                if (component.value("$type", std::string()) == type) return &component;
        return nullptr;
    }

};

TEST_F(CopyCharacterCommandTest, TheNewBodyGetsWhatTheFinishedBanditHasByTheCopyRules) {
    const std::string before = Text("scenes/CopyYard.scene.json");
    ASSERT_EQ(Run({"--file", "scenes/CopyYard.scene.json", "--source", "finished", "--destination", "newbody", "--dry-run"}), 0)
        << err.str() << out.str();
    EXPECT_EQ(Text("scenes/CopyYard.scene.json"), before);
    ASSERT_EQ(Run({"--file", "scenes/CopyYard.scene.json", "--source", "finished", "--destination", "newbody"}), 0) << err.str() << out.str();
    EXPECT_NE(out.str().find("3 damage receiver(s) matched"), std::string::npos) << out.str();
    // The number position has no counterpart on the new body: skipped, and said so.
    EXPECT_NE(out.str().find("warning: scenes/CopyYard.scene.json: New Bandit/DamageNumberPosition.m_Position"), std::string::npos) << out.str();

    const Json scene = Json::parse(Text("scenes/CopyYard.scene.json"));
    const Json& source = scene["objects"][2];
    const Json& body = scene["objects"][3];
    EXPECT_EQ(source, Json::parse(before)["objects"][2]) << "the source is only read";

    const struct {
        const char* path;  // object under the new body
        const char* type;
        const char* field;
        Json expected;  // null: the field is absent
    } rules[] = {
        // plain values are carried
        {"", "Health", "MaxHealth", 80},
        {"", "AICharacter", "m_MovementSpeed", 2.5},
        {"mixamorig:Hips/mixamorig:Spine1", "DamageReceiver", "DamageMultiplier", 1.1},
        // an object reference into the source follows to the destination's object at the same path
        {"", "HitEffect", "m_CharacterRoot", "newbody"},
        // ... and one with no counterpart is left out rather than pointing into the source
        {"", "DamageNumberPosition", "m_Position", nullptr},
        // a component reference into the source's rig is refused: the destination keeps its own
        {"", "AICharacter", "m_Animator", "newbody_animator"},
        {"mixamorig:Hips/mixamorig:Spine1/Helmet", "Armor", "m_ParentDamageReceiver", "newbody_head"},
        {"", "Animator", "$id", "newbody_animator"},
        {"mixamorig:Hips", "DamageReceiver", "m_PropagateForce", nullptr},
        // a component reference outside the source goes into an empty member, lists too
        {"", "CoverBehaviour", "m_DefaultCoverPlace", "yard_cover_place"},
        {"", "CoverBehaviour", "m_AllowedCoverPlaces", Json::array({"yard_cover_place"})},
        {"AlertTriggers/Killed", "BanditKilledTrigger", "m_OtherBandits", Json::array({"comrade_bandit"})},
        // the enabled flag follows the source
        {"", "CoverBehaviour", "$enabled", false},
        {"AlertTriggers/Sight", "PlayerInSightTrigger", "$enabled", nullptr},
        // a trigger type the source lacks is switched off
        {"AlertTriggers/Shots", "GunShotListenTrigger", "$enabled", false},
        // the root's own collider is never copied over
        {"", "CapsuleCollider", "m_Radius", 0.3},
        // armour and sight by name, the sight cloned where the body had none
        {"mixamorig:Hips/mixamorig:Spine1/Helmet", "Armor", "m_PropagationMultiplier", 0.4},
        {"Eyes", "SpotPlayerBehaviour", "m_MaxDistance", 30.0},
    };
    for (const auto& rule : rules) {
        const Json* component = Component(At(body, rule.path), rule.type);
        ASSERT_NE(component, nullptr) << rule.path << "/" << rule.type;
        if (rule.expected.is_null())
            EXPECT_FALSE(component->contains(rule.field)) << rule.path << "/" << rule.type << "." << rule.field << " = " << component->dump();
        else
            EXPECT_EQ(component->value(rule.field, Json()), rule.expected) << rule.path << "/" << rule.type << "." << rule.field;
    }
    EXPECT_NE(Component(&body, "Bandit"), nullptr);
    EXPECT_NE(Component(At(body, "AlertTriggers/Hit"), "SelfHitTrigger"), nullptr);
    EXPECT_EQ(At(body, "AlertTriggers/Asleep"), nullptr) << "an inactive source trigger is not carried";
    EXPECT_FALSE(At(body, "AlertTriggers/Sight")->contains("active")) << "a matched trigger's object is switched on";
    EXPECT_FALSE(At(body, "mixamorig:Hips/mixamorig:Spine1/Helmet")->contains("active"));
    EXPECT_EQ(At(body, "mixamorig:Hips/mixamorig:Spine1/Vest"), nullptr) << "armour the body has no piece for is skipped";
    EXPECT_NE(Component(At(body, "Gun"), "GunWeapon"), nullptr);
}

TEST_F(CopyCharacterCommandTest, IntoAnotherFileTheSourcesNeighboursAreNotCarried) {
    // The new body as a template of its own: the cover place and the comrade beside the finished bandit
    // are not in that file, so references to them are left out with a warning, not written dangling.
    const Json scene = Json::parse(Text("scenes/CopyYard.scene.json"));
    fs::create_directories(content / "templates");
    std::ofstream(content / "templates/NewBandit.json") << scene["objects"][3].dump(1);

    ASSERT_EQ(Run({"--file", "templates/NewBandit.json", "--from", "scenes/CopyYard.scene.json", "--source", "finished", "--destination", "newbody"}),
              0)
        << err.str() << out.str();
    for (const char* skipped : {"New Bandit/CoverBehaviour.m_DefaultCoverPlace: \"yard_cover_place\" names an object of scenes/CopyYard.scene.json",
                                "New Bandit/AlertTriggers/Killed/BanditKilledTrigger.m_OtherBandits: \"comrade_bandit\""})
        EXPECT_NE(out.str().find(skipped), std::string::npos) << skipped << "\n" << out.str();
    const Json body = Json::parse(Text("templates/NewBandit.json"));
    EXPECT_FALSE(Component(&body, "CoverBehaviour")->contains("m_DefaultCoverPlace"));
    EXPECT_EQ(Component(&body, "HitEffect")->value("m_CharacterRoot", Json()), "newbody");
    EXPECT_EQ(Json::parse(Text("scenes/CopyYard.scene.json")), scene) << "only the destination's file is written";
}

TEST_F(CopyCharacterCommandTest, NestedOrUnknownCharactersChangeNothing) {
    const std::string before = Text("scenes/CopyYard.scene.json");
    EXPECT_EQ(Run({"--file", "scenes/CopyYard.scene.json", "--source", "finished", "--destination", "Finished Bandit/Gun"}), 1);
    EXPECT_NE(err.str().find("one character holds the other"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"--file", "scenes/CopyYard.scene.json", "--source", "ghost", "--destination", "newbody"}), 1);
    EXPECT_NE(err.str().find("ghost: no such object"), std::string::npos) << err.str();
    EXPECT_EQ(Text("scenes/CopyYard.scene.json"), before);
}

}  // namespace
