#pragma once
// RenderSystem: the world system that draws each frame (World::Frame calls Render() after the cameras
// and the UI have their frame's state). It holds no OpenGL itself: the window hands it a Renderer while
// a context exists and takes it back before the context goes, so a world that outlives its window (or
// never had one) renders nothing and leaks nothing.
#include "engine/core/WorldSystem.h"
#include "engine/fx/EnabledList.h"

#include <cstdint>

namespace engine {

class Light;
class MeshRenderer;
class World;
namespace render {
class Renderer;
}

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world) : m_world(world) {}

    // Adds the system once (returns the one already there), with the FxRegistry; picks up the
    // MeshRenderers and lights enabled before it existed.
    static RenderSystem& Install(World& world);

    // The enabled MeshRenderers (they register themselves).
    EnabledList<MeshRenderer>& MeshRenderers() { return m_meshRenderers; }
    const EnabledList<MeshRenderer>& MeshRenderers() const { return m_meshRenderers; }

    // The enabled lights (they register themselves).
    EnabledList<Light>& Lights() { return m_lights; }
    const EnabledList<Light>& Lights() const { return m_lights; }

    void SetRenderer(render::Renderer* renderer) { m_renderer = renderer; }
    render::Renderer* GetRenderer() const { return m_renderer; }
    // The framebuffer in pixels; tells the camera system too, so aspect ratios follow the window.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }

    void Render() override;
    std::int64_t FramesRendered() const { return m_frames; }

private:
    World& m_world;
    render::Renderer* m_renderer = nullptr;
    int m_width = 540, m_height = 960;
    std::int64_t m_frames = 0;
    EnabledList<MeshRenderer> m_meshRenderers;
    EnabledList<Light> m_lights;
};

}  // namespace engine
