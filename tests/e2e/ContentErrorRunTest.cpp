// A pack the game cannot go on with ends a headless run with status 2, naming the file and the field,
// instead of waiting out its frame limit at a menu that never opens.
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveMigration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A private copy of the whole pack, so that a case can break a file without touching the project's
// content. An old copy goes first because fs::copy without an overwrite option fails on files that
// exist.
fs::path CopyOfTheContent(const std::string& name) {
    const fs::path copy = fs::temp_directory_path() / ("dorvane-content-error-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::copy(engine::testing::Harness::ProjectContent(), copy, fs::copy_options::recursive);
    return copy;
}

// The inner block closes the input before the same path is opened for writing, which truncates it.
// The ordered Json type keeps the keys in the file's order, and the temporary stream is closed by
// the end of its statement, before a game reads the file.
void EditJson(const fs::path& file, const std::function<void(Json&)>& edit) {
    Json json;
    {
        std::ifstream in(file);
        json = Json::parse(in);
    }
    edit(json);
    std::ofstream(file) << json.dump(1);
}

// The first component of this type anywhere in a scene tree.
Json* FindComponent(Json& node, const std::string& type) {
    // Depth first, the node itself before its children. The pointer leads into the given tree, so
    // an edit through it changes that tree; null means no such component.
    if (node.is_object() && node.value("$type", std::string()) == type) return &node;
    if (node.is_object() || node.is_array())
        for (auto& child : node)
            if (Json* found = FindComponent(child, type)) return found;
    return nullptr;
}

struct GameRun {
    nlohmann::json report;
    int exitCode = 0;
};

// Plays the game inside this process on in-memory preferences, with a fixed seed. beforeBoot is
// called once the engine exists and before the run starts, so values it writes to PlayerPrefs are
// there when the game boots.
GameRun RunGame(const fs::path& content, engine::RunOptions options, const std::function<void()>& beforeBoot = {}) {
    auto game = Dorvane::MakeGameModule();
    game->RegisterTypes();
    engine::EngineConfig config;
    config.contentDir = content;
    config.inMemoryPrefs = true;
    config.recordingServices = true;
    config.seed = 5;
    engine::Engine engine(config);
    game->Install(engine, options);
    if (beforeBoot) beforeBoot();
    engine::RunSummary summary = engine::RunHeadless(engine, *game, options);
    return {summary.report, summary.exitCode};
}

TEST(ContentErrorRun, APackTheGameCannotGoOnWithExitsTwoNamingFileAndField) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(Json&)> edit;
        std::optional<int> playLevel;
        const char* expected;
    };
    // The first two break what boot itself needs, so no level is asked for. The other two name a
    // level whose scene is broken, and level numbers run one ahead of the mission files: level 3
    // plays Mission_02, level 2 Mission_01. The expected text is only a part of the error, so it
    // may leave out leading directories.
    const Case cases[] = {
        {"empty-collection", "assets/levels/LevelCollection.json", [](Json& j) { j["Levels"] = Json::array(); }, std::nullopt,
         "assets/levels/LevelCollection.json: Levels: the collection has no level"},
        {"no-collection", "assets/levels/LevelManager.json", [](Json& j) { j["LevelCollection"] = nullptr; }, std::nullopt,
         "LevelManager.json: LevelManager.LevelCollection: not set"},
        {"broken-mission", "scenes/missions/Mission_02.scene.json",
         [](Json& j) { j["objects"][0]["components"][0]["m_StartMissionAfter"] = "soon"; }, 3,
         "Mission_02.scene.json: Mission 02/LevelController.m_StartMissionAfter: expected a number"},
        {"room-without-bandits", "scenes/missions/Mission_01.scene.json",
         [](Json& j) { (*FindComponent(j, "Room"))["m_NpcArray"] = Json::array(); }, 2,
         "scenes/missions/Mission_01.scene.json: Room 1.m_NpcArray: the room has no bandit"},
    };
    for (const Case& c : cases) {
        const fs::path content = CopyOfTheContent(c.name);
        EditJson(content / c.file, c.edit);
        engine::RunOptions options;
        options.playLevel = c.playLevel;
        const GameRun run = RunGame(content, options);
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.report.dump(1).substr(0, 2000);
        const std::string error = run.report.value("contentError", std::string());
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // At 60 frames a second this allows 10 seconds.
        EXPECT_LT(run.report.value("frames", 0), 600) << c.name << ": the run waited instead of stopping";
        fs::remove_all(content);
    }
}

TEST(ContentErrorRun, ASavedCountAboveTheLevelsIsClampedWithAWarning) {
    engine::RunOptions options;
    options.autoplay = true;
    options.frames = 60 * 120;
    // Created before the run, so that it is listening when the warning is logged.
    engine::LogCapture log;
    const GameRun run = RunGame(engine::testing::Harness::ProjectContent(), options, [] {
        engine::PlayerPrefs::SetInt(Dorvane::LevelManager::kTotalLevelCompletedKey, 99);
        // Marks the save as current, so that the migration does not renumber the 99 before it is
        // clamped.
        engine::PlayerPrefs::SetInt(Dorvane::SaveMigration::kVersionKey, Dorvane::SaveMigration::kCurrentVersion);
    });
    std::ifstream collectionFile(fs::path(engine::testing::Harness::ProjectContent()) / "assets/levels/LevelCollection.json");
    // Counted from the pack, so the test still holds when levels are added. With 10 levels, the
    // saved 99 would be read as 10 and level 10 played again.
    const int last = static_cast<int>(nlohmann::json::parse(collectionFile)["Levels"].size());
    ASSERT_LT(last, 99);
    EXPECT_EQ(run.exitCode, 0) << run.report.dump(1).substr(0, 2000);
    EXPECT_EQ(run.report["playLevel"], last) << "the last mission is offered again";
    const std::string levels = std::to_string(last);
    EXPECT_TRUE(log.Contains("saved TotalLevelCompletedKey is 99, above the " + levels + " levels; read as " + levels,
                             engine::LogLevel::Warning));
}

}  // namespace
