#pragma once
// Runs the game without a window on a manual clock: 60 frames per simulated second, as fast as the
// machine allows, and reports what happened.
#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class GameModule;
struct RunOptions;

struct RunSummary {
    int exitCode = 0;
    nlohmann::json report;
};

// Loads the game's boot scene and steps frames until the frame limit or the game says it is done.
// A content error (the boot scene's, or one reported later by a check) ends the run with exit code 2
// and the errors in the report.
RunSummary RunHeadless(Engine& engine, GameModule& game, const RunOptions& options);

// The summary of a run stopped by the content errors reported so far: exit code 2, "contentError" the
// first, "contentErrors" all of them. False (and nothing changed) while none was reported.
bool StopForContentErrors(Engine& engine, const GameModule& game, RunSummary& summary);

// Ends a run that played: the last save, the report (the game's fields and what the store holds) and the
// exit code, which is non-zero when progress could not be saved.
void FinishRun(Engine& engine, const GameModule& game, RunSummary& summary);

// The report fields every run has: frames, simulated seconds, scenes loaded, warnings and errors.
nlohmann::json BaseReport(const Engine& engine);

}  // namespace engine
