/*
 * Works out what a mesh renderer draws with: layer, colour, texture and local matrix. Each
 * parameter is looked up in the renderer's own instance first, then in the shared material, then
 * in the caller's fallback. Nothing is cached here, so a value set on the instance counts from the
 * next call. Enabling and disabling keep the render system's list in step.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("m_Mesh", &MeshRenderer::m_Mesh)
        .Field("m_Color", &MeshRenderer::m_Color)
        .Field("m_Center", &MeshRenderer::m_Center)
        .Field("m_Size", &MeshRenderer::m_Size)
        .Field("m_Material", &MeshRenderer::m_Material)
        .Field("m_RenderLayer", &MeshRenderer::m_RenderLayer);
}

// Layers run from 0 to 31; anything outside, not just -1, means the object's layer.
int MeshRenderer::RenderLayer() const { return m_RenderLayer >= 0 && m_RenderLayer < 32 ? m_RenderLayer : GetObject().Layer(); }

float MeshRenderer::GetFloat(PropertyId id, float fallback) const {
    if (const float* v = m_instance.FindFloat(id)) return *v;
    if (const MeshMaterial* shared = m_Material.Get())
        if (const float* v = shared->Values().FindFloat(id)) return *v;
    return fallback;
}

Color MeshRenderer::GetColorParameter(PropertyId id, const Color& fallback) const {
    if (const Color* v = m_instance.FindColor(id)) return *v;
    if (const MeshMaterial* shared = m_Material.Get())
        if (const Color* v = shared->Values().FindColor(id)) return *v;
    return fallback;
}

std::string MeshRenderer::Texture() const {
    if (const std::string* t = m_instance.Texture()) return *t;
    if (const MeshMaterial* shared = m_Material.Get())
        if (const std::string* t = shared->Values().Texture()) return *t;
    return {};
}

Color MeshRenderer::DrawColor() const {
    // A shared material always supplies "_Color", so m_Color counts only without one and without
    // an instance colour.
    Color c = GetColorParameter(MaterialProperties::Color, m_Color);
    const float saturation = math::Clamp01(GetFloat(MaterialProperties::Saturation, 1.0f));
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Desaturation comes before the wash to white. Pure red at saturation 0 becomes grey 0.3, and
    // an albedo of 0.5 then lifts it to 0.65. Alpha stays as it was.
    c = {math::Lerp(grey, c.r, saturation), math::Lerp(grey, c.g, saturation), math::Lerp(grey, c.b, saturation), c.a};
    const float albedo = math::Clamp01(GetFloat(MaterialProperties::OverrideAlbedo, 0.0f));
    return {math::Lerp(c.r, 1.0f, albedo), math::Lerp(c.g, 1.0f, albedo), math::Lerp(c.b, 1.0f, albedo), c.a};
}

// Scales first, then moves, so m_Center is not multiplied by m_Size: x 0.5 with size 2 and centre
// 1 lands at 2.
Mat4 MeshRenderer::LocalMeshMatrix() const { return glm::scale(glm::translate(Mat4(1.0f), m_Center), m_Size); }

namespace {
RenderSystem* SystemOf(const Component& c) {
    return c.GetObject().GetScene() ? c.GetWorld().GetSystem<RenderSystem>() : nullptr;
}
}  // namespace

void MeshRenderer::OnEnable() {
    if (RenderSystem* system = SystemOf(*this)) system->MeshRenderers().Add(*this);
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* system = SystemOf(*this)) system->MeshRenderers().Remove(*this);
}

}  // namespace engine
