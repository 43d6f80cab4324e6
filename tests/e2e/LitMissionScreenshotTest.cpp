// A mission as a player sees it in the window: lit by its sun and ambient light, the sun casting shadows
// in the mode the scene gives it. The same view with the sun's shadows switched off in the content shows
// how much of the street lies in shadow.
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::HaveXvfbRun;
using test_support::ReadAll;

// Every mission, the practice range and the menu carry their lights: one sun casting shadows and an
// ambient light (a rewrite of a scene that drops them leaves it in the default shading).
TEST(LitMissionContent, EveryPlayedSceneHasASunWithShadowsAndAnAmbientLight) {
    std::vector<std::string> scenes = {"scenes/PracticeRange.scene.json", "scenes/MainMenu.scene.json"};
    for (int n = 1; n <= 8; ++n) scenes.push_back("scenes/missions/Mission_0" + std::to_string(n) + ".scene.json");
    for (const std::string& file : scenes) {
        const nlohmann::json root = nlohmann::json::parse(ReadAll(fs::path(DORVANE_CONTENT_DIR) / file));
        int suns = 0, ambient = 0;
        for (const auto& object : root["objects"])
            for (const auto& component : object.value("components", nlohmann::json::array())) {
                if (component.value("$type", "") != "Light") continue;
                if (component.value("m_Type", "Directional") == "Ambient") ++ambient;
                else if (component.value("m_Shadows", "None") != "None") ++suns;
            }
        EXPECT_EQ(suns, 1) << file;
        EXPECT_EQ(ambient, 1) << file;
    }
}

#ifdef DORVANE_EXECUTABLE
// Mission 1's overview, as the boot scene, with the sun's shadow mode set to `shadows`.
std::optional<engine::render::ImageData> ShootMission(const std::string& shadows, std::string& error) {
    const test_support::GameWindowShot run("lit-mission-" + shadows, DORVANE_CONTENT_DIR);
    const fs::path scene = run.Content() / "scenes" / "missions" / "Mission_01.scene.json";
    nlohmann::json root = nlohmann::json::parse(ReadAll(scene));
    bool sun = false;
    for (auto& object : root["objects"])
        if (object.value("name", "") == "Sun")
            for (auto& component : object["components"])
                if (component.value("$type", "") == "Light") component["m_Shadows"] = shadows, sun = true;
    if (!sun) {
        error = "Mission_01 has no Sun";
        return std::nullopt;
    }
    // The street as the overview camera frames it: without the player, whose own view and HUD would
    // take the camera over.
    auto& objects = root["objects"];
    for (auto it = objects.begin(); it != objects.end();)
        it = it->value("template", "") == "Player" ? objects.erase(it) : it + 1;
    std::ofstream(run.Content() / "scenes" / "Boot.scene.json") << root.dump(1);
    return run.Shoot(DORVANE_EXECUTABLE, "540x960", 30, error);
}

int Luminance(const engine::render::ImageData& image, int x, int row) {
    const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

TEST(LitMissionScreenshot, TheSunLightsTheStreetAndCastsTheShadowsTheSceneAsksFor) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string error;
    const auto shadowed = ShootMission("Soft", error);
    ASSERT_TRUE(shadowed) << error;
    const auto open = ShootMission("None", error);
    ASSERT_TRUE(open) << error;
    ASSERT_EQ(shadowed->width, open->width);

    // The street below the horizon: where the two pictures differ, the shadowed one is darker, by about
    // the sun's share; the rest is the same picture.
    int darker = 0, lighter = 0, same = 0, all = 0;
    for (int row = shadowed->height * 3 / 10; row < shadowed->height * 9 / 10; ++row)
        for (int x = 0; x < shadowed->width; ++x, ++all) {
            const int d = Luminance(*open, x, row) - Luminance(*shadowed, x, row);
            if (d > 20) ++darker;
            else if (d < -20) ++lighter;
            else if (d >= -3 && d <= 3) ++same;
        }
    EXPECT_GT(darker, all / 50) << "shadows of the walls, cover and characters on the street";
    EXPECT_EQ(lighter, 0) << "a shadow only ever takes light away";
    EXPECT_GT(same, all / 2) << "what lies in the open looks the same";

    // Lit, not flat: the lit street is bright, and the faces turned from the sun are darker than it.
    int bright = 0;
    for (int row = shadowed->height * 6 / 10; row < shadowed->height * 8 / 10; ++row)
        for (int x = shadowed->width / 3; x < shadowed->width * 2 / 3; ++x) bright += Luminance(*open, x, row) > 120 ? 1 : 0;
    EXPECT_GT(bright, (shadowed->height / 5) * (shadowed->width / 3) / 2) << "the sunlit street in front of the camera";
}
#endif

}  // namespace
