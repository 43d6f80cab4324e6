#pragma once
// The shipped game played headless, as `dorvane --headless --play-level N --script S [--seed K]` plays
// it: boot, main menu, the mission, back to the menu. The run's report comes back with the program's
// exit status as "exitCode".
#include "engine/app/CommandLine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/testing/Harness.h"
#include "game/GameModule.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace e2e {

// A seed seeds the game and the bot alike, as `--seed` does; without one the harness's own seed holds.
inline nlohmann::json PlayHeadlessMission(int level, const std::string& script, int frames,
                                          std::optional<std::uint64_t> seed = std::nullopt) {
    auto game = Dorvane::MakeGameModule();
    game->RegisterTypes();
    engine::testing::HarnessOptions harnessOptions;
    if (seed) harnessOptions.seed = *seed;
    engine::testing::Harness harness(harnessOptions);
    engine::RunOptions options;
    options.playLevel = level;
    options.script = script;
    options.frames = frames;
    options.seed = seed;
    game->Install(harness.GetEngine(), options);
    engine::RunSummary summary = engine::RunHeadless(harness.GetEngine(), *game, options);
    summary.report["exitCode"] = summary.exitCode;
    return summary.report;
}

}  // namespace e2e
