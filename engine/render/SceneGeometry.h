#pragma once
// What the scene pass draws, gathered from the world each frame without touching OpenGL: flat-coloured
// indexed triangles in world space, grouped by layer so each camera draws only the layers in its culling mask.
//
// An object with an enabled MeshRenderer shows its meshes; any other object shows its enabled colliders
// (box, sphere, capsule, character controller, mesh). Triggers are volumes, not things: they are left
// out unless asked for. Colours: a MeshRenderer's colour, else the character colours (the player, bandits,
// shield bandits, hostages read apart at a glance), else one colour per layer. An enabled Outline on an
// object or above it (while hull outlines are on) adds a hull: the same meshes pushed outwards, in the
// outline's colour, which the renderer draws inside out so only the rim around the object shows. A
// MeshRenderer drawn on the outline layer (kOutlineLayer, its own m_RenderLayer) gets a hull in its
// "_OutlineColor" the same way, without an Outline.
#include "engine/base/Math.h"
#include "engine/render/PrimitiveMeshes.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class MeshRenderer;
class Outline;
class SceneObject;
class World;
}  // namespace engine

namespace engine::render {

struct SceneVertex {
    Vec3 position;
    std::uint32_t color;  // RGBA8, red in the lowest byte
};

// One layer's triangles: indices into its own vertices, three a triangle.
struct LayerMesh {
    std::vector<SceneVertex> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() { vertices.clear(), indices.clear(); }
};

std::uint32_t PackColor(const Color& c);
Color UnpackColor(std::uint32_t packed);

// The character colours and the layers they key on.
struct CharacterPalette {
    static constexpr int kBanditLayer = 17;
    static constexpr int kHostageLayer = 18;
    static constexpr const char* kPlayerTag = "Player";
    Color player{0.20f, 0.55f, 1.00f, 1.0f};
    Color bandit{0.90f, 0.18f, 0.15f, 1.0f};
    Color shieldBandit{0.95f, 0.55f, 0.10f, 1.0f};
    Color hostage{0.25f, 0.85f, 0.35f, 1.0f};
};

// The colour an object is drawn in when nothing authored says otherwise.
Color ColorForObject(const SceneObject& object, const CharacterPalette& palette = {});
Color LayerColor(int layer);

struct SceneGeometryOptions {
    bool drawTriggers = false;
    CharacterPalette palette;
};

// The hull an enabled Outline on an object or above it adds to the object's meshes.
struct OutlineHull {
    Color color;
    float offset = 0.0f;  // world units
};
// The nearest shown Outline's hull, searching the object and its parents (null while hulls are off).
std::optional<OutlineHull> FindOutlineHull(const SceneObject& object);
std::optional<OutlineHull> HullOf(const Outline& outline);
// The outline layer's hull of a renderer drawn on it (null off that layer or while hulls are off).
std::optional<OutlineHull> LayerOutlineHull(const MeshRenderer& renderer);
// A hash of everything the object's triangles are made from: its world matrix, layer and hull, and the
// settings of its enabled MeshRenderers, else of its enabled colliders. Names and tags (which choose
// the fallback colours) are left out: they do not change while a scene runs.
std::uint64_t SignatureOf(const SceneObject& object, const std::optional<OutlineHull>& hull,
                          const SceneGeometryOptions& options);

class SceneGeometry {
public:
    static constexpr int kLayers = 32;

    // Rebuilds from every active object of every loaded scene.
    void Collect(World& world, const SceneGeometryOptions& options = {});
    // Adds one object's meshes (its renderers, else its colliders), with a hull when given.
    void CollectObject(SceneObject& object, const SceneGeometryOptions& options, const std::optional<OutlineHull>& hull);
    void Clear();

    // Adds one mesh, transformed by `model`, on a layer.
    void AddMesh(const MeshData& mesh, const Mat4& model, const Color& color, int layer);
    // A capsule from its world centre, axis (unit), radius and total height.
    void AddCapsule(const Vec3& center, const Quat& rotation, float radius, float height, const Color& color, int layer);

    const LayerMesh& Layer(int layer) const { return m_layers[static_cast<std::size_t>(layer)]; }
    const LayerMesh& OutlineLayer(int layer) const { return m_outlines[static_cast<std::size_t>(layer)]; }
    std::size_t VertexCount() const;
    std::size_t IndexCount() const;
    std::size_t PrimitiveCount() const { return m_primitives; }
    bool Empty() const { return m_primitives == 0; }

private:
    void CollectMeshes(SceneObject& object, const SceneGeometryOptions& options);
    const MeshData& Capsule(float radius, float height);

    void AddHull(const MeshData& mesh, const Mat4& model, int layer);

    std::array<LayerMesh, kLayers> m_layers;
    std::array<LayerMesh, kLayers> m_outlines;
    std::optional<OutlineHull> m_hull;  // the outline of the object being collected
    std::size_t m_primitives = 0;
    std::map<std::pair<int, int>, MeshData> m_capsules;  // by radius and height in millimetres
};

}  // namespace engine::render
