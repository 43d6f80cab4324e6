/*
 * Holds the helpers the fuzz targets lean on: one silences the log, one gives each process its own
 * directory, one replaces a file's content, and one turns a broken invariant into an abort.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/base/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace dorvane_fuzz {

void QuietLogs() { engine::log::SetFilter(engine::LogLevel::Off); }

const std::filesystem::path& ScratchDirectory() {
    static const std::filesystem::path directory = [] {
        std::error_code ec;
        // The error_code overload makes a failed lookup count as "no such directory" instead of
        // throwing, which selects the system's temporary directory.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        // The process id keeps fuzzers running side by side apart; since ids are reused, a
        // leftover directory of the same name is cleared before use.
        std::filesystem::path made = base / ("dorvane-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(made, ec);
        std::filesystem::create_directories(made);
        // Left behind only by a crash; a clean exit removes it.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDirectory(), ignored);
        });
        return made;
    }();
    return directory;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    // An ofstream does not create missing folders, so the parents are made first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace dorvane_fuzz
