// The weapon preview as a player sees it: the game program in a window under a virtual display shows the
// previewed weapon with its parts, drawn on its turntable by the stand's camera into a render texture,
// inside the panel's image.
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using test_support::HaveXvfbRun;

#ifdef DORVANE_EXECUTABLE
TEST(WeaponPreviewScreenshot, ShowsTheWeaponWithItsPartsInThePanelsImage) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    // The game's content with the preview scene as the boot scene.
    const test_support::GameWindowShot run("weapon-preview", DORVANE_CONTENT_DIR);
    run.BootInto(fs::path(DORVANE_PLAYER_TEST_DIR) / "screenshot" / "WeaponPreview.scene.json");
    std::string error;
    auto image = run.Shoot(DORVANE_EXECUTABLE, "640x360", 20, error);
    ASSERT_TRUE(image) << error;

    // The image is 480 × 270 in the middle of the 640 × 360 window (rows here are top-down, as a PNG).
    const int left = 80, right = 560, top = 45, bottom = 315;
    auto pixel = [&](int x, int row) { return &image->pixels[static_cast<std::size_t>((row * image->width + x) * 4)]; };
    auto isBody = [](const unsigned char* p) { return p[1] > p[0] && p[1] > p[2] && p[1] - p[2] > 4 && p[1] < 140; };
    auto isDark = [](const unsigned char* p) { return p[0] < 45 && p[1] < 45 && p[2] < 45; };
    auto isPanel = [](const unsigned char* p) { return std::abs(p[0] - 0x2A) + std::abs(p[1] - 0x3F) + std::abs(p[2] - 0x66) < 12; };

    // The rifle's olive body fills the middle of the image; its dark barrel and magazine show too.
    int body = 0, dark = 0;
    for (int row = top + 30; row < bottom - 30; ++row)
        for (int x = left + 30; x < right - 30; ++x) {
            body += isBody(pixel(x, row)) ? 1 : 0;
            dark += isDark(pixel(x, row)) ? 1 : 0;
        }
    const int area = (bottom - top - 60) * (right - left - 60);
    EXPECT_GT(body, area / 20) << "the weapon body";
    EXPECT_GT(dark, area / 200) << "the barrel, magazine and sights";

    // The texture's clear ground lets the panel show around the weapon, and nothing of the weapon is
    // drawn outside the image: the stand is out of the main camera's sight.
    EXPECT_TRUE(isPanel(pixel(left + 4, top + 4))) << "the image's corner shows the panel";
    int outside = 0;
    for (int row = 60; row < image->height; ++row)
        for (int x = 0; x < image->width; ++x)
            if ((x < left - 1 || x > right || row > bottom) && !isPanel(pixel(x, row))) ++outside;
    EXPECT_EQ(outside, 0) << "pixels that are not the panel outside the image";
}
#endif

}  // namespace
