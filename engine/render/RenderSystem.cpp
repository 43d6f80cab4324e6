#include "engine/render/RenderSystem.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem& RenderSystem::Install(World& world) {
    if (auto* existing = world.GetSystem<RenderSystem>()) return *existing;
    return world.AddSystem<RenderSystem>(world);
}

void RenderSystem::SetScreenSize(int width, int height) {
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
