#pragma once
// Registers the game's screens and windows with the field registry. Call once at start-up.
namespace Dorvane {
void RegisterGameUiTypes();
}  // namespace Dorvane
