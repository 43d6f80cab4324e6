// The mission's HUD as a player meets it: the game program in a window under a virtual display opens
// Mission 1 on its start panel, and once the mission runs shows the HUD over the gun fight: the level
// label and buttons, the roster, the crosshair over the street, the fire button and the arrow toward a
// bandit off to the side.
#include "tests/support/GameWindowShot.h"
#include "tests/support/PixelCount.h"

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

#ifdef DORVANE_EXECUTABLE
using test_support::Pixel;

class HudScreenshot : public ::testing::Test {
protected:
    // Mission 1 as the boot scene.
    HudScreenshot() {
        nlohmann::json mission = nlohmann::json::parse(ReadAll(run.Content() / "scenes" / "missions" / "Mission_01.scene.json"));
        scene = std::move(mission);
    }
    void Shoot(int frames) {
        std::ofstream(run.Content() / "scenes" / "Boot.scene.json") << scene.dump(1);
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

    const test_support::GameWindowShot run{std::string("hud-shot-") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                           DORVANE_CONTENT_DIR};
    nlohmann::json scene;
    engine::render::ImageData image;
};

bool Accent(Pixel p) { return std::abs(p.r - 0xF2) < 16 && std::abs(p.g - 0xB2) < 16 && std::abs(p.b - 0x33) < 16; }
bool Light(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Reddish(Pixel p) { return p.r > 150 && p.g < 120 && p.b < 110; }
// The edge arrow's own red, brighter than the bandits' shirts.
bool ArrowRed(Pixel p) { return p.r > 235 && std::abs(p.g - 70) < 25 && std::abs(p.b - 60) < 25; }

TEST_F(HudScreenshot, TheMissionOpensOnItsStartPanel) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    Shoot(60);
    EXPECT_GT(Share(0.25, 0.75, 0.77, 0.83, Accent), 0.6) << "START";
    EXPECT_GT(Count(0.2, 0.8, 0.17, 0.25, Accent), 500) << "MISSION 1";
    EXPECT_GT(Count(0.2, 0.6, 0.39, 0.57, Light), 500) << "the three challenge lines";
    EXPECT_LT(Share(0.6, 0.98, 0.7, 0.9, Reddish), 0.05) << "no fire button before the mission starts";
}

TEST_F(HudScreenshot, OnceTheMissionRunsTheHudShowsOverTheGunFight) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    // The mission starts by itself: the start panel is left out of the copied HUD.
    const fs::path hudFile = run.Content() / "templates" / "ui" / "PlayerHUD.json";
    nlohmann::json hud = nlohmann::json::parse(ReadAll(hudFile));
    std::function<void(nlohmann::json&)> drop = [&](nlohmann::json& object) {
        if (!object.contains("children")) return;
        auto& children = object["children"];
        for (auto it = children.begin(); it != children.end();) it = it->value("name", "") == "Mission Start" ? children.erase(it) : it + 1;
        for (auto& child : children) drop(child);
    };
    drop(hud);
    std::ofstream(hudFile) << hud.dump(1);
    // A third bandit of the first room stands off to the player's right, out of view: it gets an arrow.
    for (auto& object : scene["objects"]) {
        if (object.value("name", "") != "Room 1") continue;
        for (const auto& child : object["children"])
            if (child.value("name", "") == "Bandit B") {
                nlohmann::json flanker = child;
                flanker["name"] = "Bandit Flank";
                flanker["id"] = "r1_flank";
                flanker["position"] = {14.0, 0.0, -3.0};
                // Marked from the mission's start rather than once the player reaches the room.
                for (auto& component : flanker["components"])
                    if (component.value("$type", "") == "EnemyIndicatorActivator") component["m_ActivateAt"] = "MissionStarted";
                object["children"].push_back(flanker);
                break;
            }
    }
    Shoot(420);
    EXPECT_GT(Count(0.0, 0.3, 0.02, 0.05, Light), 100) << "MISSION 1 at the top";
    EXPECT_GT(Count(0.01, 0.21, 0.08, 0.13, Light), 150) << "the roster's bandit icon and count";
    EXPECT_GT(Count(0.45, 0.55, 0.47, 0.53, Light), 40) << "the crosshair over the street";
    EXPECT_GT(Share(0.68, 0.93, 0.73, 0.87, Reddish), 0.5) << "the fire button";
    EXPECT_GT(Count(0.85, 1.0, 0.2, 0.7, ArrowRed), 150) << "the arrow toward the bandit on the right";
    EXPECT_LT(Count(0.0, 0.15, 0.2, 0.7, ArrowRed), 20) << "and none on the left";
}
#endif

}  // namespace
