// Runs the game program in a window under a virtual X display with Mesa's software OpenGL and checks the
// picture it writes: the scene is drawn, characters show in their colours, and UI widgets land where
// their rect transforms put them.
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
using engine::render::ImageData;

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

fs::path Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = fs::temp_directory_path() / (std::string("dorvane-window-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rgb {
    int r, g, b;
};

Rgb At(const ImageData& image, int x, int row) {
    const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
    return {p[0], p[1], p[2]};
}

// Leak checks stay off in the child: the X and GL driver libraries keep allocations until exit.
constexpr const char* kChildEnv = "ASAN_OPTIONS=detect_leaks=0 ";

#ifdef DORVANE_EXECUTABLE
TEST(WindowScreenshot, DrawsTheSceneAndPlacesWidgetsByTheirRects) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = Scratch();
    const fs::path shot = dir / "shot.png";
    // The display search starts at a number of this run's own, so tests side by side do not race for one.
    const std::string command = std::string(kChildEnv) + "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 4000) +
                                " -s '-screen 0 1280x1024x24' '" + DORVANE_EXECUTABLE +
                                "' --content '" + DORVANE_RENDER_TEST_CONTENT + "' --data-dir '" + (dir / "data").string() +
                                "' --size 540x960 --screenshot '" + shot.string() + "' --frames 3 > '" + (dir / "log.txt").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << ReadAll(dir / "log.txt");
    std::string error;
    auto image = engine::render::ReadImageFile(shot, error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);

    // Not blank: most of the picture is scene, not the clear colour.
    int drawn = 0, red = 0, green = 0, orange = 0, blue = 0;
    for (int row = 0; row < image->height; ++row)
        for (int x = 0; x < image->width; ++x) {
            const Rgb c = At(*image, x, row);
            if (std::abs(c.r - 23) + std::abs(c.g - 26) + std::abs(c.b - 31) > 24) ++drawn;
            if (c.r > 120 && c.g < 60 && c.b < 60) ++red;            // the bandit
            if (c.g > 120 && c.r < 100 && c.b < 100) ++green;        // the hostage
            if (c.r > 120 && c.g > 50 && c.g < 110 && c.b < 40) ++orange;  // the shield bandit
            if (c.b > 150 && c.r < 80 && c.g < 130) ++blue;          // the player
        }
    EXPECT_GT(drawn, image->width * image->height / 3);
    EXPECT_GT(red, 500);
    EXPECT_GT(green, 500);
    EXPECT_GT(orange, 500);
    EXPECT_GT(blue, 500);

    // The magenta marker: anchored bottom-left at (40, 60), 120 × 80, so rows 820..899 from the top.
    int minX = 1 << 20, maxX = -1, minRow = 1 << 20, maxRow = -1;
    for (int row = 0; row < image->height; ++row)
        for (int x = 0; x < image->width; ++x) {
            const Rgb c = At(*image, x, row);
            if (c.r > 240 && c.g < 15 && c.b > 240) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minRow = std::min(minRow, row), maxRow = std::max(maxRow, row);
            }
        }
    EXPECT_EQ(minX, 40);
    EXPECT_EQ(maxX, 159);
    EXPECT_EQ(minRow, 820);
    EXPECT_EQ(maxRow, 899);

    // The radial cooldown (120 × 120 at the bottom right, three quarters clockwise from the top) leaves
    // its top-left quarter empty.
    auto cyan = [&](int x, int row) {
        const Rgb c = At(*image, x, row);
        return c.b > 230 && c.g > 170 && c.r < 80;
    };
    EXPECT_FALSE(cyan(410, 810));  // top left
    EXPECT_TRUE(cyan(470, 810));   // top right
    EXPECT_TRUE(cyan(470, 870));   // bottom right
    EXPECT_TRUE(cyan(410, 870));   // bottom left

    // The sprite shows the right way up (its top half is red), and a sprite that does not exist draws as
    // its colour after a warning that names the file.
    auto is = [&](int x, int row, Rgb want) {
        const Rgb c = At(*image, x, row);
        return std::abs(c.r - want.r) < 16 && std::abs(c.g - want.g) < 16 && std::abs(c.b - want.b) < 16;
    };
    EXPECT_TRUE(is(240, 830, {255, 0, 0}));
    EXPECT_TRUE(is(240, 890, {0, 255, 0}));
    EXPECT_TRUE(is(220, 780, {255, 255, 0}));
    EXPECT_NE(ReadAll(dir / "log.txt").find("no_such_sprite.png"), std::string::npos);
    fs::remove_all(dir);
}

TEST(WindowScreenshot, WithoutADisplayTheGameRunsHeadless) {
    const fs::path dir = Scratch();
    const std::string command = std::string(kChildEnv) + "env -u DISPLAY -u WAYLAND_DISPLAY '" + DORVANE_EXECUTABLE +
                                "' --content '" + DORVANE_RENDER_TEST_CONTENT + "' --data-dir '" + (dir / "data").string() +
                                "' --frames 5 > '" + (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = ReadAll(dir / "log.txt");
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("running headless"), std::string::npos) << log;
    EXPECT_NE(log.find("5 frames"), std::string::npos) << log;
    fs::remove_all(dir);
}
#endif

}  // namespace
