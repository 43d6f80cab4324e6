/*
 * Keeps enabled lights in the render system's list and answers what colour, direction and shadow
 * mode they have. Enabling adds the light and disabling removes it. Hiding shadows is one flag
 * shared by all lights, read whenever a mode is asked for, so no light has to be visited when it
 * changes.
 */
#include "engine/render/Light.h"

#include "engine/base/StaticReset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

namespace {
bool g_shadowsHidden = false;
const StaticResetRegistration g_resetShadows{"engine::Light::ShadowsHidden", [] { g_shadowsHidden = false; }};

// Null without a scene; the world is asked only once a scene is known.
RenderSystem* SystemOf(const Component& c) { return c.GetObject().GetScene() ? c.GetWorld().GetSystem<RenderSystem>() : nullptr; }
}  // namespace

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("m_Type", &Light::m_Type)
        .Field("m_Color", &Light::m_Color)
        .Field("m_Intensity", &Light::m_Intensity)
        .Field("m_Shadows", &Light::m_Shadows)
        .Field("m_ShadowStrength", &Light::m_ShadowStrength)
        .Field("m_ShadowCasterLayers", &Light::m_ShadowCasterLayers);
}

Vec3 Light::Radiance() const {
    // Intensity -2 gives black; a negative factor would subtract light.
    const float k = std::max(m_Intensity, 0.0f);
    return Vec3(m_Color.r, m_Color.g, m_Color.b) * k;
}

Vec3 Light::DirectionToLight() const { return -GetTransform().Forward(); }

void Light::HideShadows(bool hidden) { g_shadowsHidden = hidden; }
bool Light::ShadowsHidden() { return g_shadowsHidden; }

void Light::OnEnable() {
    if (RenderSystem* system = SystemOf(*this)) system->Lights().Add(*this);
}

void Light::OnDisable() {
    if (RenderSystem* system = SystemOf(*this)) system->Lights().Remove(*this);
}

}  // namespace engine
