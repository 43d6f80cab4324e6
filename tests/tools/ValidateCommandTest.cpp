// The shipped content pack is valid, and a broken one is reported with file and field.
#include "engine/base/StaticReset.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The error text is copied to the caller before the statics are reset, and each call ends with
// that reset, so several runs can follow one another in one process.
int RunValidate(const std::string& content, std::string& errors) {
    std::ostringstream out;
    std::ostringstream err;
    const std::string contentArg = content;
    const char* argv[] = {"dorvane-tools", "validate", "--content", contentArg.c_str()};
    const int code = Dorvane::Tools::RunTool(4, argv, out, err);
    errors = err.str();
    engine::ResetAllStatics();
    return code;
}

TEST(ValidateCommand, TheShippedContentIsValid) {
    std::string errors;
    EXPECT_EQ(RunValidate(DORVANE_CONTENT_DIR, errors), 0) << errors;
}

TEST(ValidateCommand, ABrokenReferenceIsNamedWithFileAndField) {
    // The process id keeps parallel runs apart. The folder is emptied first because a plain
    // recursive copy fails on a file that already exists.
    const fs::path copy = fs::temp_directory_path() / ("dorvane-validate-test-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::copy(DORVANE_CONTENT_DIR, copy, fs::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the scene is on disk before
    // validate reads it.
    std::ofstream(copy / "scenes" / "Broken.scene.json")
        << R"({"objects":[{"name":"Camera","components":[{"$type":"NoSuchComponent"}]}]})";
    std::string errors;
    // These are EXPECT checks, so a failed one still reaches the removal of the copy.
    EXPECT_EQ(RunValidate(copy.string(), errors), 1);
    EXPECT_NE(errors.find("Broken.scene.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("NoSuchComponent"), std::string::npos) << errors;
    fs::remove_all(copy);
}

}  // namespace
