#pragma once
// What the fuzz targets share: quiet logs, a scratch directory in memory, and a way to fail loudly
// when an invariant breaks (libFuzzer keeps the input that did it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace dorvane_fuzz {

// Logs at error and below are dropped: the targets feed bad input on purpose.
void QuietLogs();

// A directory of this process's own, under /dev/shm when it exists (files written per input stay
// off the disk). Created once.
const std::filesystem::path& ScratchDirectory();

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Prints `what` and aborts, so libFuzzer saves the input as a crash.
[[noreturn]] void Broken(const std::string& what);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace dorvane_fuzz
