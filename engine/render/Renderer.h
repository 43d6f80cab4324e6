#pragma once
// Renderer: draws a world's frame with OpenGL 3.3 core into its own frame target (so a hidden window or
// a screenshot reads back the same pixels), then shows it on the window.
//
// A frame: first every enabled camera that draws into a render texture (so the UI shows this frame's
// picture), then every enabled base camera in depth order, each followed by its overlay stack: the scene's
// primitives in the camera's culling mask (flat shaded, lit by the scene's lights with the sun's shadow
// map drawn first when it casts; the geometry is kept between frames, see
// SceneCache: still objects are uploaded once), world-space canvases, particles and trails;
// then floating numbers through the main camera; then the screen-space UI from the UI system's draw list.
// Needs a current GL 3.3 context when made, used and destroyed.
#include "engine/base/Math.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/SceneCache.h"
#include "engine/render/SceneGeometry.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SpriteBatch.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::render {

class GlyphAtlas;
class TextureCache;
class UiPainter;

struct RenderStats {
    std::size_t primitives = 0;  // meshes of the scene
    std::size_t widgets = 0;     // UI graphics drawn
    std::size_t drawCalls = 0;
    std::size_t cameras = 0;
    std::size_t textureCameras = 0;  // of the cameras, those that drew into a render texture
    std::size_t sceneUploads = 0;  // scene parts sent to the GPU this frame (static, dynamic)
    std::size_t shadowMaps = 0;    // shadow depth passes this frame: the still part (when it changed), the moving part
};

// One frame's pixels, rows bottom-up (as OpenGL reads them).
struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

struct RendererOptions {
    std::filesystem::path contentDirectory;  // sprites come from <content>/sprites/
    Color clearColor{0.09f, 0.10f, 0.12f, 1.0f};
    SceneGeometryOptions scene;
    // The sun's shadow map: its size in texels (0: no shadows), how far along the view it covers and
    // how far towards the sun beyond that it looks for things casting into the view (metres).
    int shadowMapSize = 1024;
    float shadowDistance = 40.0f;
    float shadowReach = 60.0f;
};

class Renderer {
public:
    // nullptr with `error` when the shaders cannot be built (the context is not 3.3 core capable).
    static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RendererOptions& Options() { return m_options; }
    void SetContentDirectory(const std::filesystem::path& directory);

    // Draws the world into the frame target of `width` × `height` pixels.
    void RenderWorld(World& world, int width, int height);
    // Copies the last frame to the window's framebuffer of the given size.
    void Present(int width, int height);
    // The last frame's pixels.
    std::optional<CapturedFrame> Capture() const;
    // What the window shows now, overlays included (its back buffer before the swap).
    static CapturedFrame CaptureWindow(int width, int height);
    const RenderStats& Stats() const { return m_stats; }
    const SceneCache& Scene() const { return m_scene; }
    const RenderTargets& Targets() const { return m_targets; }

private:
    struct LayerRange {
        std::size_t first = 0;  // in indices
        GLsizei count = 0;
    };
    // One part of the scene on the GPU, its layers and outline hulls as index ranges.
    struct GpuScene {
        GLuint vao = 0, vbo = 0, ibo = 0;
        LayerRange layers[SceneGeometry::kLayers];
        LayerRange outlines[SceneGeometry::kLayers];
    };

    Renderer() = default;
    bool Init(std::string& error);
    // The frame's lights, and the sun's shadow map when it casts: the still part's picture drawn again
    // only when that part or the sun's box changed, the moving part added each frame.
    void PrepareLighting(World& world, bool stillPartChanged);
    // The scene pass's program and uniforms: the default shading, or the lights and the shadow map.
    void UseScenePass(const Mat4& viewProjection);
    void DrawTextureCameras(World& world);
    // Draws one camera into the bound target of `width` × `height` pixels.
    void DrawCamera(World& world, Camera& camera, int width, int height, bool clearDepth);
    void DrawLayers(const LayerRange* ranges, std::uint32_t mask);
    void MakeGpuScene(GpuScene& scene);
    void Upload(const SceneGeometry& geometry, GpuScene& scene, GLenum usage);
    // Enabled base cameras in depth order: those drawing to the screen, or those drawing into a texture.
    std::vector<Camera*> BaseCameras(World& world, bool textureCameras) const;
    void DrawSprites(const SpriteBatch& batch, const Mat4& matrix, bool depthTest);
    void BuildBillboards(World& world, const Camera& camera, SpriteBatch& batch);
    void BuildWorldCanvases(World& world, const Camera& camera, Vec2 screen, SpriteBatch& batch);
    void BuildFloatingNumbers(World& world, SpriteBatch& batch);
    void BuildScreenUi(World& world, SpriteBatch& batch);

    RendererOptions m_options;
    RenderStats m_stats;
    RenderTarget m_frame;
    RenderTargets m_targets;
    SceneLighting m_lighting;
    ShadowMap m_shadowMap;
    Mat4 m_shadowMatrix{1.0f};
    float m_shadowTexelWorld = 0.0f;
    bool m_shadowsDrawn = false;   // the scene pass reads the shadow map this frame
    bool m_shadowsMoving = false;  // with the moving part drawn into it

    GLuint m_sceneProgram = 0, m_spriteProgram = 0, m_maskProgram = 0;
    GLint m_sceneViewProjection = -1, m_sceneLight = -1, m_sceneUnlit = -1;
    struct LitProgram {
        GLuint program = 0;
        GLint viewProjection = -1, light = -1, ambient = -1, sunColor = -1, shadowMode = -1, shadowMatrix = -1, shadowMap = -1;
        GLint shadowStrength = -1, shadowTexel = -1, normalBias = -1;
    } m_lit;
    GLint m_spriteMatrix = -1, m_spriteTexture = -1, m_spriteAlpha = -1;
    GLint m_maskMatrix = -1, m_maskTexture = -1, m_maskCenter = -1, m_maskRadius = -1, m_maskOpen = -1;
    GLuint m_spriteVao = 0, m_spriteVbo = 0;

    SceneCache m_scene;
    GpuScene m_staticScene, m_dynamicScene;
    std::vector<SceneVertex> m_sceneUpload;
    std::vector<std::uint32_t> m_indexUpload;
    SpriteBatch m_batch;

    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<GlyphAtlas> m_glyphs;
    std::unique_ptr<UiPainter> m_painter;
};

}  // namespace engine::render
