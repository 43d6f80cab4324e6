// The car chase as a player sees it: the game program in a window under a virtual display shows the road
// behind the pickup, with the chasing cars in their lanes and the buildings on both sides.
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

#ifdef DORVANE_EXECUTABLE
TEST(CarChaseScreenshot, ShowsTheChasingCarsOnTheRoadBehindThePickup) {
    if (!test_support::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const test_support::GameWindowShot run("carchase", DORVANE_CONTENT_DIR);
    run.BootInto(fs::path(DORVANE_CONTENT_DIR) / "scenes" / "missions" / "Mission_11.scene.json");
    std::string error;
    // START pressed once the panel is up; the chase runs for a few seconds.
    auto image = run.Shoot(DORVANE_EXECUTABLE, "540x960", 300, error, "--click 60:270,770");
    ASSERT_TRUE(image) << error;
    if (const char* keep = std::getenv("DORVANE_KEEP_SHOT")) engine::render::WritePngFile(keep, *image, error);

    auto pixel = [&](int x, int row) { return &image->pixels[static_cast<std::size_t>((row * image->width + x) * 4)]; };
    // The first wave's bodies: one dark red, one dark blue; the street's asphalt grey.
    auto isRedCar = [](const unsigned char* p) { return p[0] > 70 && p[0] > p[1] + 30 && p[0] > p[2] + 30; };
    auto isBlueCar = [](const unsigned char* p) { return p[2] > 70 && p[2] > p[0] + 30 && p[2] > p[1] + 10; };
    auto isAsphalt = [](const unsigned char* p) {
        return p[0] > 35 && p[0] < 110 && std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 14;
    };
    int red = 0, blue = 0, asphalt = 0;
    for (int row = 0; row < image->height; ++row)
        for (int x = 0; x < image->width; ++x) {
            red += isRedCar(pixel(x, row)) ? 1 : 0;
            blue += isBlueCar(pixel(x, row)) ? 1 : 0;
            if (row > image->height / 2) asphalt += isAsphalt(pixel(x, row)) ? 1 : 0;
        }
    EXPECT_GT(red, 150) << "the red chaser";
    EXPECT_GT(blue, 150) << "the blue chaser";
    EXPECT_GT(asphalt, image->width * image->height / 20) << "the road in the lower half";
}
#endif

}  // namespace
