#pragma once
// Appends one JSON object per line to a file, flushed per line so a crash loses nothing written. A file
// that would pass its size limit is rotated first: it becomes <name>.1 (replacing an older one) and a
// fresh file starts, so the data directory never grows without bound.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace engine::device {

class JsonLinesFile {
public:
    // Creates the parent directory when missing. A file that cannot be opened is reported once; lines
    // written to it afterwards are counted as dropped.
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    explicit JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes);

    void Append(const nlohmann::ordered_json& object);

    const std::filesystem::path& Path() const { return path; }
    std::size_t Written() const { return written; }
    std::size_t Dropped() const { return dropped; }
    std::size_t Rotations() const { return rotations; }

private:
    void Rotate();

    std::filesystem::path path;
    std::ofstream out;
    std::size_t written = 0;
    std::size_t dropped = 0;
    std::size_t rotations = 0;
    std::uintmax_t maxBytes;
    std::uintmax_t bytes = 0;  // the current file's size
};

}  // namespace engine::device
