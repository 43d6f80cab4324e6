#pragma once
// ShadowMap: the sun's depth picture of the scene, drawn before the cameras and read by the scene pass
// with hardware depth comparison (linear filtering blends the neighbouring texels). Outside the map
// everything counts as lit. Needs a current GL context.
#include "engine/base/Math.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace engine::render {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap() { Release(); }
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes the map (and its depth program) when missing or of another size; false when the depth
    // program cannot be built.
    bool Ensure(int size);
    void Release();
    // Binds the map's framebuffer, clears it and readies the depth program with `viewProjection`.
    void Begin(const Mat4& viewProjection);
    GLuint Texture() const { return m_texture; }
    int Size() const { return m_size; }

    // What the map last held, so a frame where nothing moved skips drawing it again.
    bool Holds(const Mat4& viewProjection, std::uint32_t mask) const { return m_valid && m_mask == mask && m_viewProjection == viewProjection; }
    void Remember(const Mat4& viewProjection, std::uint32_t mask);
    void Forget() { m_valid = false; }

private:
    GLuint m_framebuffer = 0, m_texture = 0, m_program = 0;
    GLint m_matrix = -1;
    int m_size = 0;
    bool m_valid = false;
    std::uint32_t m_mask = 0;
    Mat4 m_viewProjection{1.0f};
};

}  // namespace engine::render
