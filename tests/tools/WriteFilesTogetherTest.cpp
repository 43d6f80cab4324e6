// Replacing several asset files is all or nothing, whichever step fails for whichever file.
#include "engine/base/StaticReset.h"
#include "tools/ContentFiles.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Dorvane::Tools::FileOperations;
using Dorvane::Tools::ReadTextFile;
using Dorvane::Tools::ScopedFileOperations;

// The test name, the caller's name and the process id together keep folders apart, within one test
// as well. The folder comes back empty, which the file counts below rely on; the caller removes
// it.
fs::path Folder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::temp_directory_path() / ("dorvane-write-" + std::string(info->name()) + "-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string Text(const fs::path& file) {
    std::string text;
    ReadTextFile(file, text);
    return text;
}

// The real operations, except that one step fails for files whose name contains `failOn`.
FileOperations FailingOn(const std::string& step, const std::string& failOn) {
    // The real operations are captured by value because the lambdas outlive this function and must
    // forward to the originals, not to whatever is installed when they run.
    FileOperations real = Dorvane::Tools::RealFileOperations();
    FileOperations ops = real;
    if (step == "write")
        ops.write = [real, failOn](const fs::path& file, const std::string& text) {
            // The name is tested first, so a refused write never reaches the disk. Matching a part
            // of the name also covers a temporary file whose name contains the target's.
            return file.filename().string().find(failOn) == std::string::npos && real.write(file, text);
        };
    else
        ops.rename = [real, failOn](const fs::path& from, const fs::path& to) {
            // The destination is matched, not the source. The failure is returned as an error
            // code, as the real rename reports its own, and nothing has been moved by then.
            if (to.filename().string().find(failOn) != std::string::npos) return std::make_error_code(std::errc::no_space_on_device);
            return real.rename(from, to);
        };
    return ops;
}

TEST(WriteFilesTogether, AFaultAtAnyFileLeavesEveryFileAsItWas) {
    struct Case {
        const char* step;
        const char* failOn;
    };
    // The faults fall on different files of the set. a.json and b.json have old text that must
    // survive, while c.json is new, so undoing it means that it must not exist.
    const Case cases[] = {{"write", "b.json"}, {"rename", "b.json"}, {"rename", "c.json"}, {"rename", "a.json"}, {"write", "a.json"}};
    for (const Case& c : cases) {
        // This folder's own name contains the failing file name, such as "rename-b.json". That
        // triggers nothing, because FailingOn looks only at the last part of a path.
        const fs::path folder = Folder(std::string(c.step) + "-" + c.failOn);
        std::string error;
        ASSERT_TRUE(Dorvane::Tools::WriteFilesTogether({{folder / "a.json", "old a"}, {folder / "b.json", "old b"}}, error)) << error;
        {
            // The block ends the fault before the next case writes its starting files, which needs
            // working operations.
            ScopedFileOperations fault(FailingOn(c.step, c.failOn));
            EXPECT_FALSE(Dorvane::Tools::WriteFilesTogether(
                {{folder / "a.json", "new a"}, {folder / "b.json", "new b"}, {folder / "c.json", "new c"}}, error))
                << c.step << " " << c.failOn;
        }
        EXPECT_NE(error.find("nothing was changed"), std::string::npos) << error;
        EXPECT_EQ(Text(folder / "a.json"), "old a") << c.step << " " << c.failOn;
        EXPECT_EQ(Text(folder / "b.json"), "old b") << c.step << " " << c.failOn;
        EXPECT_FALSE(fs::exists(folder / "c.json")) << c.step << " " << c.failOn;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
        // Only a.json and b.json may remain; a third entry would be something the failed call did
        // not clear away.
        EXPECT_EQ(files, 2u) << "temporaries or backups left behind: " << c.step << " " << c.failOn;
        fs::remove_all(folder);
    }
}

TEST(WriteFilesTogether, WithoutAFaultEveryFileIsReplacedAndNothingIsLeftBeside) {
    const fs::path folder = Folder("sound");
    std::string error;
    ASSERT_TRUE(Dorvane::Tools::WriteFilesTogether({{folder / "a.json", "old a"}}, error)) << error;
    // One call covers both kinds of target: a.json replaces an existing file and b.json is
    // created.
    ASSERT_TRUE(Dorvane::Tools::WriteFilesTogether({{folder / "a.json", "new a"}, {folder / "b.json", "new b"}}, error)) << error;
    EXPECT_EQ(Text(folder / "a.json"), "new a");
    EXPECT_EQ(Text(folder / "b.json"), "new b");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 2u);
    fs::remove_all(folder);
}

// The import as a designer runs it: the second weapon cannot be replaced, the first is left untouched.
TEST(WriteFilesTogether, ImportWeaponsUnderAWriteFaultChangesNoAsset) {
    const fs::path content = Folder("content");
    fs::remove_all(content);
    fs::copy(DORVANE_CONTENT_DIR, content, fs::copy_options::recursive);
    // An ASSERT inside a lambda leaves only the lambda, not the test. Requiring the old text to be
    // found matters, since an edit that changed nothing would give the import nothing to write and
    // make the final comparisons meaningless.
    const auto edit = [&](const std::string& relative, const std::string& from, const std::string& to) {
        std::string text = Text(content / relative);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::string error;
        ASSERT_TRUE(Dorvane::Tools::WriteFilesTogether({{content / relative, text}}, error)) << error;
    };
    edit("tables/weapons/Pistol_Warden.tsv", "Name\tWarden", "Name\tWarden Mk2");
    edit("tables/weapons/Rifle_Halberd.tsv", "Name\tHalberd AR", "Name\tHalberd AR-2");
    // The assets are read after the tables were edited but before the import, so these texts are
    // the state that must come back.
    const std::string warden = Text(content / "assets/weapons/Pistol_Warden.json");
    const std::string halberd = Text(content / "assets/weapons/Rifle_Halberd.json");

    std::ostringstream out, err;
    const std::string folder = content.string();
    const char* argv[] = {"dorvane-tools", "import-weapons", "--content", folder.c_str()};
    int status = 0;
    {
        // The name ends in .json, so the fault hits the rifle's asset and not its .tsv table.
        // Renames onto the pistol's asset still work, which makes its unchanged text a real check.
        ScopedFileOperations fault(FailingOn("rename", "Rifle_Halberd.json"));
        status = Dorvane::Tools::RunTool(4, argv, out, err);
    }
    engine::ResetAllStatics();
    EXPECT_EQ(status, 1) << out.str();
    // Exit code 1 alone could come from a bad table; the message ties the failure to the replacing
    // step.
    EXPECT_NE(err.str().find("cannot replace"), std::string::npos) << err.str();
    EXPECT_EQ(Text(content / "assets/weapons/Pistol_Warden.json"), warden);
    EXPECT_EQ(Text(content / "assets/weapons/Rifle_Halberd.json"), halberd);
    fs::remove_all(content);
}

}  // namespace
