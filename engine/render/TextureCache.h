#pragma once
// Sprites as OpenGL textures, loaded on first use from <content>/sprites/<id>.png (an id may name a
// sub-folder: "icons/star"). A sprite that is missing or unreadable is reported once, naming the file,
// and draws as a plain tinted rectangle. Also holds the built-in white and soft-dot textures.
#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::render {

struct TextureInfo {
    GLuint texture = 0;  // 0: none (draw untextured)
    int width = 0;
    int height = 0;
};

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void SetContentDirectory(std::filesystem::path directory);
    const TextureInfo& Sprite(std::string_view id);
    GLuint White() const { return m_white; }
    // A round dot with soft edges, for untextured particles.
    GLuint Dot() const { return m_dot; }
    void Clear();

    // Uploads RGBA8 rows (top-down); the returned texture samples bottom-up like every GL texture.
    static GLuint Upload(int width, int height, const unsigned char* rgba, bool smooth);

private:
    std::filesystem::path m_directory;
    std::unordered_map<std::string, TextureInfo> m_sprites;
    GLuint m_white = 0;
    GLuint m_dot = 0;
};

}  // namespace engine::render
