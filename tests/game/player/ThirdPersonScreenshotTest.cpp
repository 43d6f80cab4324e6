// The third-person view as a player sees it: mission 1 in the game program's window under a virtual
// display, where the run to the first room shows the equipped officer's model in the uniform's colours from
// the third-person camera; without the rig the same frame shows only the street.
#include "tests/support/GameWindowShot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using test_support::HaveXvfbRun;
using test_support::ReadAll;

#ifdef DORVANE_EXECUTABLE
// Mission 1 started from the main menu (the officer equipped there); the HUD, whose start panel would cover
// the view, left out of the player. 400 frames: the menu, the mission's reveal, then the pose and the run.
std::optional<engine::render::ImageData> ShootOpening(bool withRig, std::string& error) {
    const test_support::GameWindowShot run(withRig ? "third-person-view" : "third-person-none", DORVANE_CONTENT_DIR);
    const fs::path file = run.Content() / "templates" / "player" / "Player.json";
    nlohmann::json player = nlohmann::json::parse(ReadAll(file));
    nlohmann::json kept = nlohmann::json::array();
    for (auto& child : player["children"]) {
        if (child.value("template", "") == "PlayerHUD") continue;
        if (!withRig && child.value("name", "") == "ThirdPersonRig") continue;
        kept.push_back(child);
    }
    player["children"] = kept;
    std::ofstream(file) << player.dump(1);
    return run.Shoot(DORVANE_EXECUTABLE, "360x640", 400, error, "--play-level 2");  // mission 1
}

// Pixels of the patrol uniform's blue (#2B4C7E, lit or shaded) in the lower middle of the view, below the
// street's parked cars.
constexpr int kTop = 45, kBottom = 90, kLeft = 30, kRight = 70;  // per cent of the view
int UniformPixels(const engine::render::ImageData& image) {
    int count = 0;
    for (int row = image.height * kTop / 100; row < image.height * kBottom / 100; ++row)
        for (int x = image.width * kLeft / 100; x < image.width * kRight / 100; ++x) {
            const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
            if (p[2] > p[0] + 35 && p[2] > p[1] + 20 && p[2] > 50 && p[2] < 220) ++count;
        }
    return count;
}

TEST(ThirdPersonScreenshot, TheRunToTheFirstRoomShowsTheOfficersModelFromBehind) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string error;
    const auto view = ShootOpening(true, error);
    ASSERT_TRUE(view) << error;
    const auto none = ShootOpening(false, error);
    ASSERT_TRUE(none) << error;
    const int area = (view->height * (kBottom - kTop) / 100) * (view->width * (kRight - kLeft) / 100);
    const int withModel = UniformPixels(*view), without = UniformPixels(*none);
    EXPECT_GT(withModel, area / 5) << "the uniform fills much of the view's middle";
    EXPECT_GT(withModel, without * 4 + 50) << "and it is the model: without the rig the street has none of it";
}
#endif

}  // namespace
