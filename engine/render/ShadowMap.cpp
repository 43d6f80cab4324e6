/*
 * Keeps two depth-only framebuffers of equal size: one holds the still geometry across frames, the
 * other a copy of it with the moving geometry added. Ensure comes first; when StillPartHolds says
 * no, the caller runs BeginStillPart, draws and calls StillPartDrawn, and only then
 * BeginMovingPart. Both Begin methods leave their framebuffer, viewport and program bound for the
 * caller's draws.
 */
#include "engine/render/ShadowMap.h"

#include "engine/render/GlUtil.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace engine::render {

namespace {
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_viewProjection;
void main() { gl_Position = u_viewProjection * vec4(a_position, 1.0); }
)";
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";
}  // namespace

// Remembers the texture and draw framebuffer bindings and puts them back at the end, so maps can
// be made between other drawing.
void ShadowMap::Make(Layer& layer, int size) {
    GLint texture = 0, framebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGenTextures(1, &layer.texture);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // A border of depth 1 passes the LEQUAL comparison for any reference up to 1, which is what
    // makes lookups outside the map lit.
    const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &layer.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, layer.texture, 0);
    // There is no colour attachment, so colour drawing and reading are turned off for the
    // framebuffer to be complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
}

void ShadowMap::Free(Layer& layer) {
    if (layer.framebuffer != 0) glDeleteFramebuffers(1, &layer.framebuffer);
    if (layer.texture != 0) glDeleteTextures(1, &layer.texture);
    layer = {};
}

bool ShadowMap::Ensure(int size) {
    if (m_program == 0) {
        std::string error;
        m_program = CompileProgram(kDepthVertex, kDepthFragment, error);
        if (m_program == 0) return false;
        m_matrix = glGetUniformLocation(m_program, "u_viewProjection");
    }
    // Both layers are made and freed together, so testing one is enough.
    if (m_still.texture != 0 && m_size == size) return true;
    Free(m_still);
    Free(m_frame);
    // New textures have undefined contents, so the old picture must not count as drawn.
    m_stillValid = false;
    m_size = size;
    Make(m_still, size);
    Make(m_frame, size);
    return true;
}

void ShadowMap::Release() {
    Free(m_still);
    Free(m_frame);
    if (m_program != 0) glDeleteProgram(m_program);
    m_program = 0;
    m_size = 0;
    m_stillValid = false;
}

// Clears and blits obey the scissor, and depth clears obey the depth mask, so this must run before
// BeginStillPart's clear.
void ShadowMap::UseProgram(const Mat4& viewProjection) const {
    glViewport(0, 0, m_size, m_size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glUseProgram(m_program);
    glUniformMatrix4fv(m_matrix, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

void ShadowMap::BeginStillPart(const Mat4& viewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_still.framebuffer);
    UseProgram(viewProjection);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Called after the draws: the stored matrix is compared exactly, so the slightest change of box
// makes the still part be drawn again.
void ShadowMap::StillPartDrawn(const Mat4& viewProjection, std::uint32_t mask) {
    m_stillValid = true;
    m_mask = mask;
    m_viewProjection = viewProjection;
}

void ShadowMap::BeginMovingPart(const Mat4& viewProjection) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_still.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_frame.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    // Depth can only be blitted with GL_NEAREST and matching formats, which Make gives both
    // layers. No clear may follow, or the copied still part would be lost.
    glBlitFramebuffer(0, 0, m_size, m_size, 0, 0, m_size, m_size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame.framebuffer);
    UseProgram(viewProjection);
}

}  // namespace engine::render
