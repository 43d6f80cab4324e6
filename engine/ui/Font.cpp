/*
 * Reads font metrics with stb_truetype, caches fonts by name and converts between UTF-8 and code
 * points. Metrics are stored in ems and multiplied by the requested size, so one loaded font
 * serves all sizes. The library loads a font on first request and falls back from the named font
 * to the default one, which itself ends in fixed metrics. Glyph lookups fill a cache inside the
 * font even through const methods, so sharing a font between threads needs outside locking.
 */
#include "engine/ui/Font.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {

// Defined here so that the header does not need stb_truetype.
struct Font::Info {
    stbtt_fontinfo font;
};

// Must be in this file, where Info is complete, because unique_ptr<Info> needs the full type to
// delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log::Error("font {}: cannot open the file", path);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->m_path = path;
    // stb_truetype keeps a pointer into these bytes instead of a copy, so m_data must not change
    // or be freed while m_info is in use.
    font->m_data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    auto info = std::make_unique<Info>();
    const unsigned char* data = font->m_data.data();
    // stb_truetype does not check lengths, so a file shorter than the 12-byte font header is
    // rejected before it is read.
    int offset = font->m_data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info->font, data, offset)) {
        log::Error("font {}: not a TrueType font", path);
        return nullptr;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &lineGap);
    // The scale for a size of 1 em. With 2048 units per em, an ascent of 1536 units becomes 0.75.
    font->m_emScale = stbtt_ScaleForMappingEmToPixels(&info->font, 1.0f);
    font->m_ascent = static_cast<float>(ascent) * font->m_emScale;
    font->m_descent = static_cast<float>(descent) * font->m_emScale;
    font->m_lineGap = static_cast<float>(lineGap) * font->m_emScale;
    font->m_info = std::move(info);
    return font;
}

std::shared_ptr<Font> Font::Fallback() {
    // m_info stays null, so the header's default ascent and descent apply and glyph lookups take
    // the fixed branch.
    std::shared_ptr<Font> font(new Font());
    font->m_path = "<fixed metrics>";
    return font;
}

int Font::GlyphIndex(char32_t codepoint) const {
    auto it = m_glyphs.find(codepoint);
    if (it != m_glyphs.end()) return it->second.first;
    int glyph = 0;
    float advance = 0.5f;
    if (m_info) {
        // Gives 0 for a character the font lacks; the advance is then that of the missing-glyph
        // shape.
        glyph = stbtt_FindGlyphIndex(&m_info->font, static_cast<int>(codepoint));
        int advanceUnits = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&m_info->font, glyph, &advanceUnits, &bearing);
        advance = static_cast<float>(advanceUnits) * m_emScale;
    }
    m_glyphs.emplace(codepoint, std::make_pair(glyph, advance));
    return glyph;
}

float Font::Advance(char32_t codepoint, float size) const {
    // Called for its side effect: it puts the entry in the cache, so at() below finds it. With
    // fixed metrics, size 20 gives 0.5 * 20 = 10.
    GlyphIndex(codepoint);
    return m_glyphs.at(codepoint).second * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (!m_info) return 0.0f;
    // The kerning comes in font units, hence the scaling by m_emScale and then by size.
    int kern = stbtt_GetGlyphKernAdvance(&m_info->font, GlyphIndex(left), GlyphIndex(right));
    return static_cast<float>(kern) * m_emScale * size;
}

// ---- library ----

namespace {
struct LibraryState {
    std::string directory = "content/fonts";
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::shared_ptr<Font> defaultFont;
};
LibraryState& State() {
    static LibraryState state;
    return state;
}
// Registers a reset hook that empties the library's caches.
const StaticResetRegistration g_reset{"ui.FontLibrary", [] { FontLibrary::Clear(); }};

std::shared_ptr<Font> LoadDefault() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> candidates;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(State().directory, ec))
        if (entry.path().extension() == ".ttf") candidates.push_back(entry.path());
    // Directory order is unspecified; sorting makes the same folder give the same default font.
    std::sort(candidates.begin(), candidates.end());
    // Quiet probes: a missing content font is normal, the system font is the documented fallback.
    for (const fs::path& p : candidates)
        if (auto font = Font::Load(p.string())) return font;
    if (fs::exists(FontLibrary::kSystemFallback, ec))
        if (auto font = Font::Load(FontLibrary::kSystemFallback)) return font;
    log::Warning("no font in {} and no {}: text uses fixed metrics", State().directory, FontLibrary::kSystemFallback);
    return Font::Fallback();
}
}  // namespace

std::shared_ptr<Font> FontLibrary::Get(std::string_view name) {
    LibraryState& state = State();
    if (name.empty()) {
        if (!state.defaultFont) state.defaultFont = LoadDefault();
        return state.defaultFont;
    }
    auto it = state.fonts.find(name);
    if (it != state.fonts.end()) return it->second;
    std::string path(name);
    if (!path.ends_with(".ttf")) path = state.directory + "/" + path + ".ttf";
    std::error_code ec;
    std::shared_ptr<Font> font = std::filesystem::exists(path, ec) ? Font::Load(path) : nullptr;
    if (!font) {
        log::Warning("font \"{}\" not found at {}: using the default font", name, path);
        font = Get();
    }
    // The default is stored under the failed name as well, so the lookup and its warning are not
    // repeated until Clear.
    state.fonts.emplace(std::string(name), font);
    return font;
}

void FontLibrary::SetDirectory(std::string directory) {
    // Cached names were resolved against the old folder, so they are dropped. Callers that hold a
    // shared_ptr keep their font.
    Clear();
    State().directory = std::move(directory);
}

const std::string& FontLibrary::Directory() { return State().directory; }

void FontLibrary::Clear() {
    State().fonts.clear();
    State().defaultFont.reset();
}

// ---- UTF-8 ----

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each input byte yields at most one code point, so this is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. C3 A9 gives 3,
        // then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Moves on by one byte only, so a valid character after a broken sequence is kept: E2
            // 82 41 gives two U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Picks the shortest form by range and puts six bits in each continuation byte: U+20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine
