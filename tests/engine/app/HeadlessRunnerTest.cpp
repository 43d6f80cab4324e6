/*
 * Runs the engine headless over small throw-away content folders and checks the summary that comes
 * back, then checks the command-line parser by itself. The runner tests write a catalogue and a
 * Boot scene, build a harness on that folder and pass its engine to RunHeadless with a frame
 * count. A sound scene must give exit code 0 and a report of the run, a broken one exit code 2 and
 * an error text. The parser tests touch no files.
 */
#include "engine/app/CommandLine.h"
#include "engine/app/GameModule.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Writes bootScene out unchecked, so a test can pass in broken content on purpose. The test's own
// name is part of the folder name, which keeps the tests in this file from sharing a folder.
std::filesystem::path MakeContent(const std::string& bootScene) {
    auto dir = std::filesystem::temp_directory_path() / ("dorvane-app-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "catalog.json") << R"({"entries":{"Boot":{"file":"scenes/Boot.scene.json","kind":"scene"}}})";
    std::ofstream(dir / "scenes" / "Boot.scene.json") << bootScene;
    return dir;
}

TEST(HeadlessRunner, RunsTheFramesAndReportsTheBootScene) {
    engine::testing::Harness h({MakeContent(R"({"objects":[{"name":"Camera"}]})")});
    engine::GameModule game;
    engine::RunOptions options;
    options.frames = 30;
    auto summary = engine::RunHeadless(h.GetEngine(), game, options);
    EXPECT_EQ(summary.exitCode, 0);
    EXPECT_EQ(summary.report["frames"], 30);
    // 30 frames of 1/60 s make 0.5 s; the tolerance allows for rounding.
    EXPECT_NEAR(summary.report["simulatedSeconds"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(summary.report["scenesLoaded"], nlohmann::json::array({"Boot"}));
}

TEST(HeadlessRunner, ContentErrorEndsTheRunNamingFileObjectAndField) {
    engine::testing::Harness h({MakeContent(R"({"objects":[{"name":"Camera","components":[{"$type":"NoSuchType"}]}]})")});
    engine::GameModule game;
    engine::RunOptions options;
    options.frames = 30;
    auto summary = engine::RunHeadless(h.GetEngine(), game, options);
    EXPECT_EQ(summary.exitCode, 2);
    // The JSON value converts to a string implicitly and throws if it is not one, so a report
    // without an error text fails the test here.
    const std::string error = summary.report["contentError"];
    EXPECT_NE(error.find("Boot.scene.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Camera"), std::string::npos) << error;
    EXPECT_NE(error.find("NoSuchType"), std::string::npos) << error;
}

TEST(CommandLine, ParsesTheFlagsAndRejectsBadValues) {
    const char* good[] = {"dorvane", "--headless", "--frames", "90", "--seed", "7", "--play-level", "3", "--size", "720x1280"};
    // The count must match the array: the program name, one bare flag and four flags with a value
    // make 10.
    auto r = engine::ParseCommandLine(10, good);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 90);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.playLevel, 3);
    EXPECT_EQ(r.options.width, 720);

    // A click reads frame:x,y. The repeated flag must append rather than overwrite, and the second
    // entry shows that zero is accepted in all three places.
    const char* clicks[] = {"dorvane", "--click", "30:270,910", "--click", "0:0,0"};
    auto c = engine::ParseCommandLine(5, clicks);
    ASSERT_TRUE(c.error.empty()) << c.error;
    ASSERT_EQ(c.options.clicks.size(), 2u);
    EXPECT_EQ(c.options.clicks[0].frame, 30);
    EXPECT_EQ(c.options.clicks[0].x, 270);
    EXPECT_EQ(c.options.clicks[0].y, 910);

    // "--size 10x10" is well formed, so it must be refused for its value, while "--frame" must not
    // pass as a short form of "--frames".
    const std::vector<std::vector<const char*>> bad = {
        {"dorvane", "--frames"}, {"dorvane", "--frames", "ten"}, {"dorvane", "--play-level", "0"},
        {"dorvane", "--size", "10x10"}, {"dorvane", "stray"}, {"dorvane", "--frame", "10"},
        {"dorvane", "--click", "30"}, {"dorvane", "--click", "30:1"}, {"dorvane", "--click", "-1:2,3"}, {"dorvane", "--click", "3,4:5"}};
    for (const auto& args : bad) {
        auto result = engine::ParseCommandLine(static_cast<int>(args.size()), args.data());
        EXPECT_FALSE(result.error.empty()) << args.back();
    }
}

}  // namespace
