/*
 * Rasterises font glyphs on demand and packs them into single-channel texture pages, kept per font
 * path and raster size. A lookup goes from font to face to size and then to the cached glyph; a
 * miss draws the bitmap and uploads it to the size's newest page. Each page also carries a small
 * white block, so solid shapes can be drawn from the same texture as text. Creating pages, adding
 * glyphs and clearing all make GL calls and need the context current.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/base/Log.h"
#include "engine/ui/Font.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
// Must stay in ascending order, because RasterSize takes the first entry that is large enough.
constexpr int kRasterSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
// Empty texels between neighbours, so linear filtering at a glyph's edge does not pick up the next
// one.
constexpr int kPadding = 1;
constexpr int kWhite = 4;  // the white block's edge in texels
}  // namespace

struct GlyphAtlas::Page {
    GLuint texture = 0;
    // The first glyph starts to the right of the white block: the block fills texels 1 to 4, texel
    // 5 is the gap, and x begins at 4 + 2 = 6.
    int x = kWhite + kPadding * 2, y = 0, rowHeight = kWhite + kPadding;
};

struct GlyphAtlas::Sized {
    int rasterSize = 0;
    float scale = 0.0f;
    std::vector<Page> pages;
    std::unordered_map<char32_t, GlyphQuad> glyphs;
};

struct GlyphAtlas::Face {
    std::vector<unsigned char> data;
    // Points into data, so those bytes must stay unchanged for as long as the face is used.
    stbtt_fontinfo info{};
    bool valid = false;
    std::unordered_map<int, Sized> sizes;
};

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() { Clear(); }

// Glyph pointers handed out earlier dangle after this, and the texture names stored in copied
// quads are no longer valid.
void GlyphAtlas::Clear() {
    for (auto& [path, face] : m_faces)
        for (auto& [size, sized] : face->sizes)
            for (Page& page : sized.pages) glDeleteTextures(1, &page.texture);
    m_faces.clear();
    m_pageCount = 0;
}

// Picks the smallest listed size not below the request, so glyphs are normally scaled down: 17
// gives 20. Above the largest, 200 gives 128 and the glyph is scaled up.
int GlyphAtlas::RasterSize(float pixelSize) {
    for (int size : kRasterSizes)
        if (static_cast<float>(size) >= pixelSize) return size;
    return kRasterSizes[std::size(kRasterSizes) - 1];
}

GlyphAtlas::Face* GlyphAtlas::FaceFor(const Font& font) {
    if (!font.HasGlyphData()) return nullptr;
    auto it = m_faces.find(font.Path());
    if (it == m_faces.end()) {
        auto face = std::make_unique<Face>();
        face->data = font.Data();  // our own copy: the font library may drop its fonts while pages live
        const int offset = face->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(face->data.data(), 0) : -1;
        // A font that cannot be parsed is still stored, marked invalid, so the parse and the
        // warning are not repeated on each lookup.
        face->valid = offset >= 0 && stbtt_InitFont(&face->info, face->data.data(), offset) != 0;
        if (!face->valid) log::Warning("font {}: glyphs cannot be read; its text is not drawn", font.Path());
        it = m_faces.emplace(font.Path(), std::move(face)).first;
    }
    return it->second->valid ? it->second.get() : nullptr;
}

// The returned reference lasts only until the next page is added to this size, since the vector
// may move its pages.
GlyphAtlas::Page& GlyphAtlas::NewPage(Sized& sized) {
    Page page;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    for (int y = kPadding; y < kPadding + kWhite; ++y)
        for (int x = kPadding; x < kPadding + kWhite; ++x) pixels[static_cast<std::size_t>(y * kPageSize + x)] = 255;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    page.y = kPadding;
    page.rowHeight = kWhite + kPadding;
    sized.pages.push_back(page);
    ++m_pageCount;
    return sized.pages.back();
}

GlyphAtlas::Sized& GlyphAtlas::SizedFor(Face& face, int rasterSize) {
    Sized& sized = face.sizes[rasterSize];
    // The map creates a missing entry with size 0, which marks it as not set up. Adding the first
    // page here lets callers use pages.back() without checking.
    if (sized.rasterSize == 0) {
        sized.rasterSize = rasterSize;
        sized.scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(rasterSize));
        NewPage(sized);
    }
    return sized;
}

bool GlyphAtlas::WhiteBlock(const Font& font, int rasterSize, GLuint& texture, Vec2& uv) {
    Face* face = FaceFor(font);
    if (face == nullptr) return false;
    Sized& sized = SizedFor(*face, rasterSize);
    texture = sized.pages.back().texture;
    // The middle of the block is 1 + 2 = 3 texels in. Every texel around that point is white, so
    // filtering still returns full coverage.
    const float centre = (static_cast<float>(kPadding) + kWhite * 0.5f) / kPageSize;
    uv = {centre, centre};
    return true;
}

// The pointer stays valid as more glyphs are added, because an unordered_map does not move its
// elements when it grows.
const GlyphQuad* GlyphAtlas::Glyph(const Font& font, char32_t codepoint, int rasterSize) {
    Face* face = FaceFor(font);
    if (face == nullptr) return nullptr;
    Sized& sized = SizedFor(*face, rasterSize);
    if (auto it = sized.glyphs.find(codepoint); it != sized.glyphs.end()) return &it->second;

    GlyphQuad quad;
    // A codepoint the font lacks gives index 0, the font's missing-glyph shape, which is then
    // cached under that codepoint.
    const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, index, sized.scale, sized.scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph with no pixels, such as a space, or one too big for a page skips the drawing. Its
    // default quad is cached all the same, so the work is not repeated.
    if (w > 0 && h > 0 && w + 2 * kPadding < kPageSize && h + 2 * kPadding < kPageSize) {
        Page* page = &sized.pages.back();
        // Glyphs fill a row from left to right; when one does not fit, a new row starts below the
        // tallest glyph of the last.
        if (page->x + w + kPadding > kPageSize) {
            page->x = kPadding;
            page->y += page->rowHeight;
            page->rowHeight = 0;
        }
        if (page->y + h + kPadding > kPageSize) page = &NewPage(sized);
        // Rows are written top-down by stb; the page is sampled with v growing downwards for glyphs.
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        stbtt_MakeGlyphBitmap(&face->info, bitmap.data(), w, h, w, sized.scale, sized.scale, index);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        // Bitmap rows are packed at one byte per texel. With GL's default alignment of 4, a glyph
        // 5 wide would be read as if its rows were 8 bytes apart.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, page->x, page->y, w, h, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        quad.texture = page->texture;
        quad.x0 = static_cast<float>(x0);
        quad.x1 = static_cast<float>(x1);
        // stb measures y downwards from the baseline, so the signs flip and the ends swap: a box
        // from -10 to 2 becomes bottom -2 and top 10.
        quad.y0 = static_cast<float>(-y1);  // bottom, y up
        quad.y1 = static_cast<float>(-y0);  // top
        quad.u0 = static_cast<float>(page->x) / kPageSize;
        quad.u1 = static_cast<float>(page->x + w) / kPageSize;
        quad.v0 = static_cast<float>(page->y + h) / kPageSize;  // bottom row
        quad.v1 = static_cast<float>(page->y) / kPageSize;      // top row
        quad.empty = false;
        page->x += w + kPadding;
        page->rowHeight = std::max(page->rowHeight, h + kPadding);
    }
    return &sized.glyphs.emplace(codepoint, quad).first->second;
}

}  // namespace engine::render
