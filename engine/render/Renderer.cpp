/*
 * Draws a whole frame into an offscreen target with OpenGL 3.3, then copies it to the window or
 * reads it back. RenderWorld uploads the geometry that changed, prepares light and shadows, draws
 * the cameras that target textures, then the screen's base cameras with their overlays, and last
 * the floating numbers and screen UI. The order matters, because later passes use the shadow map
 * and texture targets made earlier. One sprite batch is refilled for each camera and once more for
 * the 2D layer. Present and Capture use the finished frame, so they have nothing to give before
 * the first RenderWorld.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/RenderTexture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/FloatingNumbers.h"
#include "engine/fx/FxRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/GlUtil.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UISystem.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace engine::render {

namespace {

// Shared by the plain and the lit scene program. Vertices arrive in world space already, so there
// is no model matrix, and the position is passed on for the fragment shaders to find the face
// normal.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Flat shading from the screen-space slope of the world position: every triangle gets its own face
// normal without normals in the vertices. The world's axes (x right, y up, z forward) are left-handed
// seen through the camera, so the normal facing the viewer is dFdy × dFdx. Without lights in the scene
// a fixed light shades between 0.42 and 1; outline hulls draw unlit.
const char* kSceneFragment = R"(#version 330 core
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_light;
uniform int u_unlit;
out vec4 o_color;
void main() {
    if (u_unlit == 1) {
        o_color = v_color;
        return;
    }
    vec3 c = cross(dFdy(v_world), dFdx(v_world));
    float len = length(c);
    vec3 n = len > 1e-12 ? c / len : vec3(0.0, 1.0, 0.0);
    float shade = 0.42 + 0.58 * max(dot(n, u_light), 0.0);
    o_color = vec4(v_color.rgb * shade, v_color.a);
}
)";

// The scene under its lights, a program of its own so scenes without lights pay nothing for it: the
// ambient light plus the sun where the face looks at it, the sun's share darkened where the shadow map
// says something stands between (looked up a little off the face, along its normal, so a face never
// shadows itself). Hard shadows take one filtered comparison, soft ones four.
const char* kLitSceneFragment = R"(#version 330 core
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_light;
uniform vec3 u_ambient;
uniform vec3 u_sunColor;
uniform int u_shadowMode;
uniform mat4 u_shadowMatrix;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
uniform float u_normalBias;
out vec4 o_color;
float Visibility(vec3 n) {
    vec4 p = u_shadowMatrix * vec4(v_world + n * u_normalBias, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.z >= 1.0) return 1.0;
    if (u_shadowMode == 1) return texture(u_shadowMap, s);
    // Four filtered comparisons a texel apart: each blends 2 × 2 texels, together a 3 × 3 soft edge.
    float sum = 0.0;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) sum += texture(u_shadowMap, vec3(s.xy + (vec2(x, y) - 0.5) * u_shadowTexel, s.z));
    return sum * 0.25;
}
void main() {
    vec3 c = cross(dFdy(v_world), dFdx(v_world));
    float len = length(c);
    vec3 n = len > 1e-12 ? c / len : vec3(0.0, 1.0, 0.0);
    float direct = max(dot(n, u_light), 0.0);
    if (u_shadowMode > 0 && direct > 0.0) direct *= 1.0 - u_shadowStrength * (1.0 - Visibility(n));
    o_color = vec4(v_color.rgb * (u_ambient + u_sunColor * direct), v_color.a);
}
)";

// Shared by the sprite and the mask program, for quads in the world and quads in pixels alike:
// only u_matrix differs.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// With u_alphaTexture set, the red channel serves as the alpha of a white texel, so a one-channel
// texture takes the vertex colour. Red 0.5 under vertex colour (1, 0, 0, 1) gives (1, 0, 0, 0.5).
const char* kSpriteFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_alphaTexture;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (u_alphaTexture == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    o_color = v_color * t;
}
)";

// The radial mask: the image covers everything outside a circle around u_center (framebuffer pixels)
// and nothing inside it, with a soft pixel-wide edge; closed covers every pixel, fully open none.
const char* kMaskFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec2 u_center;
uniform float u_radius;
uniform float u_open;
out vec4 o_color;
void main() {
    float cover = smoothstep(u_radius - 1.0, u_radius + 1.0, distance(gl_FragCoord.xy, u_center));
    if (u_open <= 0.0) cover = 1.0;
    if (u_open >= 1.0) cover = 0.0;
    vec4 c = v_color * texture(u_texture, v_uv);
    o_color = vec4(c.rgb, c.a * cover);
}
)";

// Towards the light: high, a little to the right and behind a camera that looks along +z.
const Vec3 kLight = glm::normalize(Vec3(0.35f, 0.85f, -0.4f));

bool InMask(std::uint32_t mask, int layer) { return (mask & LayerBit(layer)) != 0; }

}  // namespace

// Gives null on failure, with the reason in `error`. The options are stored before Init runs,
// because Init reads the content directory from them.
std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string& error) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->m_options = options;
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

bool Renderer::Init(std::string& error) {
    // epoxy_gl_version returns ten times the major version plus the minor, so 3.3 is 33 and 4.6 is
    // 46. The shaders are written in GLSL 330, which needs 3.3.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (the context offers " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    m_sceneProgram = CompileProgram(kSceneVertex, kSceneFragment, error);
    if (m_sceneProgram == 0) return false;
    m_lit.program = CompileProgram(kSceneVertex, kLitSceneFragment, error);
    if (m_lit.program == 0) return false;
    m_spriteProgram = CompileProgram(kSpriteVertex, kSpriteFragment, error);
    if (m_spriteProgram == 0) return false;
    m_maskProgram = CompileProgram(kSpriteVertex, kMaskFragment, error);
    if (m_maskProgram == 0) return false;
    // Locations stay fixed once a program is linked, so one lookup here serves every frame. A
    // uniform the GLSL compiler dropped gives -1, which the glUniform calls ignore.
    m_sceneViewProjection = glGetUniformLocation(m_sceneProgram, "u_viewProjection");
    m_sceneLight = glGetUniformLocation(m_sceneProgram, "u_light");
    m_sceneUnlit = glGetUniformLocation(m_sceneProgram, "u_unlit");
    m_lit.viewProjection = glGetUniformLocation(m_lit.program, "u_viewProjection");
    m_lit.light = glGetUniformLocation(m_lit.program, "u_light");
    m_lit.ambient = glGetUniformLocation(m_lit.program, "u_ambient");
    m_lit.sunColor = glGetUniformLocation(m_lit.program, "u_sunColor");
    m_lit.shadowMode = glGetUniformLocation(m_lit.program, "u_shadowMode");
    m_lit.shadowMatrix = glGetUniformLocation(m_lit.program, "u_shadowMatrix");
    m_lit.shadowMap = glGetUniformLocation(m_lit.program, "u_shadowMap");
    m_lit.shadowStrength = glGetUniformLocation(m_lit.program, "u_shadowStrength");
    m_lit.shadowTexel = glGetUniformLocation(m_lit.program, "u_shadowTexel");
    m_lit.normalBias = glGetUniformLocation(m_lit.program, "u_normalBias");
    m_spriteMatrix = glGetUniformLocation(m_spriteProgram, "u_matrix");
    m_spriteTexture = glGetUniformLocation(m_spriteProgram, "u_texture");
    m_spriteAlpha = glGetUniformLocation(m_spriteProgram, "u_alphaTexture");
    m_maskMatrix = glGetUniformLocation(m_maskProgram, "u_matrix");
    m_maskTexture = glGetUniformLocation(m_maskProgram, "u_texture");
    m_maskCenter = glGetUniformLocation(m_maskProgram, "u_center");
    m_maskRadius = glGetUniformLocation(m_maskProgram, "u_radius");
    m_maskOpen = glGetUniformLocation(m_maskProgram, "u_open");

    GlStateScope scope;
    MakeGpuScene(m_staticScene);
    MakeGpuScene(m_dynamicScene);

    glGenVertexArrays(1, &m_spriteVao);
    glGenBuffers(1, &m_spriteVbo);
    glBindVertexArray(m_spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0 and 51 as 0.2. A colour
    // takes 4 bytes this way and not 16.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);

    m_textures = std::make_unique<TextureCache>();
    m_textures->SetContentDirectory(m_options.contentDirectory);
    m_glyphs = std::make_unique<GlyphAtlas>();
    // The painter is handed the cache, the atlas and the targets, so it is made last here and
    // destroyed first in the destructor.
    m_painter = std::make_unique<UiPainter>(*m_textures, *m_glyphs, m_targets);
    return true;
}

// Deletes GL objects, so the context must still be current when this runs. The frame and the
// texture targets are released by hand; their own destructors then find nothing left to delete.
Renderer::~Renderer() {
    m_painter.reset();
    m_glyphs.reset();
    m_textures.reset();
    for (GpuScene* scene : {&m_staticScene, &m_dynamicScene}) {
        glDeleteBuffers(1, &scene->vbo);
        glDeleteBuffers(1, &scene->ibo);
        glDeleteVertexArrays(1, &scene->vao);
    }
    glDeleteBuffers(1, &m_spriteVbo);
    glDeleteVertexArrays(1, &m_spriteVao);
    glDeleteProgram(m_sceneProgram);
    glDeleteProgram(m_lit.program);
    glDeleteProgram(m_spriteProgram);
    glDeleteProgram(m_maskProgram);
    m_frame.Release();
    m_targets = {};
    m_shadowMap.Release();
}

void Renderer::SetContentDirectory(const std::filesystem::path& directory) {
    m_options.contentDirectory = directory;
    if (m_textures) m_textures->SetContentDirectory(directory);
}

// Records the buffers and the vertex layout in the vertex array once, so a draw needs only to bind
// that. glVertexAttribPointer takes the array buffer bound at the time of the call, so the vbo has
// to be bound first.
void Renderer::MakeGpuScene(GpuScene& scene) {
    glGenVertexArrays(1, &scene.vao);
    glGenBuffers(1, &scene.vbo);
    glGenBuffers(1, &scene.ibo);
    glBindVertexArray(scene.vao);
    glBindBuffer(GL_ARRAY_BUFFER, scene.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.ibo);  // part of the vertex array's state
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SceneVertex), reinterpret_cast<void*>(offsetof(SceneVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SceneVertex), reinterpret_cast<void*>(offsetof(SceneVertex, color)));
    glBindVertexArray(0);
}

// Packs the layers of one scene part into a single vertex and a single index buffer, the filled
// layers first and the outlines after them, and notes where each layer's indices lie. Layers
// follow each other without gaps, which DrawLayers relies on to join neighbours.
void Renderer::Upload(const SceneGeometry& geometry, GpuScene& scene, GLenum usage) {
    m_sceneUpload.clear();
    m_indexUpload.clear();
    m_sceneUpload.reserve(geometry.VertexCount());
    m_indexUpload.reserve(geometry.IndexCount());
    auto append = [this](const LayerMesh& mesh, LayerRange& range) {
        const auto base = static_cast<std::uint32_t>(m_sceneUpload.size());
        // Noted before the indices are appended, so `first` is where this layer starts. An empty
        // layer gets a count of 0.
        range = {m_indexUpload.size(), static_cast<GLsizei>(mesh.indices.size())};
        m_sceneUpload.insert(m_sceneUpload.end(), mesh.vertices.begin(), mesh.vertices.end());
        // A mesh numbers its vertices from 0, so its indices are shifted by the vertices packed
        // before it: after 100 vertices, the triangle 0, 1, 2 becomes 100, 101, 102.
        for (std::uint32_t index : mesh.indices) m_indexUpload.push_back(base + index);
    };
    for (int layer = 0; layer < SceneGeometry::kLayers; ++layer) append(geometry.Layer(layer), scene.layers[layer]);
    for (int layer = 0; layer < SceneGeometry::kLayers; ++layer) append(geometry.OutlineLayer(layer), scene.outlines[layer]);
    glBindVertexArray(scene.vao);
    glBindBuffer(GL_ARRAY_BUFFER, scene.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_sceneUpload.size() * sizeof(SceneVertex)), m_sceneUpload.data(), usage);
    // The index buffer needs no bind of its own, as it came with the vertex array bound above.
    // Without that bind this would fill whichever one was current.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indexUpload.size() * sizeof(std::uint32_t)),
                 m_indexUpload.data(), usage);
    glBindVertexArray(0);
    ++m_stats.sceneUploads;
}

// Lists the enabled base cameras that draw into textures, or those that draw to the screen, in
// drawing order. Overlay cameras are left out, since the callers reach them through their base
// camera's Stack.
std::vector<Camera*> Renderer::BaseCameras(World& world, bool textureCameras) const {
    std::vector<Camera*> bases;
    auto consider = [&bases, textureCameras](Camera* camera) {
        if (camera->IsActiveAndEnabled() && camera->m_RenderType == CameraRenderType::Base &&
            (camera->TargetTexture() != nullptr) == textureCameras)
            bases.push_back(camera);
    };
    if (const CameraSystem* cameras = world.GetSystem<CameraSystem>())
        for (Camera* camera : cameras->Cameras()) consider(camera);
    else
        for (Camera* camera : world.FindObjectsOfType<Camera>()) consider(camera);
    // Stable, so cameras of equal depth keep the order they were found in: A, B, C with depths 1,
    // 0, 1 draw as B, A, C.
    std::stable_sort(bases.begin(), bases.end(), [](const Camera* a, const Camera* b) { return a->m_Depth < b->m_Depth; });
    return bases;
}

void Renderer::RenderWorld(World& world, int width, int height) {
    // A side of 0 would leave the framebuffer incomplete and make glm::ortho divide by zero below,
    // so each side is at least one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    GlStateScope scope;
    m_stats = {};
    // glClear obeys the scissor box and the depth mask, so whatever the caller left in them is
    // undone before the first clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);

    const SceneCache::Changes changes = m_scene.Refresh(world, m_options.scene);
    if (changes.staticPart) Upload(m_scene.StaticPart(), m_staticScene, GL_STATIC_DRAW);
    if (changes.dynamicPart) Upload(m_scene.DynamicPart(), m_dynamicScene, GL_STREAM_DRAW);
    m_stats.primitives = m_scene.PrimitiveCount();

    // One shadow map, fitted to one camera, serves them all, so it is made before the first camera
    // draws. The texture cameras come ahead of the screen so that what samples their pictures
    // there finds this frame's.
    PrepareLighting(world, changes.staticPart);
    DrawTextureCameras(world);

    m_frame.Ensure(width, height, false);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame.Framebuffer());
    glViewport(0, 0, width, height);
    const Color& clear = m_options.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::vector<Camera*> bases = BaseCameras(world, false);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        // The first camera uses the depth just cleared. Later ones and the overlays clear depth
        // within their own rectangle, so they draw over earlier pictures whatever the distances,
        // while the colour beneath stays.
        DrawCamera(world, *bases[i], width, height, i > 0);
        for (Camera* overlay : bases[i]->Stack())
            if (overlay->IsActiveAndEnabled()) DrawCamera(world, *overlay, width, height, true);
    }

    // DrawCamera leaves the viewport at the last camera's rectangle, so the 2D layer asks for the
    // whole frame again.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // One unit is one pixel, counted from the lower left corner. At a width of 540, x = 0 maps to
    // -1, 270 to 0 and 540 to 1.
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    m_batch.Clear();
    // There is no depth test in this batch, so later quads cover earlier ones: the numbers go in
    // first and lie under the UI.
    BuildFloatingNumbers(world, m_batch);
    BuildScreenUi(world, m_batch);
    DrawSprites(m_batch, pixels, false);
}

// Sets the light for the frame and draws the shadow map if one is wanted. m_shadowsDrawn stays
// false on the early returns, and tells UseScenePass whether the map, its matrix and its texel
// size belong to this frame.
void Renderer::PrepareLighting(World& world, bool stillPartChanged) {
    m_lighting = GatherLighting(world);
    m_shadowsDrawn = false;
    // Each of these alone makes shadows pointless: at strength 0 the shader multiplies the sun by
    // 1, and a black sun has no light to take away.
    const bool wantShadows = m_lighting.lit && m_lighting.shadows != LightShadows::None && m_lighting.shadowStrength > 0.0f &&
                             glm::length(m_lighting.sunColor) > 0.0f && m_options.shadowMapSize > 0;
    if (!wantShadows) {
        // A change to the static part that comes while no shadows are drawn would go unnoticed by
        // the map, so what it holds is not relied on afterwards.
        m_shadowMap.Forget();
        return;
    }
    // The map follows the view the player sees: the main camera, else the first camera on the screen.
    Camera* viewer = Camera::Main(world);
    if (viewer == nullptr || viewer->TargetTexture() != nullptr || !viewer->IsActiveAndEnabled()) {
        const std::vector<Camera*> screen = BaseCameras(world, false);
        // The list is sorted by m_Depth, so front() is the camera drawn first.
        viewer = screen.empty() ? nullptr : screen.front();
    }
    if (viewer == nullptr || !m_shadowMap.Ensure(m_options.shadowMapSize)) {
        m_shadowMap.Forget();
        return;
    }
    const ShadowFrame frame =
        FitShadowFrame(*viewer, m_lighting.towardSun, m_options.shadowDistance, m_options.shadowReach, m_shadowMap.Size());
    m_shadowMatrix = frame.viewProjection;
    m_shadowTexelWorld = frame.texelWorldSize;
    m_shadowsDrawn = true;
    // A layer casts only if the viewer sees it and the light lets it cast: masks 0110 and 0011
    // leave 0010.
    const std::uint32_t casters = viewer->m_CullingMask & m_lighting.shadowCasters;

    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Pushed back by their slope, so lit faces do not shadow themselves in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    // The static part is drawn into the map again only when its geometry changed, or when the
    // matrix or the caster layers differ from those recorded by StillPartDrawn. A resting view and
    // light therefore reuse it without a draw call.
    if (stillPartChanged || !m_shadowMap.StillPartHolds(m_shadowMatrix, casters)) {
        m_shadowMap.BeginStillPart(m_shadowMatrix);
        glBindVertexArray(m_staticScene.vao);
        DrawLayers(m_staticScene.layers, casters);
        m_shadowMap.StillPartDrawn(m_shadowMatrix, casters);
        ++m_stats.shadowMaps;
    }
    // Dynamic geometry goes into the map on every frame that has some, in a step of its own, so
    // the still part can be kept. The flag also picks the texture UseScenePass binds, so it is set
    // even when nothing moves.
    m_shadowsMoving = !m_scene.DynamicPart().Empty();
    if (m_shadowsMoving) {
        m_shadowMap.BeginMovingPart(m_shadowMatrix);
        glBindVertexArray(m_dynamicScene.vao);
        DrawLayers(m_dynamicScene.layers, casters);
        ++m_stats.shadowMaps;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Selects the program for the filled layers and sets its uniforms, from the light and shadow state
// PrepareLighting left. It has to run again for each camera, since DrawCamera switches programs
// for the outlines and sprites.
void Renderer::UseScenePass(const Mat4& viewProjection) {
    if (!m_lighting.lit) {
        glUseProgram(m_sceneProgram);
        glUniformMatrix4fv(m_sceneViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(m_sceneLight, 1, glm::value_ptr(kLight));
        // A uniform keeps its value between draws, and the outline step of DrawCamera sets this
        // one to 1 on the same program. Without the reset the next camera's scene would be drawn
        // flat.
        glUniform1i(m_sceneUnlit, 0);
        return;
    }
    glUseProgram(m_lit.program);
    glUniformMatrix4fv(m_lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(m_lit.light, 1, glm::value_ptr(m_lighting.towardSun));
    glUniform3fv(m_lit.ambient, 1, glm::value_ptr(m_lighting.ambient));
    glUniform3fv(m_lit.sunColor, 1, glm::value_ptr(m_lighting.sunColor));
    glUniform1i(m_lit.shadowMap, 1);
    // The enum's number goes straight to the shader, where 0 means no lookup, 1 a single
    // comparison and other values four. Renumbering LightShadows would change which one runs.
    glUniform1i(m_lit.shadowMode, m_shadowsDrawn ? static_cast<int>(m_lighting.shadows) : 0);
    if (!m_shadowsDrawn) return;
    glUniformMatrix4fv(m_lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(m_shadowMatrix));
    glUniform1f(m_lit.shadowStrength, m_lighting.shadowStrength);
    // The size of one texel in texture coordinates: 1/2048 for a map 2048 wide. The four soft
    // lookups lie half of that to either side of the point.
    glUniform1f(m_lit.shadowTexel, 1.0f / static_cast<float>(m_shadowMap.Size()));
    // Moves the lookup one and a half texels off the face, in world units, so a coarser map gets a
    // larger offset: texels of 0.02 give 0.03.
    glUniform1f(m_lit.normalBias, 1.5f * m_shadowTexelWorld);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap.Texture(m_shadowsMoving));
    // Back to unit 0, so that later texture binds do not replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::DrawTextureCameras(World& world) {
    m_targets.Prune();
    // Several cameras may share a texture: the first of the frame clears it, the others draw over it.
    std::vector<const RenderTexture*> cleared;
    for (Camera* camera : BaseCameras(world, true)) {
        RenderTexture& texture = *camera->TargetTexture();
        RenderTarget& target = m_targets.For(texture);
        glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
        const bool first = std::find(cleared.begin(), cleared.end(), &texture) == cleared.end();
        if (first) {
            cleared.push_back(&texture);
            glViewport(0, 0, target.Width(), target.Height());
            const Color& clear = texture.ClearColor();
            glClearColor(clear.r, clear.g, clear.b, clear.a);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // DrawCamera counts the same camera in m_stats.cameras, so textureCameras is a share of
        // that total and not an addition to it.
        m_stats.textureCameras += 1;
        DrawCamera(world, *camera, target.Width(), target.Height(), !first);
        for (Camera* overlay : camera->Stack())
            if (overlay->IsActiveAndEnabled()) {
                m_stats.textureCameras += 1;
                DrawCamera(world, *overlay, target.Width(), target.Height(), true);
            }
    }
}

// Draws one camera into the framebuffer the caller has bound; width and height are that target's
// size. Solid layers come first and fill the depth buffer, then the outline hulls, then the
// blended quads, which test against that depth.
void Renderer::DrawCamera(World& world, Camera& camera, int width, int height, bool clearDepth) {
    ++m_stats.cameras;
    // The rectangle holds x, y, width and height as fractions of the target, with y counted from
    // the bottom. (0, 0.5, 1, 0.5) on 540 × 960 gives x 0, y 480, w 540, h 480: the upper half.
    const Vec4 r = camera.m_ViewportRect;
    const int x = static_cast<int>(std::lround(r.x * static_cast<float>(width)));
    const int y = static_cast<int>(std::lround(r.y * static_cast<float>(height)));
    const int w = std::max(1, static_cast<int>(std::lround(r.z * static_cast<float>(width))));
    const int h = std::max(1, static_cast<int>(std::lround(r.w * static_cast<float>(height))));
    glViewport(x, y, w, h);
    if (clearDepth) {
        // glClear ignores the viewport but obeys the scissor box, so the box protects the depth
        // outside this camera's rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    UseScenePass(viewProjection);
    for (const GpuScene* scene : {&m_staticScene, &m_dynamicScene}) {
        glBindVertexArray(scene->vao);
        DrawLayers(scene->layers, camera.m_CullingMask);
    }
    // Hulls inside out: only their far side draws, and only where it is not behind the object itself.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Hulls use the plain program in lit scenes too, so neither light nor shadow touches their
    // colour. Its matrix has to be set here, because UseScenePass may have set only the lit
    // program's.
    glUseProgram(m_sceneProgram);
    glUniformMatrix4fv(m_sceneViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(m_sceneUnlit, 1);
    for (const GpuScene* scene : {&m_staticScene, &m_dynamicScene}) {
        glBindVertexArray(scene->vao);
        DrawLayers(scene->outlines, camera.m_CullingMask);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    // Takes the map off unit 1, so it is not still bound there for sampling when the next frame
    // draws into it.
    if (m_shadowsDrawn) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }

    m_batch.Clear();
    // Canvases are batched before the billboards and neither writes depth, so where both pass the
    // depth test the particles and trails blend over the canvases.
    BuildWorldCanvases(world, camera, Vec2(static_cast<float>(width), static_cast<float>(height)), m_batch);
    BuildBillboards(world, camera, m_batch);
    DrawSprites(m_batch, viewProjection, true);
}

// Draws the layers in `mask` from the vertex array the caller has bound, which must be the one
// `ranges` was filled for by Upload. Runs of neighbouring layers become one call each.
void Renderer::DrawLayers(const LayerRange* ranges, std::uint32_t mask) {
    for (int layer = 0; layer < SceneGeometry::kLayers;) {
        // Neighbouring layers in the mask draw as one range.
        if (!InMask(mask, layer) || ranges[layer].count == 0) {
            ++layer;
            continue;
        }
        // Say layers 0, 1 and 2 hold 6, 0 and 12 indices. With the three in the mask, the inner
        // loop passes through the empty one and draws 18 at once; without layer 1 in the mask it
        // stops there, and the draws are 6 and 12.
        const std::size_t first = ranges[layer].first;
        GLsizei count = 0;
        while (layer < SceneGeometry::kLayers && InMask(mask, layer)) count += ranges[layer++].count;
        // With an index buffer bound, the last argument is an offset in bytes: a first index of 6
        // becomes 24.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
        ++m_stats.drawCalls;
    }
}

// Draws the batch's commands in the order they were added, because blending depends on it. World
// quads pass depthTest so the scene can hide them; the 2D layer does not.
void Renderer::DrawSprites(const SpriteBatch& batch, const Mat4& matrix, bool depthTest) {
    if (batch.Empty()) return;
    if (depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // Blended quads do not write depth, so one that is nearly clear cannot hide another drawn
    // later behind it. The mask is set back at the end, since glClear would otherwise leave the
    // depth buffer as it is.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own, so that it adds up as coverage: alpha 0.5 over 0.5 gives 0.5 +
    // 0.5 × 0.5 = 0.75, where the colour factors would give 0.5. This matters for render textures,
    // whose alpha may be used again.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(SpriteVertex)), batch.Vertices().data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // 0 matches neither program, so the first command selects its own whatever was in use before.
    GLuint current = 0;
    for (const SpriteCommand& command : batch.Commands()) {
        const SpriteState& s = command.state;
        const GLuint program = s.shader == SpriteShader::RadialMask ? m_maskProgram : m_spriteProgram;
        if (program != current) {
            glUseProgram(program);
            current = program;
        }
        if (s.shader == SpriteShader::RadialMask) {
            glUniformMatrix4fv(m_maskMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
            glUniform1i(m_maskTexture, 0);
            glUniform2f(m_maskCenter, s.maskCenter.x, s.maskCenter.y);
            glUniform1f(m_maskRadius, s.maskRadius);
            glUniform1f(m_maskOpen, s.maskOpen);
        } else {
            glUniformMatrix4fv(m_spriteMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
            glUniform1i(m_spriteTexture, 0);
            glUniform1i(m_spriteAlpha, s.alphaTexture ? 1 : 0);
        }
        glBindTexture(GL_TEXTURE_2D, s.texture);
        // Set for each command in both directions, so one command's clip does not carry over to
        // the next. The rectangle is x, y, width and height in framebuffer pixels from the lower
        // left.
        if (s.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(s.clipRect[0], s.clipRect[1], s.clipRect[2], s.clipRect[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(command.first), static_cast<GLsizei>(command.count));
        ++m_stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Adds the particles and trails this camera sees as quads turned towards it. They come from the
// registry when there is one, else from a search of the world. Nothing is sorted by distance:
// trails follow particles, and later quads blend over earlier ones.
void Renderer::BuildBillboards(World& world, const Camera& camera, SpriteBatch& batch) {
    const Transform& eye = camera.GetTransform();
    const Vec3 right = eye.Right(), up = eye.Up(), eyePosition = eye.Position();
    const std::uint32_t mask = camera.m_CullingMask;
    std::vector<const ParticleSystem*> systems;
    std::vector<const TrailRenderer*> trails;
    if (const FxRegistry* fx = world.GetSystem<FxRegistry>()) {
        fx->Particles().ForEach([&systems](const ParticleSystem& p) { systems.push_back(&p); });
        fx->Trails().ForEach([&trails](const TrailRenderer& t) { trails.push_back(&t); });
    } else {
        for (const ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>()) systems.push_back(p);
        for (const TrailRenderer* t : world.FindObjectsOfType<TrailRenderer>()) trails.push_back(t);
    }
    for (const ParticleSystem* system : systems) {
        if (!system->Enabled() || system->Particles().empty() || !InMask(mask, system->GetObject().Layer())) continue;
        SpriteState state;
        // The dot stays in place both for an empty texture id and for one whose sprite has no
        // texture.
        state.texture = m_textures->Dot();
        if (!system->m_TextureId.empty())
            if (const TextureInfo& sprite = m_textures->Sprite(system->m_TextureId); sprite.texture != 0) state.texture = sprite.texture;
        batch.SetState(state);
        for (const Particle& p : system->Particles()) {
            const Vec3 c = system->WorldPosition(p);
            // Half the size along each of the camera's own axes: a particle of size 2 reaches 1 to
            // either side of its centre and keeps facing the camera as it turns.
            const Vec3 dx = right * (p.size * 0.5f), dy = up * (p.size * 0.5f);
            const std::uint32_t color = PackColor(p.color);
            batch.Quad({c - dx - dy, {0, 0}, color}, {c + dx - dy, {1, 0}, color}, {c + dx + dy, {1, 1}, color},
                       {c - dx + dy, {0, 1}, color});
        }
    }
    for (const TrailRenderer* trail : trails) {
        const auto& points = trail->Points();
        // A segment needs two points, so a shorter trail draws nothing.
        if (!trail->Enabled() || points.size() < 2 || !InMask(mask, trail->GetObject().Layer())) continue;
        SpriteState state;
        state.texture = m_textures->White();
        batch.SetState(state);
        // Half the trail's width at point i, as a vector across it. The direction runs from the
        // point before to the point after, and its cross product with the line to the eye turns
        // the ribbon towards the camera. At either end the point itself takes the place of the
        // missing neighbour.
        auto side = [&](std::size_t i) {
            const Vec3 a = points[i > 0 ? i - 1 : i].position, b = points[i + 1 < points.size() ? i + 1 : i].position;
            Vec3 s = glm::cross(b - a, eyePosition - points[i].position);
            const float len = glm::length(s);
            // The cross product is close to zero when the eye looks along the trail or the points
            // coincide. Dividing by it would give a wild or undefined direction, so the camera's
            // right axis is used.
            s = len > 1e-6f ? s / len : right;
            return s * (trail->WidthAt(points[i]) * 0.5f);
        };
        Vec3 previousSide = side(0);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec3 nextSide = side(i + 1);
            const std::uint32_t c0 = PackColor(trail->ColorAt(points[i])), c1 = PackColor(trail->ColorAt(points[i + 1]));
            const Vec3 p0 = points[i].position, p1 = points[i + 1].position;
            batch.Quad({p0 - previousSide, {0, 0}, c0}, {p1 - nextSide, {1, 0}, c1}, {p1 + nextSide, {1, 1}, c1},
                       {p0 + previousSide, {0, 1}, c0});
            // Both segments at a joint share the same side vector, so their quads meet without a
            // gap; three points give two quads with one common edge.
            previousSide = nextSide;
        }
    }
}

// Runs once per camera, so a world canvas seen by two cameras is batched twice and counted twice
// in widgets. Items keep the order of the UI's draw list.
void Renderer::BuildWorldCanvases(World& world, const Camera& camera, Vec2 screen, SpriteBatch& batch) {
    const UISystem* ui = world.GetSystem<UISystem>();
    if (ui == nullptr) return;
    for (const UiDrawItem& item : ui->DrawList()) {
        if (item.rootCanvas == nullptr || item.rootCanvas->GetRenderMode() != RenderMode::WorldSpace) continue;
        // The root canvas's layer decides for everything under it; an item's own layer is not
        // asked.
        if (!InMask(camera.m_CullingMask, item.rootCanvas->GetObject().Layer())) continue;
        m_painter->DrawItem(batch, item, screen, false);
        ++m_stats.widgets;
    }
}

void Renderer::BuildScreenUi(World& world, SpriteBatch& batch) {
    const UISystem* ui = world.GetSystem<UISystem>();
    if (ui == nullptr) return;
    const Vec2 screen(static_cast<float>(m_frame.Width()), static_cast<float>(m_frame.Height()));
    for (const UiDrawItem& item : ui->DrawList()) {
        // The counterpart of the test in BuildWorldCanvases: what that skips for its render mode
        // or for having no root canvas is drawn here, so an item belongs to just one of the two
        // passes.
        if (item.rootCanvas != nullptr && item.rootCanvas->GetRenderMode() == RenderMode::WorldSpace) continue;
        m_painter->DrawItem(batch, item, screen, true);
        ++m_stats.widgets;
    }
}

// Centres each number on the spot where the main camera projects its world position. Without a
// main camera or a font there is nothing to place or draw, and the batch stays as it was.
void Renderer::BuildFloatingNumbers(World& world, SpriteBatch& batch) {
    const FloatingNumbers* numbers = world.GetSystem<FloatingNumbers>();
    Camera* main = Camera::Main(world);
    if (numbers == nullptr || main == nullptr || numbers->Visible().empty()) return;
    const auto font = FontLibrary::Get();
    if (!font) return;
    SpriteState state;
    state.texture = m_textures->White();
    batch.SetState(state);
    for (const FloatingNumber& n : numbers->Visible()) {
        const Vec3 screen = main->WorldToScreenPoint(n.position);
        // Written as a negated comparison so that a NaN depth is skipped too; `screen.z <= 0.0f`
        // would let it through.
        if (!(screen.z > 0.0f) || n.color.a <= 0.0f) continue;
        TextStyle style;
        style.size = n.fontSize * n.scale;
        style.color = n.color;
        float width = 0.0f;
        char32_t previous = 0;
        // The width is the sum of the advances plus the kerning of each pair, and the first
        // character has no pair: three advances of 10 with a kerning of -1 make 28.
        for (char32_t cp : DecodeUtf8(n.text)) {
            if (previous != 0) width += font->Kerning(previous, cp, style.size);
            width += font->Advance(cp, style.size);
            previous = cp;
        }
        // Places the middle of the text on the point. With an ascent of 16 and a descent of -4 the
        // baseline lands 6 below it, and the text reaches from 10 below to 10 above.
        const Vec2 origin(screen.x - width * 0.5f, screen.y - (font->Ascent(style.size) + font->Descent(style.size)) * 0.5f);
        m_painter->DrawString(batch, *font, n.text, style, origin, Mat4(1.0f), 1.0f);
    }
}

// Copies the last rendered frame to the window's framebuffer, and does nothing before there is
// one. It draws no scene, so the same frame can be presented again.
void Renderer::Present(int width, int height) {
    if (!m_frame.Valid()) return;
    GlStateScope scope;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor box would cut both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const int w = m_frame.Width(), h = m_frame.Height();
    // The frame is stretched to fill the window without keeping its proportions. At equal size the
    // pixels are copied one to one; otherwise linear filtering smooths the scaling.
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, w == width && h == height ? GL_NEAREST : GL_LINEAR);
}

// Reads the window's back buffer, so it belongs after Present and before the buffers are swapped,
// as the back buffer's contents are undefined after a swap.
CapturedFrame Renderer::CaptureWindow(int width, int height) {
    GlStateScope scope;
    CapturedFrame frame;
    frame.width = width;
    frame.height = height;
    // Widened before multiplying, so a large size does not overflow int. A 540 × 960 window takes
    // 1,555,200 bytes.
    frame.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // By default GL pads each row to a multiple of 4 bytes. A row 541 pixels wide is 1623 bytes
    // and would take 1624, so rows would drift and run past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    return frame;
}

// Reads the renderer's own frame and not the window, so it needs no Present and keeps the size
// given to RenderWorld. Gives nullopt before the first frame. Rows come bottom first, as
// glReadPixels delivers them.
std::optional<CapturedFrame> Renderer::Capture() const {
    if (!m_frame.Valid()) return std::nullopt;
    GlStateScope scope;
    CapturedFrame frame;
    frame.width = m_frame.Width();
    frame.height = m_frame.Height();
    frame.rgb.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3u);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    return frame;
}

}  // namespace engine::render
