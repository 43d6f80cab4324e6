#pragma once
// Reading and writing pictures: PNG (and the other formats stb_image reads) to RGBA8, and RGB or RGBA
// pixels to PNG. Rows run top-down in ImageData, as in the files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct ImageData {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;
};

// RGBA8; nullopt with `error` naming the file and the reason.
std::optional<ImageData> ReadImageFile(const std::filesystem::path& path, std::string& error);
// Writes `image` (3 or 4 channels) as PNG; false with `error` on failure.
bool WritePngFile(const std::filesystem::path& path, const ImageData& image, std::string& error);

}  // namespace engine::render
