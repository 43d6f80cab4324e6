// The mission-end reward counters as a player sees them: the game program in a window under a virtual
// display plays content/scenes/RewardScreens on its own, and the cash and star panels show their counts.
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_support::HaveXvfbRun;

#ifdef DORVANE_EXECUTABLE
TEST(RewardScreensScreenshot, TheCashAndStarPanelsShowTheirCounts) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const test_support::GameWindowShot run("reward-screens", DORVANE_CONTENT_DIR);
    run.BootInto(run.Content() / "scenes" / "RewardScreens.scene.json");
    std::string error;
    auto image = run.Shoot(DORVANE_EXECUTABLE, "960x540", 120, error);
    ASSERT_TRUE(image) << error;

    // The cash panel (gold) sits left of the middle, the star panel (blue) right of it; each shows its
    // count in white, and the wallet labels sit at the top.
    auto count = [&](int x0, int x1, int y0, int y1, auto match) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto* p = &image->pixels[static_cast<std::size_t>((y * image->width + x) * 4)];
                if (match(p[0], p[1], p[2])) ++n;
            }
        return n;
    };
    const int w = image->width, h = image->height;
    auto gold = [](int r, int g, int b) { return r > 220 && g > 160 && g < 200 && b < 80; };
    auto blue = [](int r, int g, int b) { return r < 80 && g > 100 && g < 140 && b > 190; };
    auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    const int panel = (w / 5) * (h / 4);
    EXPECT_GT(count(w / 4, w / 2, h / 3, h * 3 / 5, gold), panel / 2) << "the cash panel";
    EXPECT_GT(count(w / 2, w * 3 / 4, h / 3, h * 3 / 5, blue), panel / 2) << "the star panel";
    EXPECT_GT(count(w / 4, w / 2, h / 2, h * 3 / 5, white), 200) << "the cash count";
    EXPECT_GT(count(w / 2, w * 3 / 4, h / 2, h * 3 / 5, white), 150) << "the star count";
    EXPECT_GT(count(w / 4, w * 3 / 4, 0, h / 10, gold), 50) << "the cash label's number";
}
#endif

}  // namespace
