/*
 * Appends triangles to one vertex list and describes it as consecutive runs, one command each.
 * SetState only stores the state; it takes effect at the next Triangle or Quad, so a state nobody
 * draws with costs no command.
 */
#include "engine/render/SpriteBatch.h"

namespace engine::render {

bool SpriteState::SameBatch(const SpriteState& o) const {
    if (texture != o.texture || alphaTexture != o.alphaTexture || shader != o.shader || clip != o.clip) return false;
    // Clip and mask values count only while in use, so leftovers do not split a batch.
    if (clip)
        for (int i = 0; i < 4; ++i)
            if (clipRect[i] != o.clipRect[i]) return false;
    if (shader == SpriteShader::RadialMask)
        return maskCenter == o.maskCenter && maskRadius == o.maskRadius && maskOpen == o.maskOpen;
    return true;
}

void SpriteBatch::Open() {
    // Only the last command may grow, which keeps drawing order: states A, B, A give three
    // commands.
    if (!m_commands.empty() && m_commands.back().state.SameBatch(m_state)) return;
    SpriteCommand command;
    command.state = m_state;
    command.first = static_cast<std::uint32_t>(m_vertices.size());
    m_commands.push_back(command);
}

void SpriteBatch::Triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
    Open();
    m_vertices.insert(m_vertices.end(), {a, b, c});
    m_commands.back().count += 3;
}

void SpriteBatch::Quad(const SpriteVertex& bl, const SpriteVertex& br, const SpriteVertex& tr, const SpriteVertex& tl) {
    Open();
    m_vertices.insert(m_vertices.end(), {bl, br, tr, bl, tr, tl});
    m_commands.back().count += 6;
}

}  // namespace engine::render
