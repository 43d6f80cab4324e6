// The balancing commands over a copy of the game's content: an import is all or nothing.
#include "engine/base/StaticReset.h"
#include "tools/ContentFiles.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Dorvane::Tools::ReadTextFile;

// Gives each test its own copy of the content, because the commands rewrite tables and assets in
// place. Run, Text and Replace all work on that copy.
class BalancingCommandsTest : public ::testing::Test {
protected:
    BalancingCommandsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests apart, whether they run in one process or
        // in several.
        content = fs::temp_directory_path() / ("dorvane-tools-test-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(content);
        fs::copy(DORVANE_CONTENT_DIR, content, fs::copy_options::recursive);
    }
    ~BalancingCommandsTest() override {
        engine::ResetAllStatics();
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(content, ec);
    }

    int Run(std::vector<std::string> args) {
        std::vector<const char*> argv{"dorvane-tools"};
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        argv.push_back("--content");
        const std::string folder = content.string();
        argv.push_back(folder.c_str());
        // Emptied before each run, so a check on the messages sees the latest command only.
        out.str("");
        err.str("");
        return Dorvane::Tools::RunTool(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    std::string Text(const std::string& relative) {
        std::string text;
        ReadTextFile(content / relative, text);
        return text;
    }
    // Changes the first match only and fails when there is none, so a table that no longer holds
    // the expected text cannot turn an edit into a silent no-op. The assertions return from this
    // helper, not from the calling test.
    void Replace(const std::string& relative, const std::string& from, const std::string& to) {
        std::string text = Text(relative);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::string error;
        ASSERT_TRUE(Dorvane::Tools::WriteFilesTogether({{content / relative, text}}, error)) << error;
    }

    fs::path content;
    std::ostringstream out, err;
};

TEST_F(BalancingCommandsTest, OneBadRowKeepsEveryAssetAsItWas) {
    const std::string warden = Text("assets/weapons/Pistol_Warden.json");
    const std::string halberd = Text("assets/weapons/Rifle_Halberd.json");
    Replace("tables/weapons/Rifle_Halberd.tsv", "Name\tHalberd AR", "Name\tHalberd AR-2");  // a sound change
    // The broken value is the row's fourth cell, after ShotCount, 1 and 160, which is why the
    // error below ends its position in column 4.
    Replace("tables/weapons/Pistol_Warden.tsv", "ShotCount\t1\t160\t25", "ShotCount\t1\t160\tlots");

    EXPECT_EQ(Run({"import-weapons"}), 1);
    EXPECT_NE(err.str().find("tables/weapons/Pistol_Warden.tsv:4:4: Damage: \"lots\" is not a number"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("nothing imported"), std::string::npos);
    EXPECT_EQ(Text("assets/weapons/Pistol_Warden.json"), warden);
    // The Halberd table was sound and had a pending change, so its untouched asset is the proof
    // that one bad row holds back the whole import.
    EXPECT_EQ(Text("assets/weapons/Rifle_Halberd.json"), halberd);

    Replace("tables/weapons/Pistol_Warden.tsv", "\tlots", "\t25");
    EXPECT_EQ(Run({"import-weapons"}), 0) << err.str();
    EXPECT_EQ(Text("assets/weapons/Pistol_Warden.json"), warden);  // its table did not change
    EXPECT_NE(Text("assets/weapons/Rifle_Halberd.json").find("\"DisplayName\": \"Halberd AR-2\""), std::string::npos);

    const std::string table = Text("tables/weapons/Rifle_Halberd.tsv");
    EXPECT_EQ(Run({"export-weapons", "--weapon", "Rifle_Halberd"}), 0) << err.str();
    // A round trip: exporting the asset just imported has to give back the edited table byte for
    // byte.
    EXPECT_EQ(Text("tables/weapons/Rifle_Halberd.tsv"), table);
}

TEST_F(BalancingCommandsTest, CharacterImportRefusesABadRowAndTakesASoundTable) {
    const std::string okafor = Text("assets/characters/Officer_Okafor.json");
    // Inserts an extra cell into the row that starts with 2, pushing the others right, so "strong"
    // lands in column 2, where Health is read.
    Replace("tables/characters/Officer_Okafor.tsv", "\n2\t", "\n2\tstrong\t");
    EXPECT_EQ(Run({"import-characters"}), 1);
    EXPECT_NE(err.str().find("tables/characters/Officer_Okafor.tsv:4:2: Health"), std::string::npos) << err.str();
    EXPECT_EQ(Text("assets/characters/Officer_Okafor.json"), okafor);

    Replace("tables/characters/Officer_Okafor.tsv", "\n2\tstrong\t", "\n2\t");
    EXPECT_EQ(Run({"import-characters"}), 0) << err.str();
    EXPECT_EQ(Text("assets/characters/Officer_Okafor.json"), okafor);
    // A wrong option returns 2, which sets a usage mistake apart from the 1 given for bad data.
    EXPECT_EQ(Run({"import-characters", "--bogus", "x"}), 2);
}

}  // namespace
