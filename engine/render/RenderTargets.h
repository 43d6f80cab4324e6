#pragma once
// RenderTarget: a framebuffer with a colour texture and a depth buffer that a pass draws into: the
// frame itself, and each render texture a camera draws into (RenderTargets keeps one per live
// RenderTexture, remade when its size changes and freed once the texture is gone). Needs a current GL
// context.
#include "engine/core/Ref.h"

#include <epoxy/gl.h>

#include <unordered_map>

namespace engine {
class RenderTexture;
}

namespace engine::render {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    RenderTarget(RenderTarget&& other) noexcept { *this = std::move(other); }
    RenderTarget& operator=(RenderTarget&& other) noexcept;

    // Makes the buffers when missing or of another size; `smooth` samples the colour linearly (a
    // picture scaled into a UI rect) rather than by nearest pixel (a frame copied one to one).
    void Ensure(int width, int height, bool smooth);
    void Release();
    bool Valid() const { return m_framebuffer != 0; }
    GLuint Framebuffer() const { return m_framebuffer; }
    GLuint ColorTexture() const { return m_color; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    GLuint m_framebuffer = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};

class RenderTargets {
public:
    // The target of a texture, sized to it.
    RenderTarget& For(RenderTexture& texture);
    // The colour texture a camera drew into for `texture`; 0 when none has yet.
    GLuint ColorOf(const RenderTexture* texture) const;
    // Frees the targets of textures that are gone.
    void Prune();
    std::size_t Count() const { return m_targets.size(); }

private:
    struct Entry {
        Ref<RenderTexture> texture;
        RenderTarget target;
    };
    std::unordered_map<const RenderTexture*, Entry> m_targets;
};

}  // namespace engine::render
