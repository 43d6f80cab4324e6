// The characters screen as a player meets it: the game program in a window under a virtual display,
// played by the mouse. The Characters tab shows the equipped officer standing in the preview picture with
// the stats and upgrade button; the carousel's next button shows a locked officer as a dark silhouette
// with a question mark and the card progress.
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

using test_support::HaveXvfbRun;

struct Rgb {
    int r, g, b;
};

#ifdef DORVANE_EXECUTABLE
class CharactersScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SqlitePreferenceStore store(dir / "data" / engine::SqlitePreferenceStore::kFileName);
        store.SetInt("TotalLevelCompletedKey", 3);
        store.SetInt("Tutorialcompleted", 1);
        store.SetInt("TutorialWeaponPurchased", 1);
        store.SetInt("Cash_save_data", 5000);
        ASSERT_TRUE(store.Save());
    }
    // A run of the game window at 540x960 with the mouse's clicks (window pixels from the top left).
    void Play(const std::string& clicks, int frames = 230) {
        std::string error;
        auto read = run.Shoot(DORVANE_EXECUTABLE, "540x960", frames, error, clicks);
        ASSERT_TRUE(read) << error;
        image = std::move(*read);
    }
    // The share of the pixels of a rectangle (fractions of the window) near a colour.
    double Share(double left, double top, double right, double bottom, Rgb c, int tolerance = 12) const {
        int near = 0, all = 0;
        for (int row = static_cast<int>(top * image.height); row < static_cast<int>(bottom * image.height); ++row)
            for (int x = static_cast<int>(left * image.width); x < static_cast<int>(right * image.width); ++x, ++all) {
                const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
                if (std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance) ++near;
            }
        return all ? static_cast<double>(near) / all : 0.0;
    }
    // Pixels of the preview picture much darker than its plate: the figure (lit or a silhouette).
    double FigureShare() const {
        int dark = 0, all = 0;
        for (int row = static_cast<int>(0.20 * image.height); row < static_cast<int>(0.60 * image.height); ++row)
            for (int x = image.width / 4; x < image.width * 3 / 4; ++x, ++all) {
                const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
                if (p[0] < 40 && p[1] < 48 && p[2] < 70) ++dark;
            }
        return all ? static_cast<double>(dark) / all : 0.0;
    }

    const test_support::GameWindowShot run{std::string("characters-shot-") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                           DORVANE_CONTENT_DIR};
    const fs::path dir = run.Dir();
    engine::render::ImageData image;
};

constexpr Rgb kPlate{0x33, 0x40, 0x5A};
constexpr Rgb kAccent{0xF2, 0xB2, 0x33};
constexpr Rgb kBlue{0x3A, 0x7B, 0xD5};

// Where the mouse clicks, in the 540x960 window.
constexpr const char* kCharactersTab = "--click 80:335,912";
constexpr const char* kNext = "--click 150:505,365";

TEST_F(CharactersScreenshot, TheCharactersTabShowsTheEquippedOfficerWithStatsAndUpgrade) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    Play(kCharactersTab);
    EXPECT_GT(Share(0.2, 0.16, 0.8, 0.60, kPlate, 10), 0.3) << "the preview picture's plate";
    EXPECT_GT(FigureShare(), 0.01) << "Reyes standing in the picture";
    EXPECT_GT(Share(0.0, 0.36, 0.12, 0.40, kBlue), 0.3) << "the carousel's previous button";
    EXPECT_GT(Share(0.25, 0.80, 0.60, 0.86, kAccent), 0.3) << "the upgrade button";
}

TEST_F(CharactersScreenshot, NextShowsALockedOfficerAsASilhouetteWithHerCardProgress) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    Play(std::string(kCharactersTab) + " " + kNext);
    EXPECT_GT(FigureShare(), 0.01) << "Okafor's silhouette";
    EXPECT_GT(Share(0.35, 0.30, 0.65, 0.42, kAccent), 0.02) << "the question mark";
    EXPECT_LT(Share(0.25, 0.80, 0.60, 0.86, kAccent), 0.05) << "no upgrade button for a locked officer";
}
#endif

}  // namespace
