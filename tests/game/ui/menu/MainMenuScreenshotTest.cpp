// The main menu as a player meets it: the game program in a window under a virtual display shows the
// level selection, the mission map and the contract screen.
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/ImageFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

struct Rgb {
    int r, g, b;
};

#ifdef DORVANE_EXECUTABLE
class MainMenuScreenshot : public ::testing::Test {
protected:
    MainMenuScreenshot() {
        dir = fs::temp_directory_path() / ("dorvane-menu-shot-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(DORVANE_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    }
    ~MainMenuScreenshot() override { fs::remove_all(dir); }

    void SaveCompleted(int count) {
        engine::SqlitePreferenceStore store(dir / "data" / engine::SqlitePreferenceStore::kFileName);
        store.SetInt("TotalLevelCompletedKey", count);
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
        const fs::path shot = dir / "shot.png";
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n ") + std::to_string(100 + ::getpid() % 4000) +
                                    " -s '-screen 0 1280x1024x24' '" + DORVANE_EXECUTABLE + "' --content '" + (dir / "content").string() +
                                    "' --data-dir '" + (dir / "data").string() + "' --size 540x960 --screenshot '" + shot.string() +
                                    "' --frames 90 > '" + (dir / "log.txt").string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir / "log.txt");
        std::string error;
        auto read = engine::render::ReadImageFile(shot, error);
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

    fs::path dir;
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
