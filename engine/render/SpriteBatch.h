#pragma once
// Textured, coloured triangles collected in drawing order, with a new command only where the texture,
// the shader or the clip rectangle changes. The UI, particles, trails and text all go through one, and
// the renderer uploads and draws it in one pass. Plain data: the texture ids are OpenGL names.
#include "engine/base/Math.h"

#include <cstdint>
#include <vector>

namespace engine::render {

struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    std::uint32_t color;  // RGBA8
};

enum class SpriteShader { Normal, RadialMask };

struct SpriteState {
    std::uint32_t texture = 0;
    bool alphaTexture = false;  // single-channel texture: its red is coverage (glyphs)
    SpriteShader shader = SpriteShader::Normal;
    bool clip = false;
    int clipRect[4] = {0, 0, 0, 0};  // x, y, width, height in framebuffer pixels
    // radial mask
    Vec2 maskCenter{0.0f};
    float maskRadius = 0.0f;
    float maskOpen = 0.0f;
    bool SameBatch(const SpriteState& o) const;
};

struct SpriteCommand {
    SpriteState state;
    std::uint32_t first = 0;
    std::uint32_t count = 0;  // vertices
};

class SpriteBatch {
public:
    void Clear() { m_vertices.clear(); m_commands.clear(); }
    void SetState(const SpriteState& state) { m_state = state; }
    const SpriteState& State() const { return m_state; }

    void Triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c);
    // Corners counter-clockwise from the bottom-left.
    void Quad(const SpriteVertex& bl, const SpriteVertex& br, const SpriteVertex& tr, const SpriteVertex& tl);

    const std::vector<SpriteVertex>& Vertices() const { return m_vertices; }
    const std::vector<SpriteCommand>& Commands() const { return m_commands; }
    bool Empty() const { return m_vertices.empty(); }

private:
    void Open();
    SpriteState m_state;
    std::vector<SpriteVertex> m_vertices;
    std::vector<SpriteCommand> m_commands;
};

}  // namespace engine::render
