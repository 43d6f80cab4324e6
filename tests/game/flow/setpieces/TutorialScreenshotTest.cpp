// The tutorial as a player sees it: the game program in a window under a virtual display shows the range
// with its first targets raised and the panel's instruction to hold fire.
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

#ifdef DORVANE_EXECUTABLE
TEST(TutorialScreenshot, ShowsTheRaisedTargetsAndTheHoldToAimInstruction) {
    if (!test_support::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const test_support::GameWindowShot run("tutorial", DORVANE_CONTENT_DIR);
    run.BootInto(fs::path(DORVANE_CONTENT_DIR) / "scenes" / "missions" / "Tutorial.scene.json");
    std::string error;
    auto image = run.Shoot(DORVANE_EXECUTABLE, "540x960", 150, error);
    ASSERT_TRUE(image) << error;
    if (const char* keep = std::getenv("DORVANE_KEEP_SHOT")) engine::render::WritePngFile(keep, *image, error);

    auto pixel = [&](int x, int row) { return &image->pixels[static_cast<std::size_t>((row * image->width + x) * 4)]; };
    // The instruction's amber text, in the lower half; the targets' pale boards, in the upper half.
    auto isAmber = [](const unsigned char* p) { return p[0] > 200 && p[1] > 140 && p[1] < 210 && p[2] < 110; };
    auto isBoard = [](const unsigned char* p) { return p[0] > 110 && p[1] > 100 && p[2] > 70 && p[0] >= p[2] + 12; };
    int amber = 0, board = 0;
    // No start panel over the range: the tutorial starts itself.
    for (int row = 0; row < image->height; ++row)
        for (int x = 0; x < image->width; ++x) {
            if (row > image->height / 2) amber += isAmber(pixel(x, row)) ? 1 : 0;
            if (row < image->height * 3 / 5) board += isBoard(pixel(x, row)) ? 1 : 0;
        }
    EXPECT_GT(amber, 200) << "the hold-to-aim instruction";
    EXPECT_GT(board, 50) << "raised target boards";
    // Where the ordinary missions' start button would sit (lower middle), the range shows.
    int startButton = 0;
    for (int row = image->height * 77 / 100; row < image->height * 83 / 100; ++row)
        for (int x = image->width / 4; x < image->width / 2; ++x) startButton += isAmber(pixel(x, row)) ? 1 : 0;
    EXPECT_LT(startButton, 100) << "no start panel over the tutorial";
}
#endif

}  // namespace
