// The hit flash as a player sees it: mission 1 in the game program's window under a virtual display,
// through the player's own eye, with the damage overlay caught at the height of a bullet's flash (its
// group shown, the bullet image filled) and without it.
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
// Mission 1 as the boot scene, its player carrying the bare overlay in place of the HUD (whose start
// panel would cover the view), flashed or not.
std::optional<engine::render::ImageData> ShootMission(bool flashed, std::string& error) {
    const test_support::GameWindowShot run(flashed ? "player-overlay-hit" : "player-overlay-none", DORVANE_CONTENT_DIR);
    const fs::path templates = run.Content() / "templates" / "player";
    nlohmann::json player = nlohmann::json::parse(ReadAll(templates / "Player.json"));
    for (auto& child : player["children"])
        if (child.value("template", "") == "PlayerHUD") child = {{"template", "PlayerDamageOverlay"}, {"name", "DamageOverlay"}};
    std::ofstream(templates / "Player.json") << player.dump(1);
    nlohmann::json overlay = nlohmann::json::parse(ReadAll(templates / "PlayerDamageOverlay.json"));
    for (auto& component : overlay["components"])
        if (component.value("$type", "") == "CanvasGroup") component["m_Alpha"] = flashed ? 1.0 : 0.0;
    for (auto& child : overlay["children"])
        if (child.value("name", "") == "Bullet")
            for (auto& component : child["components"])
                if (component.value("$type", "") == "Image") component["m_FillAmount"] = 1.0;
    std::ofstream(templates / "PlayerDamageOverlay.json") << overlay.dump(1);
    run.BootInto(run.Content() / "scenes" / "missions" / "Mission_01.scene.json");
    return run.Shoot(DORVANE_EXECUTABLE, "360x640", 30, error);
}

struct Tint {
    double red = 0.0, green = 0.0, blue = 0.0;
};
Tint MeanOf(const engine::render::ImageData& image, int top, int bottom) {
    Tint sum;
    const int left = image.width / 4, right = image.width * 3 / 4;
    for (int row = top; row < bottom; ++row)
        for (int x = left; x < right; ++x) {
            const auto* p = &image.pixels[static_cast<std::size_t>((row * image.width + x) * 4)];
            sum.red += p[0], sum.green += p[1], sum.blue += p[2];
        }
    const double n = static_cast<double>((bottom - top) * (right - left));
    return {sum.red / n, sum.green / n, sum.blue / n};
}

TEST(PlayerOverlayScreenshot, AHitTintsTheMissionViewRedAndLetsTheStreetShowThrough) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string error;
    const auto clear = ShootMission(false, error);
    ASSERT_TRUE(clear) << error;
    const auto hit = ShootMission(true, error);
    ASSERT_TRUE(hit) << error;
    ASSERT_EQ(clear->width, hit->width);

    // Without a hit the player's eye sees the grey street: no red cast.
    const int h = clear->height;
    const Tint street = MeanOf(*clear, h * 6 / 10, h * 9 / 10);
    EXPECT_GT(street.green, 60.0) << "the lit street in front of the player";
    EXPECT_LT(street.red - street.green, 15.0);

    // The flash: everything turns red, most of all in the street's bright grey, which still shows.
    const Tint flashed = MeanOf(*hit, h * 6 / 10, h * 9 / 10);
    EXPECT_GT(flashed.red - flashed.green, 40.0) << "a red cast over the view";
    EXPECT_LT(flashed.green, street.green) << "the overlay lies over the street";
    EXPECT_GT(flashed.green, street.green * 0.2) << "and lets it show through";
    const Tint sky = MeanOf(*hit, h / 20, h / 5);
    EXPECT_GT(sky.red - sky.green, 30.0) << "the whole view, top to bottom";
}
#endif

}  // namespace
