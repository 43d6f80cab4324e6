// The weapon preview as a player sees it: the game program in a window under a virtual display shows the
// previewed weapon with its parts on the turntable.
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using test_support::HaveXvfbRun;

#ifdef DORVANE_EXECUTABLE
TEST(WeaponPreviewScreenshot, ShowsTheWeaponWithItsPartsOnTheTurntable) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    // The game's content with the preview scene as the boot scene.
    const test_support::GameWindowShot run("weapon-preview", DORVANE_CONTENT_DIR);
    run.BootInto(fs::path(DORVANE_PLAYER_TEST_DIR) / "screenshot" / "WeaponPreview.scene.json");
    std::string error;
    auto image = run.Shoot(DORVANE_EXECUTABLE, "640x360", 20, error);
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
}
#endif

}  // namespace
