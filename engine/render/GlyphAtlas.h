#pragma once
// Glyphs rasterised with stb_truetype into single-channel OpenGL pages, on first use. Each font is
// rasterised at a few pixel sizes (the nearest size at or above the one asked for, up to a cap) and
// scaled from there, so text stays sharp at the sizes a phone UI uses without a page per size.
// Every page keeps a white block, so underlines and strike-throughs draw from the same texture.
#include "engine/base/Math.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Font;
}

namespace engine::render {

struct GlyphQuad {
    GLuint texture = 0;
    // Offsets from the pen on the baseline, in the rasterised size's pixels, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool empty = true;  // a space or a glyph the font lacks a shape for
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The size glyphs for `pixelSize` are rasterised at.
    static int RasterSize(float pixelSize);
    // nullptr when the font has no glyph data (the fixed-metrics stand-in).
    const GlyphQuad* Glyph(const Font& font, char32_t codepoint, int rasterSize);
    // A white texel block on the page glyphs of this font and size live on (for lines).
    bool WhiteBlock(const Font& font, int rasterSize, GLuint& texture, Vec2& uv);
    std::size_t PageCount() const { return m_pageCount; }
    void Clear();

private:
    struct Face;
    struct Page;
    struct Sized;
    Face* FaceFor(const Font& font);
    Sized& SizedFor(Face& face, int rasterSize);
    Page& NewPage(Sized& sized);

    std::unordered_map<std::string, std::unique_ptr<Face>> m_faces;
    std::size_t m_pageCount = 0;
};

}  // namespace engine::render
