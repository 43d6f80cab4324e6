// The weapon preview as a player sees it: the game program in a window under a virtual display shows the
// previewed weapon with its parts on the turntable.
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

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

#ifdef DORVANE_EXECUTABLE
TEST(WeaponPreviewScreenshot, ShowsTheWeaponWithItsPartsOnTheTurntable) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = fs::temp_directory_path() / ("dorvane-weapon-preview-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The game's content with the preview scene as the boot scene.
    fs::copy(DORVANE_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    fs::copy_file(fs::path(DORVANE_PLAYER_TEST_DIR) / "screenshot" / "WeaponPreview.scene.json", dir / "content" / "scenes" / "Boot.scene.json",
                  fs::copy_options::overwrite_existing);
    const fs::path shot = dir / "shot.png";
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n ") + std::to_string(100 + ::getpid() % 4000) +
                                " -s '-screen 0 1280x1024x24' '" + DORVANE_EXECUTABLE + "' --content '" + (dir / "content").string() +
                                "' --data-dir '" + (dir / "data").string() + "' --size 640x360 --screenshot '" + shot.string() +
                                "' --frames 20 > '" + (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir / "log.txt");
    std::string error;
    auto image = engine::render::ReadImageFile(shot, error);
    ASSERT_TRUE(image) << error;

    // The rifle's olive body fills the middle of the picture; its dark barrel and magazine show too.
    int body = 0, dark = 0;
    for (int row = image->height / 4; row < image->height * 3 / 4; ++row)
        for (int x = image->width / 8; x < image->width * 7 / 8; ++x) {
            const auto* p = &image->pixels[static_cast<std::size_t>((row * image->width + x) * 4)];
            const int r = p[0], g = p[1], b = p[2];
            if (g > r && g > b && g - b > 4 && g < 140) ++body;
            if (r < 45 && g < 45 && b < 45 && std::abs(r - 23) + std::abs(g - 26) + std::abs(b - 31) > 6) ++dark;
        }
    const int area = (image->height / 2) * (image->width * 3 / 4);
    EXPECT_GT(body, area / 20) << "the weapon body";
    EXPECT_GT(dark, area / 200) << "the barrel, magazine and sights";
    fs::remove_all(dir);
}
#endif

}  // namespace
