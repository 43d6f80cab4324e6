#pragma once
// Where the game keeps the player's files on Linux. The app may override it with --data-dir.
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/dorvane when that is an absolute path, otherwise ~/.local/share/dorvane.
std::filesystem::path DefaultDataDirectory();

// Creates `directory` and its parents. Logs and returns false when it cannot (or a file is in the way).
bool EnsureDirectory(const std::filesystem::path& directory);

}  // namespace engine
