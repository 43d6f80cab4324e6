// The kill camera as a player sees it: the bot plays mission 1 in the game program's window under a
// virtual display, and its shot at the last bandit is followed from just behind the bullet, with the
// bandit filling the view and none of the player's controls or gun. The same frame without the kill
// camera's rig shows the player's own view: the bandit already down, the controls and the gun.
#include "tests/support/GameWindowShot.h"
#include "tests/support/PixelCount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using test_support::CountPixels;
using test_support::HaveXvfbRun;
using test_support::Pixel;
using test_support::ReadAll;
using test_support::SharePixels;

#ifdef DORVANE_EXECUTABLE
nlohmann::json Load(const fs::path& file) { return nlohmann::json::parse(ReadAll(file)); }
void Save(const fs::path& file, const nlohmann::json& json) { std::ofstream(file) << json.dump(1); }

nlohmann::json* Named(nlohmann::json& list, const std::string& name) {
    for (auto& object : list)
        if (object.value("name", "") == name) return &object;
    return nullptr;
}
nlohmann::json* OfType(nlohmann::json& object, const std::string& type) {
    for (auto& component : object["components"])
        if (component.value("$type", "") == type) return &component;
    return nullptr;
}
void EraseNamed(nlohmann::json& list, const std::string& name) {
    for (auto it = list.begin(); it != list.end();) it = it->value("name", "") == name ? list.erase(it) : it + 1;
}

// Mission 1 cut down to one bandit who stands still 1.6 m straight ahead of the first room's spot and
// falls to any hit; the second room and the street beyond go. That close the bot lines its shot up from the eye, as the
// weapon's kill-shot rule does, so its first hit is the kill shot. The run starts 3 m before the room,
// to keep the program's run short. Returns what the content lacks of what this changes, or nothing.
std::string MakeOneBanditMission(const test_support::GameWindowShot& run, bool withKillCamera) {
    const fs::path sceneFile = run.Content() / "scenes" / "missions" / "Mission_01.scene.json";
    nlohmann::json scene = Load(sceneFile);
    nlohmann::json& objects = scene["objects"];
    EraseNamed(objects, "Room 2");
    nlohmann::json* room = Named(objects, "Room 1");
    if (room)
        for (const char* gone : {"Bandit B", "Barrel", "CoverPlaces"}) EraseNamed((*room)["children"], gone);
    nlohmann::json* bandit = room ? Named((*room)["children"], "Bandit A") : nullptr;
    nlohmann::json* roomRules = room ? OfType(*room, "Room") : nullptr;
    nlohmann::json* path = Named(objects, "PlayerPath");
    nlohmann::json* navigation = Named(objects, "Navigation");
    if (!bandit || !roomRules || !path || !navigation || !OfType(*navigation, "NavMeshSurface"))
        return "Mission_01 lacks Room 1's bandit A, the player's path or the navigation";
    (*bandit)["position"] = {0, 0, -1.4};
    for (auto& component : (*bandit)["components"]) {
        const std::string type = component.value("$type", "");
        if (type == "AICharacter") component["m_MovementSpeed"] = 0;
        if (type == "NavMeshAgent") component["m_Speed"] = 0;
        if (type == "AlertController") component["m_AlertedMovementSpeed"] = 0;
    }
    (*roomRules)["m_NpcArray"] = nlohmann::json::array({(*bandit)["id"]});
    (*roomRules)["m_IsLevelCompletedOnLastEnemyKilled"] = true;
    (*roomRules)["m_LevelCompleteCallDelay"] = 1.0;
    for (auto& object : objects)
        if (object.value("name", "") == "PlayerStart" || object.value("template", "") == "Player") object["position"] = {0, 0, 11};
    // A straight run into the one room: the street's props and its bends past the room go too, and with
    // them the run's look-ahead shortened for the bends.
    EraseNamed(objects, "Street Run");
    for (auto& object : objects)
        if (object.value("template", "") == "Player")
            if (nlohmann::json* mover = OfType(object, "MoveAlongSpline")) mover->erase("m_LookAhead");
    (*path)["components"][0]["m_Knots"] = nlohmann::json::array({{{"m_Position", {0, 0, 11}}}, {{"m_Position", {0, 0, 48}}}});
    // The street lost the second room's props: its walkable area is baked from the scene as it loads.
    (*OfType(*navigation, "NavMeshSurface"))["m_BakedFile"] = "";
    Save(sceneFile, scene);

    const fs::path statsFile = run.Content() / "assets" / "enemies" / "Stats_BanditPistol.json";
    nlohmann::json stats = Load(statsFile);
    stats["MaxHealth"] = 1;
    Save(statsFile, stats);

    // The mission's start panel would stay over a scripted run's view: it goes.
    const fs::path hudFile = run.Content() / "templates" / "ui" / "PlayerHUD.json";
    nlohmann::json hud = Load(hudFile);
    nlohmann::json* panels = Named(hud["children"], "Mission Panels");
    if (!panels) return "PlayerHUD lacks its Mission Panels";
    EraseNamed((*panels)["children"], "Mission Start");
    Save(hudFile, hud);

    if (!withKillCamera) {
        const fs::path playerFile = run.Content() / "templates" / "player" / "Player.json";
        nlohmann::json player = Load(playerFile);
        if (!Named(player["children"], "Kill Camera Rig")) return "the Player template lacks its Kill Camera Rig";
        EraseNamed(player["children"], "Kill Camera Rig");
        Save(playerFile, player);
    }
    return "";
}

// With seed 2 the bot's shot leaves at frame 366 (6.1 s); the bullet's flight lasts its shortest, 1.8 s
// (108 frames), then the view stays on the kill camera for 2 s more until the mission-end screens cover
// it near frame 585. Frame 420 is mid-flight, about 0.9 s from either end: the only stretch where the
// bullet itself shows, and one the run's timing can move by many frames without leaving it.
constexpr int kFrame = 420;

std::optional<engine::render::ImageData> ShootLastShot(bool withKillCamera, std::string& error) {
    const test_support::GameWindowShot run(withKillCamera ? "kill-camera" : "kill-camera-none", DORVANE_CONTENT_DIR);
    error = MakeOneBanditMission(run, withKillCamera);
    if (!error.empty()) return std::nullopt;
    return run.ShootMidMission(DORVANE_EXECUTABLE, "360x640", kFrame, error, "--play-level 2 --script kill-all --seed 2");
}

// The bullet's pale brass, lit or shaded.
bool Bullet(Pixel p) { return p.r > 200 && p.g > 180 && p.b > 100 && p.r - p.b > 40; }
// The bandit's red shirt.
bool Shirt(Pixel p) { return p.r > 120 && p.r > p.g + 70 && p.r > p.b + 70; }
// The controls' dark blue fill.
bool ControlFill(Pixel p) { return p.b > p.r + 14 && p.b > 38 && p.b < 70 && p.r < 50; }
// The gun's near-black grey.
bool Gun(Pixel p) { return std::max({p.r, p.g, p.b}) < 60 && std::abs(p.b - p.r) < 12; }

TEST(KillCameraScreenshot, TheLastShotIsFollowedFromBehindTheBulletWithoutTheControlsOrTheGun) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string error;
    const auto follow = ShootLastShot(true, error);
    ASSERT_TRUE(follow) << error;
    const auto none = ShootLastShot(false, error);
    ASSERT_TRUE(none) << error;

    // The bullet close up in the middle of the view: only a camera behind it sees it.
    const double bullet = SharePixels(*follow, 0.25, 0.75, 0.45, 0.85, Bullet);
    EXPECT_GT(bullet, 0.01) << "the bullet shows in the middle of the kill camera's view (a change to mission 1's run, the player or "
                               "the bot can move or lose the seeded kill shot: time it again as the note above kFrame says)";
    EXPECT_LT(SharePixels(*none, 0.25, 0.75, 0.45, 0.85, Bullet), bullet / 10) << "the player's own view sees no bullet";
    // The bandit a step from the bullet fills much of the view below the mission's top bar.
    const double shirt = SharePixels(*follow, 0.0, 1.0, 0.15, 1.0, Shirt);
    EXPECT_GT(shirt, 0.2) << "the bandit fills the kill camera's view";
    EXPECT_LT(SharePixels(*none, 0.0, 1.0, 0.15, 1.0, Shirt), shirt / 4) << "from the player's spot the fallen bandit is small";
    // The reload button (and the rest of the controls) is gone, and so is the gun at the view's right edge.
    EXPECT_EQ(CountPixels(*follow, 0.5, 0.63, 0.84, 0.9, ControlFill), 0) << "the controls are hidden";
    EXPECT_GT(SharePixels(*none, 0.5, 0.63, 0.84, 0.9, ControlFill), 0.5) << "the player's view has its reload button";
    EXPECT_LT(SharePixels(*follow, 0.9, 1.0, 0.7, 0.95, Gun), 0.05) << "the gun is not in the kill camera's view";
    EXPECT_GT(SharePixels(*none, 0.9, 1.0, 0.7, 0.95, Gun), 0.5) << "the gun at the right edge of the player's view";
}
#endif

}  // namespace
