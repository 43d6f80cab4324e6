/*
 * Registers the system that draws the world, fills its lists with the renderers and lights already
 * enabled, and passes each frame to the attached Renderer, counting the frames drawn.
 */
#include "engine/render/RenderSystem.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/World.h"
#include "engine/fx/FxRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem& RenderSystem::Install(World& world) {
    FxRegistry::Install(world);
    // A repeated call returns here, before the two loops, so nothing is registered twice.
    if (auto* existing = world.GetSystem<RenderSystem>()) return *existing;
    auto& system = world.AddSystem<RenderSystem>(world);
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>())
        if (renderer->IsActiveAndEnabled()) system.m_meshRenderers.Add(*renderer);
    for (Light* light : world.FindObjectsOfType<Light>())
        if (light->IsActiveAndEnabled()) system.m_lights.Add(*light);
    return system;
}

void RenderSystem::SetScreenSize(int width, int height) {
    // A zero or negative size keeps the last one, so the cameras' aspect ratios never see it.
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    if (auto* cameras = m_world.GetSystem<CameraSystem>())
        cameras->SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

void RenderSystem::Render() {
    if (m_renderer == nullptr) return;
    m_renderer->RenderWorld(m_world, m_width, m_height);
    ++m_frames;
}

}  // namespace engine
