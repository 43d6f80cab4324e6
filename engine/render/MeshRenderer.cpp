#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("m_Mesh", &MeshRenderer::m_Mesh)
        .Field("m_Color", &MeshRenderer::m_Color)
        .Field("m_Center", &MeshRenderer::m_Center)
        .Field("m_Size", &MeshRenderer::m_Size);
}

float MeshRenderer::GetFloat(std::string_view name, float fallback) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

Color MeshRenderer::DrawColor() const {
    Color c = m_Color;
    if (auto it = m_colors.find("_Color"); it != m_colors.end()) c = it->second;
    const float saturation = math::Clamp01(GetFloat("_Saturation", 1.0f));
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    c = {math::Lerp(grey, c.r, saturation), math::Lerp(grey, c.g, saturation), math::Lerp(grey, c.b, saturation), c.a};
    const float albedo = math::Clamp01(GetFloat("_OverrideAlbedo", 0.0f));
    return {math::Lerp(c.r, 1.0f, albedo), math::Lerp(c.g, 1.0f, albedo), math::Lerp(c.b, 1.0f, albedo), c.a};
}

Mat4 MeshRenderer::LocalMeshMatrix() const { return glm::scale(glm::translate(Mat4(1.0f), m_Center), m_Size); }

}  // namespace engine
