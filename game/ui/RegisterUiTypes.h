#pragma once
// Registers the game's screens and windows with the field registry. Call once at start-up.
namespace Dorvane {
void RegisterGameUiTypes();
// Makes the main menu's pending-reward slot progression's reward recorder; again after each engine start,
// which clears the links.
void InstallRewardRecorder();
}  // namespace Dorvane
