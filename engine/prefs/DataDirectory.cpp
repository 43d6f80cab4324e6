/*
 * Picks the per-user data directory from the environment, falling back to the account database and
 * then the working directory, and creates directories on request.
 */
#include "engine/prefs/DataDirectory.h"

#include "engine/base/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // pw_dir points into buffer, so it is turned into a path before buffer goes away. A failed
    // lookup falls through to the working directory.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    // The XDG rules say a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "dorvane";
    return HomeDirectory() / ".local" / "share" / "dorvane";
}

bool EnsureDirectory(const std::filesystem::path& directory) {
    // An empty path names nothing to create, so it counts as success.
    if (directory.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(directory, ec)) return true;
    std::filesystem::create_directories(directory, ec);
    // ec can be clear while the path is still no directory, hence the second check.
    if (ec || !std::filesystem::is_directory(directory)) {
        log::Error("Cannot create the data directory {}: {}", directory.string(),
                   ec ? ec.message() : std::string("a file is in the way"));
        return false;
    }
    return true;
}

}  // namespace engine
