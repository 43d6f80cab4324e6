#pragma once
// The game as the app runs it: its types, and what a headless run does and reports. With --play-level N
// a headless run boots, reaches the main menu, starts mission N through LevelManager::PlayLevel and ends
// once the mission is shown; the report lists the scenes in load order, the transition's cover and
// reveal times, the analytics events sent and the saved completed-level count. With --script
// "complete" or "fail" the run then plays the mission's outcome through the level manager (standing in
// for the mission's own controller) and returns to the main menu. With --script "kill-all" (what
// --autoplay plays) a bot plays the mission's own player through its input actions, seeded by --seed,
// and can lose; "hold-fire" never shoots and loses. The report's "mission" lists the rooms in order with
// their times, shots, hits, headshots and damage taken, the result and the objectives' progress.
#include "engine/app/GameModule.h"

#include <memory>

namespace Dorvane {

// Every framework and game type, for the app and for tests.
void RegisterGameTypes();

std::unique_ptr<engine::GameModule> MakeGameModule();

}  // namespace Dorvane
