// The program as a newcomer meets it: help that lists every flag and script, mistakes refused with a
// reason, --frames honoured, and failures (a missing pack, a report that cannot be written) not
// reported as success.
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

#ifdef DORVANE_EXECUTABLE
// What one run of the program left behind. A status of -1 means the shell did not exit normally,
// which matches none of the codes the tests expect.
struct Result {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// A fresh directory named after the running test and the process, so parallel runs do not share
// files. It has to be called from inside a test, as current_test_info() is null elsewhere. An
// ASSERT that fails leaves the directory behind, with its log.
fs::path Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / ("dorvane-cli-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// No display: a run that asks for a window falls back to headless.
Result Dorvane(const fs::path& dir, const std::string& args) {
    const fs::path log = dir / "log.txt";
    // The arguments reach the shell as they are, so a caller quotes paths that may hold spaces.
    // Leak detection is off so that a sanitizer's leak report cannot alter the exit status or the
    // output. The log is truncated on each run, so runs sharing a directory do not see each
    // other's text.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '" + std::string(DORVANE_EXECUTABLE) +
                                "' --data-dir '" + (dir / "data").string() + "' " + args + " > '" + log.string() + "' 2>&1";
    Result result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

TEST(CommandLine, HelpListsEveryFlagAndEveryScript) {
    const fs::path dir = Scratch();
    const Result help = Dorvane(dir, "--help");
    EXPECT_EQ(help.status, 0);
    // The list is kept by hand: a new flag or script has to be added here to be covered.
    for (const char* word : {"--headless", "--frames", "--content", "--data-dir", "--seed", "--report", "--autoplay", "--play-level",
                             "--script", "--size", "--screenshot", "--quiet", "kill-all", "hold-fire", "complete", "fail", "exit status"})
        EXPECT_NE(help.output.find(word), std::string::npos) << word << " missing from:\n" << help.output;
    fs::remove_all(dir);
}

TEST(CommandLine, MistakesAreRefusedWithAReason) {
    struct Case {
        const char* args;
        int status;
        const char* message;
    };
    // The statuses tell the kinds of failure apart: 64 for arguments that are unknown or lack a
    // partner, 2 for missing content, 1 for a report that could not be written. The last case runs
    // just 5 frames, as the failure it wants comes after them.
    const Case cases[] = {
        {"--headless --play-level 1 --script bogus", 64, "unknown script \"bogus\" (known: kill-all, hold-fire, complete, fail)"},
        {"--headless --script kill-all", 64, "--script kill-all needs --play-level N or --autoplay"},
        {"--headless --content /nonexistent/pack", 2, "the content directory /nonexistent/pack does not exist"},
        {"--headless --frames 5 --report /nonexistent/dir/report.json", 1, "could not write the report to /nonexistent/dir/report.json"},
    };
    const fs::path dir = Scratch();
    for (const Case& c : cases) {
        const Result run = Dorvane(dir, c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
    fs::remove_all(dir);
}

TEST(CommandLine, APlainRunRunsTheFramesAskedAndSaysNothingBeforeGoingHeadless) {
    const fs::path dir = Scratch();
    const Result run = Dorvane(dir, "--frames 120 --report '" + (dir / "report.json").string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dir / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["frames"], 120);
    const auto headless = run.output.find("running headless");
    // Checked before the cut below: with npos, substr would take the whole output as the part
    // before.
    ASSERT_NE(headless, std::string::npos) << run.output;
    const std::string before = run.output.substr(0, headless);
    for (const char* noise : {"ALSA", "XDG_RUNTIME_DIR", "audio"}) EXPECT_EQ(before.find(noise), std::string::npos) << before;
    fs::remove_all(dir);
}

TEST(CommandLine, AnObjectivePastItsTargetShowsTheTarget) {
    const fs::path dir = Scratch();
    const Result run = Dorvane(dir, "--headless --play-level 2 --script kill-all --report " + (dir / "report.json").string());  // mission 1
    ASSERT_EQ(run.status, 0) << run.output;
    // Each objective the bot went past (an accuracy of 80 % of the 60 % asked) shows its target reached.
    std::ifstream in(dir / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    int past = 0;
    for (const auto& objective : report["mission"]["objectives"]) {
        // The accuracy challenge keeps its progress at the target and the bot's accuracy beside it.
        const int progress = objective.value("accuracy", objective.value("progress", 0)), target = objective.value("target", 0);
        // Only objectives past their target are checked. With an accuracy of 80 against 60, the
        // output must hold "60/60 done" after the objective's text and must not hold "80/" there.
        if (progress <= target || !objective.contains("text")) continue;
        ++past;
        const std::string line = "objective \"" + objective["text"].get<std::string>() + "\": ";
        EXPECT_NE(run.output.find(line + std::to_string(target) + "/" + std::to_string(target) + " done"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(line + std::to_string(progress) + "/"), std::string::npos) << run.output;
    }
    // Without this the test would pass when the bot exceeded no target and the loop had checked
    // nothing.
    EXPECT_GT(past, 0) << report["mission"]["objectives"].dump();
    fs::remove_all(dir);
}

TEST(CommandLine, AScreenshotWithoutFramesGetsAFrameCount) {
    // Parsed in this process, with no program started; the count of 3 includes the program's name.
    const char* argv[] = {"dorvane", "--screenshot", "shot.png"};
    const engine::ParseResult parsed = engine::ParseCommandLine(3, argv);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.frames, engine::kDefaultScreenshotFrames);
}
#endif

}  // namespace
