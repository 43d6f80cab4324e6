// dorvane: the game. A window when asked (the default with a display), otherwise --headless.
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/app/GameModule.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/WindowRunner.h"
#include "engine/base/Log.h"
#include "engine/prefs/DataDirectory.h"

#ifdef DORVANE_HAS_GAME
#include "game/GameModule.h"
#endif

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

namespace {

// Picks the game module at compile time, reads the command line, builds one engine and runs the
// module in a window or headless, then turns the run's JSON report into console text, an optional
// file and the process exit code. Both runners yield the same kind of RunSummary, so all handling
// after the run is shared. The order in main matters: the module comes first because the script
// check needs its script list, both directories are settled before the engine is built from the
// config, and types are registered before the engine exists.
std::unique_ptr<engine::GameModule> MakeGame() {
#ifdef DORVANE_HAS_GAME
    return Dorvane::MakeGameModule();
#else
    return std::make_unique<engine::GameModule>();
#endif
}

// Optional parts are read with a default or behind a contains check, so a run without a mission or
// saves still prints a summary and just leaves those lines out.
void PrintSummary(const nlohmann::json& report) {
    std::cout << "dorvane: " << report.value("frames", 0) << " frames, " << report.value("simulatedSeconds", 0.0)
              << " s simulated";
    if (report.contains("scenesLoaded")) std::cout << ", scenes " << report["scenesLoaded"].dump();
    std::cout << ", " << report.value("warnings", 0) << " warnings, " << report.value("errors", 0) << " errors\n";
    if (report.contains("sceneOrder")) std::cout << "  scenes in order: " << report["sceneOrder"].dump() << "\n";
    // The is_object check matters when the key is present but null: value() throws on JSON that is
    // not an object.
    if (report.contains("mission") && report["mission"].is_object()) {
        const auto& mission = report["mission"];
        std::cout << "  mission " << report.value("playLevel", 0) << ": " << mission.value("result", std::string("?")) << "\n";
        if (mission.contains("rooms"))
            for (const auto& room : mission["rooms"])
                std::cout << "    " << room.value("room", std::string("?")) << ": " << room.value("banditsKilled", 0)
                          << " bandits in " << room.value("seconds", 0.0) << " s, " << room.value("shots", 0) << " shots, "
                          << room.value("hits", 0) << " hits, " << room.value("headshots", 0) << " headshots, "
                          << room.value("damageTaken", 0) << " damage taken\n";
        if (mission.contains("objectives"))
            for (const auto& objective : mission["objectives"])
                // Progress past the target (four headshots of two) shows as the target reached.
                std::cout << "    objective \"" << objective.value("text", std::string()) << "\": "
                          << std::min(objective.value("progress", 0), objective.value("target", 0)) << "/" << objective.value("target", 0)
                          << (objective.value("completed", false) ? " done" : "") << "\n";
    }
    if (report.contains("savedCompletedLevels"))
        std::cout << "  completed missions saved: " << report["savedCompletedLevels"] << "\n";
    if (report.contains("saves") && report["saves"].value("savingOff", false))
        std::cout << "  saving is off: " << report["saves"].value("error", std::string()) << "\n";
    if (report.contains("saveError"))
        std::cout << "  saving failed: " << report["saveError"].get<std::string>() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    engine::ParseResult parsed = engine::ParseCommandLine(argc, argv);
    auto game = MakeGame();
    // Help is handled before parsed.error, so when both are set the help text wins and the exit
    // code is 0.
    if (parsed.help) {
        std::cout << engine::Help(game->Scripts());
        return 0;
    }
    // The script is checked only when parsing left no error, so a parse error is not overwritten
    // by a later one.
    if (parsed.error.empty()) parsed.error = engine::CheckScript(parsed.options.script, game->Scripts());
    if (!parsed.error.empty()) {
        std::cerr << "dorvane: " << parsed.error << "\n" << engine::Usage() << "(dorvane --help lists every flag)\n";
        // Exit codes set here tell causes apart: 64 for a bad command line, 2 for a missing
        // content directory, 1 for a data directory, screenshot or report that failed.
        return 64;
    }
    engine::RunOptions& options = parsed.options;
    if (options.quiet) engine::log::SetFilter(engine::LogLevel::Warning);

    engine::EngineConfig config;
    config.contentDir = options.contentDir.empty() ? std::filesystem::path(DORVANE_CONTENT_DIR) : std::filesystem::path(options.contentDir);
    config.dataDir = options.dataDir.empty() ? engine::DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    config.seed = options.seed;
    config.window = !options.headless;
    // The error_code overload does not throw, so a path that cannot be examined ends in the same
    // message and exit as one that is missing.
    if (std::error_code ec; !std::filesystem::is_directory(config.contentDir, ec)) {
        std::cerr << "dorvane: the content directory " << config.contentDir.string() << " does not exist\n";
        return 2;
    }
    if (!engine::EnsureDirectory(config.dataDir)) return 1;

    game->RegisterTypes();
    // Declared after the module, so it is destroyed first and the module is still alive while the
    // engine shuts down.
    engine::Engine engine(config);
    game->Install(engine, options);

    engine::RunSummary summary;
    bool ran = false;
    if (!options.headless) {
        engine::WindowRunResult windowed = engine::RunWindowed(engine, *game, options);
        // A window that fails to open is not fatal by itself: ran stays false and the headless run
        // below takes over. Only a requested screenshot turns it into an error, since headless
        // draws nothing.
        if (windowed.opened) {
            summary = std::move(windowed.summary);
            ran = true;
        } else if (!options.screenshotPath.empty()) {
            std::cerr << "dorvane: a screenshot needs a window, and none opened: " << windowed.error << "\n";
            return 1;
        } else {
            std::cerr << "dorvane: no window (" << windowed.error << "); running headless\n";
        }
    } else if (!options.screenshotPath.empty()) {
        std::cerr << "dorvane: --screenshot draws in a window; it does nothing with --headless\n";
    }
    if (!ran) summary = engine::RunHeadless(engine, *game, options);
    if (!options.reportPath.empty()) {
        std::ofstream out(options.reportPath);
        out << summary.report.dump(2) << "\n";
        // Closing before the test flushes buffered output, so a failed write is caught as well as
        // a path that could not be opened.
        out.close();
        if (!out) {
            std::cerr << "dorvane: could not write the report to " << options.reportPath << "\n";
            // A non-zero code from the run itself is kept; only a successful run is turned into a
            // failure.
            if (summary.exitCode == 0) summary.exitCode = 1;
        }
    }
    if (summary.report.contains("contentErrors"))
        for (const auto& error : summary.report["contentErrors"]) std::cerr << "dorvane: content error: " << error.get<std::string>() << "\n";
    PrintSummary(summary.report);
    return summary.exitCode;
}
