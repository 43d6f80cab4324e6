#pragma once
// The `dorvane` command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A left-button click of the mouse at a frame of the run, in window pixels from the top-left corner.
struct ScriptedClick {
    int frame = 0;
    int x = 0, y = 0;
};

struct RunOptions {
    bool headless = false;
    bool autoplay = false;
    int frames = -1;                 // headless: stop after this many frames (-1: until the game quits)
    std::string contentDir;          // default: the content/ folder next to the build
    std::string dataDir;             // default: $XDG_DATA_HOME/dorvane
    std::optional<std::uint64_t> seed;
    std::string reportPath;
    std::optional<int> playLevel;    // boot, reach the main menu, then start this mission
    std::string script;              // scripted player for headless runs ("kill-all", ...)
    int width = 540, height = 960;   // window size (portrait phone aspect)
    std::string screenshotPath;
    bool quiet = false;
    std::vector<ScriptedClick> clicks;  // window runs: played by the mouse at these frames
};

struct ParseResult {
    RunOptions options;
    std::string error;  // empty when the line was understood
    bool help = false;
};

// A screenshot run without --frames draws this many frames (one simulated second) and writes the last.
inline constexpr int kDefaultScreenshotFrames = 60;

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string Usage();
// Every flag with its meaning, and the scripts the game offers (name, what it does).
std::string Help(const std::vector<std::pair<std::string, std::string>>& scripts);
// Empty when `script` (if any) is one of `scripts`; otherwise the error to print.
std::string CheckScript(const std::string& script, const std::vector<std::pair<std::string, std::string>>& scripts);

}  // namespace engine
