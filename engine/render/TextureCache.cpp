/*
 * Loads sprite pictures into OpenGL textures by id and remembers every outcome, failures included,
 * until Clear. The constructor already uploads the two built-in textures and the destructor
 * deletes them, so both need a current GL context. Sprite is the way in: it checks the id, reads
 * the file, and hands the pixels to Upload.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"

#include <cmath>
#include <vector>

namespace engine::render {

namespace {
bool SafeId(std::string_view id) {
    // Emptiness is tested first because front() needs a character. "icons/star" passes; ".." is
    // refused anywhere, so "a..b" fails too.
    return !id.empty() && id.find("..") == std::string_view::npos && id.front() != '/' && id.find('\\') == std::string_view::npos;
}
}  // namespace

GLuint TextureCache::Upload(int width, int height, const unsigned char* rgba, bool smooth) {
    // Flip to bottom-up so texture v = 0 is the picture's bottom edge, as UI rects are y-up.
    std::vector<unsigned char> flipped(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + static_cast<std::size_t>(height - 1 - y) * row, row, flipped.data() + static_cast<std::size_t>(y) * row);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // There are no mipmaps, and the default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Leaves no 2D texture bound on the active unit, so a caller loading a sprite midway through
    // drawing must bind its own again.
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

TextureCache::TextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    m_white = Upload(1, 1, white, false);
    constexpr int kDot = 32;
    std::vector<unsigned char> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Measures from pixel centres, so the dot is symmetric: x = 0 gives -0.96875 and x =
            // 31 gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            unsigned char* p = &dot[static_cast<std::size_t>((y * kDot + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // The root keeps the dot fuller towards its rim: at distance 0.75, a is 0.25 and alpha
            // becomes 128. Corners beyond distance 1 are transparent.
            p[3] = static_cast<unsigned char>(std::lround(std::sqrt(a) * 255.0f));
        }
    m_dot = Upload(kDot, kDot, dot.data(), true);
}

TextureCache::~TextureCache() {
    Clear();
    glDeleteTextures(1, &m_white);
    glDeleteTextures(1, &m_dot);
}

void TextureCache::SetContentDirectory(std::filesystem::path directory) {
    // Setting the same directory again keeps the loaded sprites; another one drops them, as ids
    // then name other files.
    if (directory == m_directory) return;
    Clear();
    m_directory = std::move(directory);
}

// Texture names and Sprite references handed out earlier are invalid afterwards, and failed ids
// are tried again.
void TextureCache::Clear() {
    for (auto& [id, info] : m_sprites)
        if (info.texture != 0) glDeleteTextures(1, &info.texture);
    m_sprites.clear();
}

const TextureInfo& TextureCache::Sprite(std::string_view id) {
    auto it = m_sprites.find(std::string(id));
    if (it != m_sprites.end()) return it->second;
    TextureInfo info;
    if (!SafeId(id)) {
        log::Warning("sprite \"{}\": not a sprite id (a name under sprites/ without ..)", id);
    } else {
        const auto path = m_directory / "sprites" / (std::string(id) + ".png");
        std::string error;
        if (auto image = ReadImageFile(path, error)) {
            info.texture = Upload(image->width, image->height, image->pixels.data(), true);
            info.width = image->width;
            info.height = image->height;
        } else {
            log::Warning("sprite \"{}\": {}", id, error);
        }
    }
    // A failure is stored with texture 0, so later calls neither warn nor touch the disk. The
    // reference survives further insertions, as map elements do not move.
    return m_sprites.emplace(std::string(id), info).first->second;
}

}  // namespace engine::render
