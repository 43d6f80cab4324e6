/*
 * Owns the OpenGL buffers that passes draw into. A target is rebuilt only when it is missing or
 * its size differs, and building it leaves the caller's bindings as they were. The map of targets
 * pairs a texture's address with a handle to it, and lookup, reuse and pruning go by the handle,
 * since an address alone can outlive its texture.
 */
#include "engine/render/RenderTargets.h"

#include "engine/assets/RenderTexture.h"

#include <utility>

namespace engine::render {

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
    if (this != &other) {
        // Releasing first leaves this target all zeros, so the swaps hand `other` an empty one
        // whose destructor deletes nothing.
        Release();
        std::swap(m_framebuffer, other.m_framebuffer);
        std::swap(m_color, other.m_color);
        std::swap(m_depth, other.m_depth);
        std::swap(m_width, other.m_width);
        std::swap(m_height, other.m_height);
    }
    return *this;
}

void RenderTarget::Release() {
    if (m_framebuffer != 0) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_color != 0) glDeleteTextures(1, &m_color);
    if (m_depth != 0) glDeleteRenderbuffers(1, &m_depth);
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
}

void RenderTarget::Ensure(int width, int height, bool smooth) {
    // `smooth` is not compared: a target that already has this size keeps the filter it was made
    // with.
    if (Valid() && width == m_width && height == m_height) return;
    Release();
    m_width = width;
    m_height = height;
    // Remembered and bound again at the end, so a call in the middle of other drawing does not
    // redirect it.
    GLint texture = 0, renderbuffer = 0, framebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glGenTextures(1, &m_color);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
}

RenderTarget& RenderTargets::For(RenderTexture& texture) {
    // An unordered_map does not move its elements, so returned references stay good while targets
    // for other textures are added.
    Entry& entry = m_targets[&texture];
    // A dead texture's address may come back for a new one: the old pixels are not its.
    if (entry.texture.Get() != &texture) {
        entry.target.Release();
        entry.texture.Reset(&texture);
    }
    entry.target.Ensure(texture.Width(), texture.Height(), true);
    return entry.target;
}

GLuint RenderTargets::ColorOf(const RenderTexture* texture) const {
    if (texture == nullptr) return 0;
    auto it = m_targets.find(texture);
    if (it == m_targets.end() || it->second.texture.Get() != texture) return 0;
    return it->second.target.ColorTexture();
}

void RenderTargets::Prune() {
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        // erase returns the next entry, so the loop moves on in both branches; the erased target
        // frees its GL objects.
        if (it->second.texture) ++it;
        else it = m_targets.erase(it);
    }
}

}  // namespace engine::render
