#pragma once
// Small OpenGL helpers: programs from GLSL sources, and a scope that puts back the GL state a pass
// changes, so no pass leaks blending, depth, scissor or bindings into the next (or into ImGui's).
#include <epoxy/gl.h>

#include <string>

namespace engine::render {

// Compiles and links; 0 with `error` set (the shader log) on failure.
GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

class GlStateScope {
public:
    GlStateScope();
    ~GlStateScope();
    GlStateScope(const GlStateScope&) = delete;
    GlStateScope& operator=(const GlStateScope&) = delete;

private:
    GLboolean m_blend, m_depthTest, m_depthMask, m_scissor, m_cull;
    GLint m_blendSrcRgb, m_blendDstRgb, m_blendSrcAlpha, m_blendDstAlpha;
    GLint m_viewport[4];
    GLint m_scissorBox[4];
    GLint m_program, m_vao, m_arrayBuffer, m_activeTexture, m_texture, m_drawFramebuffer, m_readFramebuffer;
};

}  // namespace engine::render
