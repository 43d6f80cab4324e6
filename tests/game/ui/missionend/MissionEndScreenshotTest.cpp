// The mission-end screens as a player sees them: the game program in a window under a virtual display
// plays content/scenes/MissionEnd, once as the mission-complete screen (the report with its rows, the
// counters, the roulette) and once as the chest screen offering a full chest.
#include "tests/support/GameWindowShot.h"
#include "tests/support/PixelCount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

using test_support::HaveXvfbRun;
using test_support::ReadAll;

#ifdef DORVANE_EXECUTABLE
using test_support::Pixel;

// Each test writes the screen it wants into the preview scene, boots the game into that scene and
// judges the captured picture by counting pixels near known colours in chosen regions. Shoot must
// run first, because it fills the image that Count and Share read. Bounds go left, right, top,
// bottom as fractions of the picture, so they follow the layout rather than fixed pixels. Text and
// art need a minimum count; a filled button needs a minimum share of its region.
class MissionEndScreenshot : public ::testing::Test {
protected:
    void Shoot(const std::string& screen, int frames) {
        const auto file = run.Content() / "scenes" / "MissionEnd.scene.json";
        nlohmann::json scene = nlohmann::json::parse(ReadAll(file));
        // Only the object named Preview is changed, through m_Screen of its first component, so
        // that component has to stay first in the scene file.
        for (auto& object : scene["objects"])
            if (object.value("name", "") == "Preview") object["components"][0]["m_Screen"] = screen;
        // The temporary stream closes at the end of this statement, so the scene is written out
        // before the game boots into it.
        std::ofstream(file) << scene.dump(1);
        run.BootInto(file);
        std::string error;
        auto read = run.Shoot(DORVANE_EXECUTABLE, "540x960", frames, error);
        ASSERT_TRUE(read) << error;
        image = std::move(*read);
    }
    int Count(double left, double right, double top, double bottom, const std::function<bool(Pixel)>& is) const {
        return test_support::CountPixels(image, left, right, top, bottom, is);
    }
    double Share(double left, double right, double top, double bottom, const std::function<bool(Pixel)>& is) const {
        return test_support::SharePixels(image, left, right, top, bottom, is);
    }

    const test_support::GameWindowShot run{std::string("mission-end-shot-") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                           DORVANE_CONTENT_DIR};
    engine::render::ImageData image;
};

// The tolerance leaves room for blended edges: red 242 accepts 223 and up. Blue must lie between
// 28 and 74, which keeps white text out.
bool Accent(Pixel p) { return std::abs(p.r - 0xF2) < 20 && std::abs(p.g - 0xB2) < 20 && std::abs(p.b - 0x33) < 24; }
bool Green(Pixel p) { return std::abs(p.r - 0x3A) < 20 && std::abs(p.g - 0x9D) < 20 && std::abs(p.b - 0x5D) < 20; }
bool Light(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Wood(Pixel p) { return std::abs(p.r - 150) < 20 && std::abs(p.g - 88) < 20 && std::abs(p.b - 42) < 20; }

TEST_F(MissionEndScreenshot, TheReportCountsTheMissionAndTheRouletteOffersMore) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    // The rows, the counters and the roulette's Claim must all be up in one picture, hence twice
    // the chest's 240 frames.
    Shoot("MissionComplete", 480);
    EXPECT_GT(Count(0.1, 0.9, 0.02, 0.09, Accent), 400) << "the victory prompt, moved up";
    EXPECT_GT(Count(0.1, 0.9, 0.19, 0.23, Accent), 300) << "Mission 01 Completed";
    EXPECT_GT(Count(0.1, 0.9, 0.24, 0.38, Light), 400) << "the primary rows' titles and counts";
    EXPECT_GT(Count(0.15, 0.45, 0.52, 0.6, Accent), 200) << "the cash counter's amount";
    // At 540x960 this region is about 216 by 38 pixels, so a share above 0.5 takes some 4,100
    // green ones: a filled button, not a stray edge.
    EXPECT_GT(Share(0.3, 0.7, 0.855, 0.895, Green), 0.5) << "the roulette's Claim";
    EXPECT_GT(Count(0.1, 0.9, 0.45, 0.73, Accent), 500) << "the dial's multipliers";
    // Keep the picture for the README.
    if (const char* keep = std::getenv("DORVANE_KEEP_SHOTS")) {
        std::string error;
        engine::render::WritePngFile(std::string(keep) + "/mission-complete.png", image, error);
    }
}

TEST_F(MissionEndScreenshot, TheChestScreenOffersAFullChest) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    Shoot("Chest", 240);
    EXPECT_GT(Count(0.2, 0.8, 0.3, 0.55, Wood), 3000) << "the chest";
    EXPECT_GT(Share(0.25, 0.75, 0.72, 0.79, Green), 0.5) << "its Claim";
    EXPECT_GT(Count(0.1, 0.9, 0.1, 0.17, Accent), 300) << "REWARD CHEST";
    if (const char* keep = std::getenv("DORVANE_KEEP_SHOTS")) {
        std::string error;
        engine::render::WritePngFile(std::string(keep) + "/chest-reward.png", image, error);
    }
}
#endif

}  // namespace
