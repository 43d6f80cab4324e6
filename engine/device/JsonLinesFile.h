#pragma once
// Appends one JSON object per line to a file, flushed per line so a crash loses nothing written.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <fstream>

namespace engine::device {

class JsonLinesFile {
public:
    // Creates the parent directory when missing. A file that cannot be opened is reported once; lines
    // written to it afterwards are counted as dropped.
    explicit JsonLinesFile(std::filesystem::path path);

    void Append(const nlohmann::ordered_json& object);

    const std::filesystem::path& Path() const { return path; }
    std::size_t Written() const { return written; }
    std::size_t Dropped() const { return dropped; }

private:
    std::filesystem::path path;
    std::ofstream out;
    std::size_t written = 0;
    std::size_t dropped = 0;
};

}  // namespace engine::device
