// The main menu as a player meets it: the game program in a window under a virtual display shows the
// level selection, the mission map and the contract screen.
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>


namespace {

namespace fs = std::filesystem;

using test_support::HaveXvfbRun;
using test_support::ReadAll;

struct Rgb {
    int r, g, b;
};

#ifdef DORVANE_EXECUTABLE
class MainMenuScreenshot : public ::testing::Test {
protected:

    void SaveCompleted(int count) {
        engine::SqlitePreferenceStore store(dir / "data" / engine::SqlitePreferenceStore::kFileName);
        store.SetInt("TotalLevelCompletedKey", count);
        // The menu at rest: the armory tutorial, which holds the start button, is behind the player.
        store.SetInt("TutorialWeaponPurchased", 1);
        ASSERT_TRUE(store.Save());
    }
    // Edits the copied menu scene: `edit` sees every object of the file.
    void EditScene(const std::function<void(nlohmann::json&)>& edit) {
        const fs::path scene = dir / "content" / "scenes" / "MainMenu.scene.json";
        nlohmann::json root = nlohmann::json::parse(ReadAll(scene));
        std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& object) {
            edit(object);
            if (object.contains("children"))
                for (auto& child : object["children"]) walk(child);
        };
        for (auto& object : root["objects"]) walk(object);
        std::ofstream(scene) << root.dump(1);
    }
    void Shoot() {
        std::string error;
        auto read = run.Shoot(DORVANE_EXECUTABLE, "540x960", 90, error);
        ASSERT_TRUE(read) << error;
        image = std::move(*read);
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

    const test_support::GameWindowShot run{std::string("menu-shot-") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                           DORVANE_CONTENT_DIR};
    const fs::path dir = run.Dir();
    engine::render::ImageData image;
};

constexpr Rgb kCard{0x26, 0x30, 0x41};
constexpr Rgb kAccent{0xF2, 0xB2, 0x33};
constexpr Rgb kDark{0x1B, 0x22, 0x30};
constexpr Rgb kBackdrop{0x0B, 0x0F, 0x16};

TEST_F(MainMenuScreenshot, LevelSelectionShowsTheCardThePlayButtonAndTheBars) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    SaveCompleted(3);
    Shoot();
    EXPECT_GT(Share(0.25, 0.55, kCard), 0.25) << "the mission card in the middle";
    EXPECT_GT(Share(0.74, 0.82, kAccent), 0.25) << "TAP TO PLAY";
    EXPECT_GT(Share(0.12, 0.15, kAccent), 0.03) << "the strip's completed markers";
    EXPECT_GT(Share(0.92, 1.0, kDark, 16) + Share(0.92, 1.0, kCard), 0.5) << "the tab bar";
}

TEST_F(MainMenuScreenshot, TheMapListsTheMissionsOfEachWorld) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    SaveCompleted(3);
    // The map tab is the one shown at start, above the level selection.
    EditScene([](nlohmann::json& object) {
        for (auto& c : object["components"]) {
            if (c["$type"] == "BottomBarUI") c["m_DefaultItem"] = "mapTab";
            if (c["$type"] == "Canvas" && object.value("id", "") == "levelSelectionCanvas") c["m_SortOrder"] = 5;
        }
    });
    Shoot();
    EXPECT_GT(Share(0.3, 0.8, kDark, 16), 0.15) << "the map's backdrop";
    EXPECT_GT(Share(0.3, 0.8, kCard), 0.3) << "rows of mission cards";
    EXPECT_LT(Share(0.74, 0.82, kAccent), 0.2) << "the play button is behind the map";
}

TEST_F(MainMenuScreenshot, TheContractOfTheNextWorldOpensOverTheMenu) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    SaveCompleted(4);
    Shoot();
    EXPECT_GT(Share(0.0, 0.1, kBackdrop, 8), 0.5) << "the backdrop covers the menu";
    EXPECT_GT(Share(0.2, 0.8, kCard), 0.3) << "the contract's body";
    EXPECT_GT(Share(0.75, 0.8, kAccent), 0.2) << "START CONTRACT";
}
#endif

}  // namespace
