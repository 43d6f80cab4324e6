#pragma once
// ShadowMap: the sun's depth picture of the scene, drawn before the cameras and read by the scene pass
// with hardware depth comparison (linear filtering blends the neighbouring texels). Outside the map
// everything counts as lit.
//
// The still part of the scene has a depth picture of its own, drawn again only when that part or the
// sun's box changes; a frame with moving things copies it and adds only them, so a camera standing still
// pays for what moves and not for the whole level. Needs a current GL context.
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

    // Makes the maps (and the depth program) when missing or of another size; false when the depth
    // program cannot be built.
    bool Ensure(int size);
    void Release();
    int Size() const { return m_size; }

    // Whether the still part's picture was drawn for this box and these layers.
    bool StillPartHolds(const Mat4& viewProjection, std::uint32_t mask) const {
        return m_stillValid && m_mask == mask && m_viewProjection == viewProjection;
    }
    // Clears the still part's picture and readies the depth program with `viewProjection`; the caller
    // draws the still geometry, then calls StillPartDrawn.
    void BeginStillPart(const Mat4& viewProjection);
    void StillPartDrawn(const Mat4& viewProjection, std::uint32_t mask);
    // Copies the still part's picture into the frame's and readies the depth program for the moving part.
    void BeginMovingPart(const Mat4& viewProjection);
    void Forget() { m_stillValid = false; }

    // The picture the scene pass reads: the frame's when a moving part was drawn into it this frame.
    GLuint Texture(bool withMovingPart) const { return withMovingPart ? m_frame.texture : m_still.texture; }

private:
    struct Layer {
        GLuint framebuffer = 0, texture = 0;
    };
    static void Make(Layer& layer, int size);
    static void Free(Layer& layer);
    void UseProgram(const Mat4& viewProjection) const;

    Layer m_still, m_frame;
    GLuint m_program = 0;
    GLint m_matrix = -1;
    int m_size = 0;
    bool m_stillValid = false;
    std::uint32_t m_mask = 0;
    Mat4 m_viewProjection{1.0f};
};

}  // namespace engine::render
