#pragma once
// Runs the game in an SDL2 window with OpenGL: the same frame loop as the headless runner
// (Engine::Frame, then the game's AfterFrame) on the real clock, paced at the game's target frame rate
// (60 when it sets none), drawn by the render module. Closing the window quits (and, with --autoplay or
// --script, the game saying it is done). The backquote key shows and hides the debug console.
//
// With a screenshot path the window is hidden, every frame advances 1/60 s on a manual clock as fast as
// the machine allows, and after the frame limit the last frame is written as a PNG.
#include "engine/app/HeadlessRunner.h"

#include <string>

namespace engine {

class Engine;
class GameModule;
struct RunOptions;

struct WindowRunResult {
    bool opened = false;  // false: no window or no OpenGL 3.3 (`error` says why); nothing ran
    std::string error;
    RunSummary summary;
};

WindowRunResult RunWindowed(Engine& engine, GameModule& game, const RunOptions& options);

}  // namespace engine
