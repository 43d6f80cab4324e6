/*
 * Moves pictures between disk and memory, with stb handling the formats. Reading loads the whole
 * file into a byte buffer and decodes from there; writing encodes into a byte buffer and then
 * stores it. Both set `error` only on failure, so it means something only after one.
 */
#include "engine/render/ImageFile.h"

#include <fmt/format.h>

// Private copies of the stb implementations: other modules may carry their own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_FILE_OPEN_WIDE
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <limits>

namespace engine::render {

namespace {
// stb passes encoded bytes here; context is the vector given to stbi_write_png_to_func, and
// appending keeps several chunks in order.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::optional<ImageData> ReadImageFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", path.string());
        return std::nullopt;
    }
    // The extra parentheses stop this from parsing as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = fmt::format("{}: empty or too large", path.string());
        return std::nullopt;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand to RGBA whatever the file holds; n gets the file's own channel
    // count, so it must not be used for the layout.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (data == nullptr) {
        error = fmt::format("{}: not a readable image ({})", path.string(), stbi_failure_reason());
        return std::nullopt;
    }
    ImageData image;
    image.width = w;
    image.height = h;
    image.channels = 4;
    // A 2 × 3 picture copies 24 bytes, after which stb's buffer can go.
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(data);
    return image;
}

bool WritePngFile(const std::filesystem::path& path, const ImageData& image, std::string& error) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                                 static_cast<std::size_t>(image.channels);
    // The sign tests run before the size test, since a negative side makes expected meaningless.
    // Surplus bytes in pixels are accepted and ignored.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) || image.pixels.size() < expected) {
        error = fmt::format("{}: nothing to write", path.string());
        return false;
    }
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(Append, &png, image.width, image.height, image.channels, image.pixels.data(),
                               image.width * image.channels) == 0) {
        error = fmt::format("{}: PNG encoding failed", path.string());
        return false;
    }
    // Opened only once encoding has succeeded, because trunc empties an existing file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        error = fmt::format("{}: cannot be written", path.string());
        return false;
    }
    return true;
}

}  // namespace engine::render
