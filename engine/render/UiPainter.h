#pragma once
// Turns UI draw items (images, raw images, texts) and loose strings (floating numbers) into sprite-batch triangles:
// sprites and fills for images, glyph quads from the atlas for text with the rich-text styles (bold drawn
// twice, italic sheared, underline and strike-through as bars), and the radial mask material's state.
#include "engine/base/Math.h"
#include "engine/render/SpriteBatch.h"

#include <string_view>

namespace engine {
class Font;
class Image;
class Material;
class RawImage;
class Text;
struct TextStyle;
struct UiDrawItem;
}  // namespace engine

namespace engine::render {

class GlyphAtlas;
class RenderTargets;
class TextureCache;

// Whether a material asks for the radial mask: its shader or name says "RadialMask" (any case).
bool IsRadialMaskMaterial(const Material* material);

class UiPainter {
public:
    UiPainter(TextureCache& textures, GlyphAtlas& glyphs, const RenderTargets& targets)
        : m_textures(textures), m_glyphs(glyphs), m_targets(targets) {}

    // `screen` is the framebuffer size (clip rects and the mask are in its pixels); `screenSpace` says
    // whether the item's world units are pixels.
    void DrawItem(SpriteBatch& batch, const UiDrawItem& item, Vec2 screen, bool screenSpace);
    void DrawImage(SpriteBatch& batch, const Image& image, const UiDrawItem& item, Vec2 screen, bool screenSpace);
    void DrawText(SpriteBatch& batch, const Text& text, const UiDrawItem& item, bool screenSpace);
    // A render texture's picture; nothing until a camera has drawn into it.
    void DrawRawImage(SpriteBatch& batch, const RawImage& image, const UiDrawItem& item, bool screenSpace);
    // One line of plain text with its pen's baseline start at `origin` (in the matrix's space).
    void DrawString(SpriteBatch& batch, const Font& font, std::string_view utf8, const TextStyle& style, Vec2 origin,
                    const Mat4& toWorld, float pixelScale, float characterSpacing = 0.0f);

private:
    void BaseState(SpriteBatch& batch, const UiDrawItem& item, bool screenSpace) const;
    TextureCache& m_textures;
    GlyphAtlas& m_glyphs;
    const RenderTargets& m_targets;
};

}  // namespace engine::render
