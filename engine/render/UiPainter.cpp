/*
 * DrawItem picks a painter from the graphic's dynamic type. Each painter first drops what can't
 * show, then calls BaseState, which replaces the batch's state with a white texture and the item's
 * clip, and patches a copy of that state before it emits vertices. DrawText walks the runs of the
 * layout and hands plain text to DrawString, which starts from whatever state the batch holds, so
 * the clip set for the item carries through to the glyphs. Corners are worked out in the item's
 * local space and multiplied by its matrix here, so the batch receives transformed positions.
 */
#include "engine/render/UiPainter.h"

#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/SceneGeometry.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::render {

namespace {

constexpr float kItalicShear = 0.2f;
constexpr float kBoldOffset = 0.04f;     // of the size
constexpr float kLineThickness = 0.06f;  // of the size

// Only `s` is lowered for the comparison, so kWord itself must stay in lower case.
bool ContainsRadialMask(std::string_view s) {
    static constexpr std::string_view kWord = "radialmask";
    if (s.size() < kWord.size()) return false;
    for (std::size_t i = 0; i + kWord.size() <= s.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < kWord.size() && match; ++j)
            match = std::tolower(static_cast<unsigned char>(s[i + j])) == kWord[j];
        if (match) return true;
    }
    return false;
}

// Places the point at z = 0 and drops the resulting w, so the matrix must be affine: no
// perspective divide happens.
Vec3 ToWorld(const Mat4& m, Vec2 p) { return Vec3(m * Vec4(p, 0.0f, 1.0f)); }

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// A null material is an ordinary case, an image without one, and gives false.
bool IsRadialMaskMaterial(const Material* material) {
    return material != nullptr && (ContainsRadialMask(material->Shader()) || ContainsRadialMask(material->Name()));
}

// Starts from a default SpriteState, so no shader, mask or clip of the item drawn before leaks
// into this one.
void UiPainter::BaseState(SpriteBatch& batch, const UiDrawItem& item, bool screenSpace) const {
    SpriteState state;
    state.texture = m_textures.White();
    if (item.clipped && screenSpace) {
        state.clip = true;
        // The clip grows outwards to whole pixels so that partly covered ones still show: x from
        // 10.4 to 20.2 starts at 10 and is 21 - 10 = 11 wide. An inverted rect ends up with size
        // 0, not a negative one.
        state.clipRect[0] = static_cast<int>(std::floor(item.clipRect.x));
        state.clipRect[1] = static_cast<int>(std::floor(item.clipRect.y));
        state.clipRect[2] = std::max(0, static_cast<int>(std::ceil(item.clipRect.XMax())) - state.clipRect[0]);
        state.clipRect[3] = std::max(0, static_cast<int>(std::ceil(item.clipRect.YMax())) - state.clipRect[1]);
    }
    batch.SetState(state);
}

void UiPainter::DrawItem(SpriteBatch& batch, const UiDrawItem& item, Vec2 screen, bool screenSpace) {
    if (item.graphic == nullptr) return;
    // A graphic that is none of these three types draws nothing.
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) DrawImage(batch, *image, item, screen, screenSpace);
    else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) DrawText(batch, *text, item, screenSpace);
    else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) DrawRawImage(batch, *raw, item, screenSpace);
}

void UiPainter::DrawRawImage(SpriteBatch& batch, const RawImage& image, const UiDrawItem& item, bool screenSpace) {
    const GLuint texture = m_targets.ColorOf(image.Texture());
    if (texture == 0 || item.color.a <= 0.0f) return;
    BaseState(batch, item, screenSpace);
    SpriteState state = batch.State();
    state.texture = texture;
    batch.SetState(state);
    // x and y are the offset and z and w the size of the part shown, so corner (1, 1) samples at
    // (x + z, y + w).
    const Vec4& uv = image.UVRect();
    const std::uint32_t color = PackColor(item.color);
    const UiRect& r = item.rect;
    auto vertex = [&](Vec2 corner) {
        return SpriteVertex{ToWorld(item.localToWorld, r.Min() + corner * r.Size()), Vec2(uv.x, uv.y) + corner * Vec2(uv.z, uv.w), color};
    };
    batch.Quad(vertex({0, 0}), vertex({1, 0}), vertex({1, 1}), vertex({0, 1}));
}

void UiPainter::DrawImage(SpriteBatch& batch, const Image& image, const UiDrawItem& item, Vec2 screen, bool screenSpace) {
    const Material* material = image.GetMaterial();
    const bool mask = IsRadialMaskMaterial(material);
    // A mask image goes on even at zero alpha; the others have nothing to show then.
    if (item.color.a <= 0.0f && !mask) return;
    BaseState(batch, item, screenSpace);
    SpriteState state = batch.State();
    UiRect rect = item.rect;
    if (!image.ActiveSprite().empty()) {
        const TextureInfo& sprite = m_textures.Sprite(image.ActiveSprite());
        // Without a sprite, or with one that has no texture, the white texture stays and the image
        // shows as a plain rectangle in its colour.
        if (sprite.texture != 0) {
            state.texture = sprite.texture;
            // The height test keeps the aspect's division from dividing by zero.
            if (image.PreserveAspect() && sprite.height > 0)
                rect = PreserveAspect(rect, static_cast<float>(sprite.width) / static_cast<float>(sprite.height));
        }
    }
    if (mask) {
        if (!screenSpace) return;  // the mask covers a screen; in a world-space canvas it has no screen to cover
        const float open = material->GetFloat("_Radius", 0.0f);
        float maxRadius = material->GetFloat("_RadiusMax", 0.0f);
        // Written as a negation so that NaN also falls back to the diagonal. On a 1920 x 1080
        // screen that is about 2203, so _Radius 1 gives a mask radius of about 1101.
        if (!(maxRadius > 0.0f)) maxRadius = std::sqrt(screen.x * screen.x + screen.y * screen.y);
        state.shader = SpriteShader::RadialMask;
        state.maskCenter = Vec2(ToWorld(item.localToWorld, rect.Center()));
        // _Radius 1 opens the circle to half the diagonal: just past the corners seen from the centre.
        state.maskRadius = std::max(open, 0.0f) * maxRadius * 0.5f;
        state.maskOpen = open;
    }
    batch.SetState(state);
    // Each fan point serves both as a place in the rect and as a texture coordinate, so a partial
    // fill crops the sprite and does not squeeze it.
    const std::vector<Vec2> fan = FillFan(image.GetFillMethod(), image.FillOrigin(), image.FillClockwise(), image.FillAmount());
    if (fan.size() < 3) return;
    const std::uint32_t color = PackColor(item.color);
    auto vertex = [&](Vec2 uv) {
        return SpriteVertex{ToWorld(item.localToWorld, rect.Min() + uv * rect.Size()), uv, color};
    };
    const SpriteVertex centre = vertex(fan[0]);
    // n points make n - 2 triangles: four points give (0, 1, 2) and (0, 2, 3).
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) batch.Triangle(centre, vertex(fan[i]), vertex(fan[i + 1]));
}

// Needs the batch's state set beforehand: it takes the clip from there and changes only the
// texture, alpha mode and shader.
void UiPainter::DrawString(SpriteBatch& batch, const Font& font, std::string_view utf8, const TextStyle& style, Vec2 origin,
                           const Mat4& toWorld, float pixelScale, float characterSpacing) {
    const float size = style.size;
    if (!(size > 0.0f)) return;
    const int raster = GlyphAtlas::RasterSize(size * pixelScale);
    // Converts raster pixels back to text units using the size really rasterised, so the text
    // keeps its size whatever RasterSize returns. Size 20 rastered at 40 gives k = 0.5, and a
    // glyph 30 pixels wide covers 15 units.
    const float k = size / static_cast<float>(raster);
    const std::uint32_t color = PackColor(style.color);
    SpriteState state = batch.State();
    state.alphaTexture = true;
    state.shader = SpriteShader::Normal;
    const float shear = style.italic ? kItalicShear : 0.0f;
    auto put = [&](const GlyphQuad& g, float penX, float dx) {
        const float x0 = penX + g.x0 * k + dx, x1 = penX + g.x1 * k + dx;
        const float y0 = origin.y + g.y0 * k, y1 = origin.y + g.y1 * k;
        // The shift grows with the height above the baseline, which itself stays put: a point 10
        // units up moves 2 to the right, and one below the baseline moves left.
        const float s0 = (y0 - origin.y) * shear, s1 = (y1 - origin.y) * shear;
        batch.Quad({ToWorld(toWorld, {x0 + s0, y0}), {g.u0, g.v0}, color}, {ToWorld(toWorld, {x1 + s0, y0}), {g.u1, g.v0}, color},
                   {ToWorld(toWorld, {x1 + s1, y1}), {g.u1, g.v1}, color}, {ToWorld(toWorld, {x0 + s1, y1}), {g.u0, g.v1}, color});
    };
    float pen = origin.x;
    char32_t previous = 0;
    // Spacing is given in hundredths of the size: 5 at size 20 adds 1 unit after each character.
    const float spacing = characterSpacing * 0.01f * size;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (previous != 0) pen += font.Kerning(previous, cp, size);
        // A missing or empty glyph, such as a space, draws nothing but still advances the pen
        // below.
        if (const GlyphQuad* g = m_glyphs.Glyph(font, cp, raster); g && !g->empty) {
            // Glyphs can come from different textures, so the state is set again for each one.
            state.texture = g->texture;
            batch.SetState(state);
            put(*g, pen, 0.0f);
            // The second copy sits 0.8 units to the right at size 20; the advance does not change,
            // so bold text is laid out like regular text.
            if (style.bold) put(*g, pen, size * kBoldOffset);
        }
        pen += font.Advance(cp, size) + spacing;
        previous = cp;
    }
    // The bars come after the loop because only then does `pen` hold the end of the line.
    if (style.underline || style.strikethrough) {
        GLuint texture = 0;
        Vec2 uv;
        if (!m_glyphs.WhiteBlock(font, raster, texture, uv)) return;
        state.texture = texture;
        batch.SetState(state);
        // At least one pixel thick, so small text keeps its lines: size 10 at scale 1 would give
        // 0.6 and gets 1. The inner max keeps the division finite at a zero scale.
        const float thickness = std::max(size * kLineThickness, 1.0f / std::max(pixelScale, 1e-3f));
        auto bar = [&](float y) {
            batch.Quad({ToWorld(toWorld, {origin.x, y}), uv, color}, {ToWorld(toWorld, {pen, y}), uv, color},
                       {ToWorld(toWorld, {pen, y + thickness}), uv, color}, {ToWorld(toWorld, {origin.x, y + thickness}), uv, color});
        };
        // A bar extends upwards from the y it is given, so half the thickness is taken off to
        // centre it.
        if (style.underline) bar(origin.y + font.Descent(size) * 0.5f - thickness * 0.5f);
        if (style.strikethrough) bar(origin.y + font.Ascent(size) * 0.35f - thickness * 0.5f);
    }
}

void UiPainter::DrawText(SpriteBatch& batch, const Text& text, const UiDrawItem& item, bool screenSpace) {
    if (item.color.a <= 0.0f) return;
    const auto& font = text.GetFont();
    if (!font) return;
    BaseState(batch, item, screenSpace);
    // Canvas units to pixels, so glyphs rasterise at the size they show at.
    const float pixelScale = screenSpace ? glm::length(Vec3(item.localToWorld[0])) : 1.0f;
    // The run colours carry the text's colour; the tint and the groups' alpha come on top.
    Color multiplier = text.Tint();
    multiplier.a *= item.groupAlpha;
    const TextLayout layout = text.Layout();
    for (const TextLine& line : layout.lines)
        for (const TextRun& run : line.runs) {
            TextStyle style = run.style;
            style.color = Multiply(style.color, multiplier);
            if (style.color.a <= 0.0f) continue;
            if (run.IsSprite()) {
                const std::string& id = run.spriteName.empty() ? text.SpriteAt(run.sprite) : run.spriteName;
                if (id.empty()) continue;
                const TextureInfo& sprite = m_textures.Sprite(id);
                if (sprite.texture == 0) continue;
                // DrawString leaves alphaTexture on, so a sprite that follows text has to turn it
                // off; the next text run turns it back on.
                SpriteState state = batch.State();
                state.texture = sprite.texture;
                state.alphaTexture = false;
                batch.SetState(state);
                // The sprite is a square one line height in size, standing on the descent,
                // whatever its own aspect.
                const float h = font->LineHeight(style.size);
                const float y0 = run.origin.y + font->Descent(style.size);
                // Sprites take the tint and group alpha but not the run's colour.
                const std::uint32_t c = PackColor(multiplier);
                const Mat4& m = item.localToWorld;
                batch.Quad({ToWorld(m, {run.origin.x, y0}), {0, 0}, c}, {ToWorld(m, {run.origin.x + h, y0}), {1, 0}, c},
                           {ToWorld(m, {run.origin.x + h, y0 + h}), {1, 1}, c}, {ToWorld(m, {run.origin.x, y0 + h}), {0, 1}, c});
                continue;
            }
            DrawString(batch, *font, run.text, style, run.origin, item.localToWorld, pixelScale, text.CharacterSpacing());
        }
}

}  // namespace engine::render
