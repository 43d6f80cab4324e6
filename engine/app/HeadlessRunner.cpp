/*
 * Plays a game without a window by stepping the engine with a fixed frame time, and turns the
 * outcome into a report and an exit code. RunHeadless loads the boot scene, then alternates engine
 * frames with the game's own hook until a limit, the game or a content error ends the run. Each
 * way out passes through FinishRun, which saves before it reports; StopForContentErrors adds the
 * content errors on top.
 */
#include "engine/app/HeadlessRunner.h"

#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/app/GameModule.h"
#include "engine/assets/AssetSystem.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/ReportedContentErrors.h"

#include <fmt/format.h>

namespace engine {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// 72000 frames of 1/60 second, used when no count was given.
constexpr int kDefaultFrameLimit = 60 * 60 * 20;  // twenty simulated minutes: a stuck run still ends
}  // namespace

nlohmann::json BaseReport(const Engine& engine) {
    nlohmann::json report;
    const World& world = engine.GetWorld();
    report["frames"] = engine.FrameCount();
    report["simulatedSeconds"] = world.GetTime().UnscaledTime();
    report["scenesLoaded"] = engine.Assets().LoadedSceneNames();
    report["warnings"] = log::WarningCount();
    report["errors"] = log::ErrorCount();
    return report;
}

// Replaces the whole report and the exit code, so anything a caller wants to add must come after
// this call.
void FinishRun(Engine& engine, const GameModule& game, RunSummary& summary) {
    // The last save waits a moment for a locked file, and its error counts in the report.
    const bool saved = engine.Prefs().Flush();
    summary.report = BaseReport(engine);
    game.WriteReport(engine, summary.report);
    summary.exitCode = game.ExitCode(engine);
    const PreferenceStoreStatus saves = engine.Prefs().Status();
    summary.report["saves"] = {{"file", saves.file},
                               {"savingOff", saves.savingOff},
                               {"unsavedChanges", saves.unsavedChanges},
                               {"error", saves.error}};
    if (!saved) {
        summary.report["saveError"] = fmt::format("{} change{} not saved to {}: {}", saves.unsavedChanges,
                                                  saves.unsavedChanges == 1 ? "" : "s", saves.file, saves.error);
        // A failure code from the game is kept; a failed save just turns success into 1.
        if (summary.exitCode == 0) summary.exitCode = 1;
    }
}

bool StopForContentErrors(Engine& engine, const GameModule& game, RunSummary& summary) {
    const std::vector<ContentError>& errors = ReportedContentErrors();
    if (errors.empty()) return false;
    // Must come before the fields below, since it overwrites the report and exit code they change.
    FinishRun(engine, game, summary);
    summary.report["contentError"] = errors.front().what();
    nlohmann::json all = nlohmann::json::array();
    for (const ContentError& error : errors) all.push_back(error.what());
    summary.report["contentErrors"] = all;
    summary.report["reachedEnd"] = false;
    summary.exitCode = 2;
    return true;
}

RunSummary RunHeadless(Engine& engine, GameModule& game, const RunOptions& options) {
    RunSummary summary;
    try {
        engine.Assets().LoadScene(game.BootScene());
    } catch (const ContentError& e) {
        ReportContentError(e);
    }
    if (StopForContentErrors(engine, game, summary)) return summary;
    // A count of 0 is valid: the boot scene loads, no frame runs and the report is still written.
    const int limit = options.frames >= 0 ? options.frames : kDefaultFrameLimit;
    // --frames N runs N frames; only a mission run (or a run without a count) ends when the game is done.
    const bool missionRun = options.playLevel.has_value() || options.autoplay || !options.script.empty();
    // With --frames 100 alone all 100 frames run, even if the game says it is finished; adding
    // --play-level 3 lets the mission end the run sooner.
    const bool endWhenDone = missionRun || options.frames < 0;
    for (int frame = 0; frame < limit; ++frame) {
        try {
            engine.Frame(kFrameSeconds);
            game.AfterFrame(engine);
        } catch (const ContentError& e) {
            ReportContentError(e);
        }
        // Looks at the reported list and not just at the catch above, because a check can report
        // an error without throwing.
        if (StopForContentErrors(engine, game, summary)) return summary;
        if (endWhenDone && game.Finished(engine)) break;
    }
    FinishRun(engine, game, summary);
    return summary;
}

}  // namespace engine
