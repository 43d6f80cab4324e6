// The armory as a player meets it: the game program in a window under a virtual display, played by the
// mouse: the Armory tab shows the pistol page (weapon picture, stats, upgrade button, slots, weapon grid);
// a click on the upgrade button upgrades the weapon; the laser slot opens its tab, where "none" takes the
// laser off. What the clicks did is read back from the saved progress.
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
class ArmoryScreenshot : public ::testing::Test {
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
    int Saved(const char* key) {
        engine::SqlitePreferenceStore store(dir / "data" / engine::SqlitePreferenceStore::kFileName);
        return store.GetInt(key, -1);
    }
    std::string SavedText(const char* key) {
        engine::SqlitePreferenceStore store(dir / "data" / engine::SqlitePreferenceStore::kFileName);
        return store.GetString(key, "");
    }
    // The share of the pixels of a band of rows (fractions of the height from the top) near a colour.
    double Share(double top, double bottom, Rgb c, int tolerance = 12) const {
        int near = 0, all = 0;
        for (int row = static_cast<int>(top * image.height); row < static_cast<int>(bottom * image.height); ++row)
            for (int x = 0; x < image.width; ++x, ++all) {
                const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
                if (std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance) ++near;
            }
        return all ? static_cast<double>(near) / all : 0.0;
    }
    // Pixels of the weapon picture that are much darker than its plate: the weapon's body.
    double WeaponShare() const {
        int dark = 0, all = 0;
        for (int row = static_cast<int>(0.24 * image.height); row < static_cast<int>(0.38 * image.height); ++row)
            for (int x = image.width / 10; x < image.width * 9 / 10; ++x, ++all) {
                const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
                if (p[0] < 40 && p[1] < 45 && p[2] < 50) ++dark;
            }
        return all ? static_cast<double>(dark) / all : 0.0;
    }

    const test_support::GameWindowShot run{std::string("armory-shot-") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                           DORVANE_CONTENT_DIR};
    const fs::path dir = run.Dir();
    engine::render::ImageData image;
};

constexpr Rgb kCell{0x26, 0x30, 0x41};
constexpr Rgb kAccent{0xF2, 0xB2, 0x33};
constexpr Rgb kPlate{0x33, 0x40, 0x5A};
constexpr Rgb kTab{0x1B, 0x22, 0x30};

// Where the mouse clicks, in the 540x960 window.
constexpr const char* kArmoryTab = "--click 80:442,912";
constexpr const char* kUpgradeButton = "--click 140:270,537";
constexpr const char* kLaserSlot = "--click 140:420,602";
constexpr const char* kNoneCell = "--click 180:166,715";

TEST_F(ArmoryScreenshot, TheArmoryListsThePistolsAndAClickUpgradesTheEquippedOne) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    Play(std::string(kArmoryTab) + " " + kUpgradeButton);
    EXPECT_GT(Share(0.10, 0.15, kAccent), 0.08) << "the open PISTOL header";
    EXPECT_GT(Share(0.24, 0.40, kPlate, 10), 0.3) << "the weapon picture's plate";
    EXPECT_GT(WeaponShare(), 0.01) << "the Warden turning in its picture";
    EXPECT_GT(Share(0.53, 0.59, kAccent), 0.3) << "the upgrade button";
    EXPECT_GT(Share(0.68, 0.86, kCell), 0.15) << "the weapon grid's cells";
    EXPECT_EQ(Saved("Pistol_Warden_Level"), 1) << "the click upgraded the pistol";
    EXPECT_LT(Saved("Cash_save_data"), 5000) << "paid in cash";
}

TEST_F(ArmoryScreenshot, TheLaserSlotOpensItsTabWhereNoneTakesTheLaserOff) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    Play(std::string(kArmoryTab) + " " + kLaserSlot + " " + kNoneCell);
    EXPECT_GT(Share(0.68, 0.86, kTab, 8), 0.3) << "the laser tab over the weapon grid";
    EXPECT_GT(Share(0.68, 0.86, kCell), 0.05) << "its cells";
    EXPECT_LT(Share(0.53, 0.59, kAccent), 0.2) << "the page's buttons are hidden while a tab is open";
    EXPECT_EQ(SavedText("Pistol_Warden_AttachmentEquippedStr"), R"({"Items":[]})") << "the click on none took the laser off";
}
#endif

}  // namespace
