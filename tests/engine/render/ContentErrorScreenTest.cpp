// In a window, a content error the game cannot go on with is shown on screen, not left as a dead
// picture, and the program still exits with status 2.
#include "engine/render/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

#ifdef DORVANE_EXECUTABLE
TEST(ContentErrorScreen, TheWindowShowsTheErrorAndTheRunExitsTwo) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = fs::temp_directory_path() / ("dorvane-error-screen-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "catalog.json") << R"({"entries":{"Boot":{"file":"scenes/Boot.scene.json","kind":"scene"}}})";
    std::ofstream(dir / "content" / "scenes" / "Boot.scene.json")
        << R"({"objects":[{"name":"Camera","components":[{"$type":"NoSuchComponent"}]}]})";
    const fs::path shot = dir / "shot.png";
    // The game's own status is written down inside the display's run: xvfb-run answers with its own
    // status when cleaning up its scratch files fails on a busy machine.
    const fs::path statusFile = dir / "status";
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(100 + (::getpid() + 2000) % 4000) +
                                " -s '-screen 0 1280x1024x24' sh -c '\"$0\" \"$@\"; echo $? > " + statusFile.string() + "' '" +
                                DORVANE_EXECUTABLE + "' --content '" + (dir / "content").string() + "' --data-dir '" +
                                (dir / "data").string() + "' --size 540x960 --screenshot '" + shot.string() + "' --frames 3 > '" +
                                (dir / "log.txt").string() + "' 2>&1";
    std::system(command.c_str());
    std::ifstream logFile(dir / "log.txt");
    std::stringstream log;
    log << logFile.rdbuf();
    int status = -1;
    std::ifstream(statusFile) >> status;
    EXPECT_EQ(status, 2) << log.str();
    EXPECT_NE(log.str().find("Boot.scene.json: Camera"), std::string::npos) << log.str();

    std::string error;
    auto image = engine::render::ReadImageFile(shot, error);
    ASSERT_TRUE(image) << error << "\n" << log.str();
    // The page covers the window in ImGui's dark background, with the title in red and the error in
    // light text.
    int dark = 0, red = 0, light = 0;
    for (int row = 0; row < image->height; ++row)
        for (int x = 0; x < image->width; ++x) {
            const auto* p = &image->pixels[static_cast<std::size_t>((row * image->width + x) * 4)];
            if (p[0] < 30 && p[1] < 30 && p[2] < 30) ++dark;
            if (p[0] > 180 && p[1] < 140 && p[2] < 130) ++red;
            if (p[0] > 180 && p[1] > 180 && p[2] > 180) ++light;
        }
    EXPECT_GT(dark, image->width * image->height * 8 / 10);
    EXPECT_GT(red, 50);
    EXPECT_GT(light, 200);
    fs::remove_all(dir);
}
#endif

}  // namespace
