#pragma once
// A TrueType font's metrics for text layout (advances, kerning, ascent, descent, line gap), read with
// stb_truetype. Sizes are em sizes in canvas units. The renderer rasterises from the same file (Path()).
// Fonts come from the content's font folder, else the system's DejaVu Sans; when neither exists a
// fixed-metrics stand-in keeps layout working (and says so once in the log).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Font {
public:
    // Reads a .ttf file; nullptr (with a logged error) when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path);
    // Metrics without glyph data: every character half an em wide.
    static std::shared_ptr<Font> Fallback();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return m_path; }
    const std::vector<unsigned char>& Data() const { return m_data; }
    bool HasGlyphData() const { return m_info != nullptr; }

    float Ascent(float size) const { return m_ascent * size; }
    float Descent(float size) const { return m_descent * size; }  // below the baseline: negative
    float LineGap(float size) const { return m_lineGap * size; }
    float LineHeight(float size) const { return (m_ascent - m_descent + m_lineGap) * size; }
    float Advance(char32_t codepoint, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;

private:
    struct Info;
    Font() = default;
    int GlyphIndex(char32_t codepoint) const;

    std::string m_path;
    std::vector<unsigned char> m_data;
    std::unique_ptr<Info> m_info;
    float m_emScale = 0.0f;  // font units to ems
    float m_ascent = 0.8f, m_descent = -0.2f, m_lineGap = 0.0f;  // in ems
    mutable std::unordered_map<char32_t, std::pair<int, float>> m_glyphs;  // glyph index, advance in ems
};

class FontLibrary {
public:
    // "" gives the default font; a name is looked up as NAME.ttf in the font folder (or used as a path
    // when it ends in .ttf). An unknown name logs a warning and gives the default.
    static std::shared_ptr<Font> Get(std::string_view name = {});
    static void SetDirectory(std::string directory);
    static const std::string& Directory();
    static constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static void Clear();
};

// Decodes UTF-8; malformed bytes come out as U+FFFD, one per byte.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
