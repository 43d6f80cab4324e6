/*
 * Turns scene objects into flat-coloured world-space triangles, kept in one mesh per layer, with
 * outline hulls in a parallel set. Control runs from Collect or CollectObject into CollectMeshes,
 * which takes an object's enabled mesh renderers or, when it has none, its colliders, and ends in
 * AddMesh. The hull in force travels in m_hull rather than as an argument: CollectObject sets it,
 * AddMesh reads it, and it is empty again between objects. SignatureOf hashes inputs of the same
 * path for the cache, so a new input to CollectMeshes needs a place there too, or kept geometry
 * will not follow it.
 */
#include "engine/render/SceneGeometry.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Outline.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine::render {

namespace {

// Reaching this count empties the whole capsule cache, which bounds its memory when capsule sizes
// keep changing.
constexpr std::size_t kMaxCachedCapsules = 256;
// An outline's width is in pixels; at the few metres a phone camera shows characters from, a pixel is
// about this much of the world.
constexpr float kWorldPerOutlinePixel = 0.006f;

// Tries the word at each start position in the text. An empty word matches, and a word longer than
// the text does not. The casts to unsigned char matter because tolower is undefined for negative
// values other than EOF.
bool ContainsNoCase(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < word.size() && match; ++j)
            match = std::tolower(static_cast<unsigned char>(text[i + j])) == std::tolower(static_cast<unsigned char>(word[j]));
        if (match) return true;
    }
    return false;
}

// The lengths of the matrix's first three columns are the scale along each local axis. The sign is
// lost, so a scale of -2 comes back as 2.
Vec3 AbsScale(const Mat4& m) { return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))}; }

// Divides the scale out of each column, leaving a pure rotation for the quaternion when the matrix
// has no shear or mirroring. The small floor avoids a division by zero on an axis scaled to
// nothing.
Quat RotationOf(const Mat4& m) {
    const Vec3 s = AbsScale(m);
    const glm::mat3 r{Vec3(m[0]) / std::max(s.x, 1e-9f), Vec3(m[1]) / std::max(s.y, 1e-9f), Vec3(m[2]) / std::max(s.z, 1e-9f)};
    return glm::normalize(glm::quat_cast(r));
}

// Turns a capsule's local Y axis onto the chosen axis.
Quat AxisRotation(CapsuleDirection direction) {
    // A turn of -90 degrees about Z takes +Y to +X, and +90 degrees about X takes +Y to +Z. Y
    // needs no turn and gets the identity, whose w comes first in the constructor.
    switch (direction) {
        case CapsuleDirection::X: return glm::angleAxis(-0.5f * math::kPi, Vec3(0, 0, 1));
        case CapsuleDirection::Z: return glm::angleAxis(0.5f * math::kPi, Vec3(1, 0, 0));
        case CapsuleDirection::Y: break;
    }
    return Quat(1, 0, 0, 0);
}

}  // namespace

// Red goes in the lowest byte and alpha in the highest. Channels are clamped first, so
// out-of-range values cannot spill into a neighbour: (1, 0.5, 0, 1) gives bytes 255, 128, 0, 255,
// packed as 0xFF0080FF.
std::uint32_t PackColor(const Color& c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// Undoes PackColor up to its rounding to 8 bits: 0.5 was stored as 128 and comes back as about
// 0.502.
Color UnpackColor(std::uint32_t p) {
    auto f = [](std::uint32_t v) { return static_cast<float>(v & 0xFFu) / 255.0f; };
    return {f(p), f(p >> 8), f(p >> 16), f(p >> 24)};
}

// A fixed colour per layer number, by the usual HSV to RGB conversion with the hue scaled to 0..6.
// Layer 1 has hue 3.708, so case 3 applies with c = 0.2625, x = 0.077 and m = 0.4875, giving about
// (0.49, 0.56, 0.75). Layers of 0 and below share one grey.
Color LayerColor(int layer) {
    if (layer <= 0) return {0.62f, 0.62f, 0.60f, 1.0f};
    // Hues spread by the golden angle, soft saturation: scenery stays calmer than the characters.
    const float hue = std::fmod(static_cast<float>(layer) * 0.618034f, 1.0f) * 6.0f;
    const float s = 0.35f, v = 0.75f;
    const float c = v * s, x = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f)), m = v - c;
    Vec3 rgb;
    switch (static_cast<int>(hue)) {
        case 0: rgb = {c, x, 0}; break;
        case 1: rgb = {x, c, 0}; break;
        case 2: rgb = {0, c, x}; break;
        case 3: rgb = {0, x, c}; break;
        case 4: rgb = {x, 0, c}; break;
        default: rgb = {c, 0, x}; break;
    }
    return {rgb.x + m, rgb.y + m, rgb.z + m, 1.0f};
}

// Collects marks from the object and all its parents, so a limb takes the colour of the character
// it belongs to. Player beats hostage and hostage beats bandit, while a shield counts only
// together with a bandit mark. Without a mark, the object's own layer decides, not a parent's.
Color ColorForObject(const SceneObject& object, const CharacterPalette& palette) {
    bool player = false, shield = false, hostage = false, bandit = false;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        player = player || o->CompareTag(CharacterPalette::kPlayerTag);
        shield = shield || ContainsNoCase(o->Name(), "shield");
        hostage = hostage || o->Layer() == CharacterPalette::kHostageLayer || ContainsNoCase(o->Name(), "hostage");
        bandit = bandit || o->Layer() == CharacterPalette::kBanditLayer || ContainsNoCase(o->Name(), "bandit");
    }
    if (player) return palette.player;
    if (hostage) return palette.hostage;
    if (bandit) return shield ? palette.shieldBandit : palette.bandit;
    return LayerColor(object.Layer());
}

// The capsule cache is left alone here, so rebuilding the geometry each frame does not make the
// same capsules again.
void SceneGeometry::Clear() {
    for (auto& layer : m_layers) layer.Clear();
    for (auto& layer : m_outlines) layer.Clear();
    m_hull.reset();
    m_primitives = 0;
}

// Outline hulls are not counted, here or in IndexCount.
std::size_t SceneGeometry::VertexCount() const {
    std::size_t n = 0;
    for (const auto& layer : m_layers) n += layer.vertices.size();
    return n;
}

std::size_t SceneGeometry::IndexCount() const {
    std::size_t n = 0;
    for (const auto& layer : m_layers) n += layer.indices.size();
    return n;
}

// Appends the mesh, already moved to world space, to its layer, with layers outside the range
// clamped to the nearest end. Indices are shifted by the vertices already there: with 24 present,
// index 2 becomes 26. A mesh without indices adds nothing and is not counted as a primitive; a
// hull does not raise the count either.
void SceneGeometry::AddMesh(const MeshData& mesh, const Mat4& model, const Color& color, int layer) {
    if (mesh.indices.empty()) return;
    LayerMesh& out = m_layers[static_cast<std::size_t>(std::clamp(layer, 0, kLayers - 1))];
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const auto count = static_cast<std::uint32_t>(mesh.positions.size());
    const std::uint32_t packed = PackColor(color);
    out.vertices.reserve(out.vertices.size() + count);
    for (const Vec3& p : mesh.positions) out.vertices.push_back({Vec3(model * Vec4(p, 1.0f)), packed});
    out.indices.reserve(out.indices.size() + mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= count || b >= count || c >= count) continue;  // a content mesh with a bad index loses that triangle
        out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
    }
    ++m_primitives;
    if (m_hull) AddHull(mesh, model, layer);
}

// Needs m_hull set and is reached through AddMesh, which has already turned away meshes without
// indices. The mesh is grown about the centre of its bounds, not its origin, so an off-centre mesh
// gets an even rim.
void SceneGeometry::AddHull(const MeshData& mesh, const Mat4& model, int layer) {
    LayerMesh& out = m_outlines[static_cast<std::size_t>(std::clamp(layer, 0, kLayers - 1))];
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const auto count = static_cast<std::uint32_t>(mesh.positions.size());
    // Grow each local axis so every side stands the same world distance further out, whatever the
    // object's proportions (a flat axis stays flat).
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Vec3 centre = (lo + hi) * 0.5f;
    const Vec3 half = (hi - lo) * 0.5f * AbsScale(model);
    Vec3 grow(1.0f);
    // A unit cube scaled by (2, 1, 1) has world half sizes 1, 0.5 and 0.5. An offset of 0.02 gives
    // factors 1.02, 1.04 and 1.04, which move every side out by 0.02. The threshold also keeps
    // flat axes from dividing by zero.
    for (int axis = 0; axis < 3; ++axis)
        if (half[axis] > 1e-6f) grow[axis] = (half[axis] + m_hull->offset) / half[axis];
    const std::uint32_t packed = PackColor(m_hull->color);
    for (const Vec3& p : mesh.positions) out.vertices.push_back({Vec3(model * Vec4(centre + (p - centre) * grow, 1.0f)), packed});
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < count && b < count && c < count) out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
    }
}

const MeshData& SceneGeometry::Capsule(float radius, float height) {
    const std::pair<int, int> key{static_cast<int>(std::lround(radius * 1000.0f)), static_cast<int>(std::lround(height * 1000.0f))};
    auto it = m_capsules.find(key);
    if (it != m_capsules.end()) return it->second;
    if (m_capsules.size() >= kMaxCachedCapsules) m_capsules.clear();
    return m_capsules.emplace(key, MakeCapsule(static_cast<float>(key.first) / 1000.0f, static_cast<float>(key.second) / 1000.0f))
        .first->second;
}

// Takes world sizes, so the matrix holds only position and rotation. The negated test also rejects
// a NaN radius. A height below twice the radius is raised to it, which leaves a sphere.
void SceneGeometry::AddCapsule(const Vec3& center, const Quat& rotation, float radius, float height, const Color& color, int layer) {
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(height)) return;
    AddMesh(Capsule(radius, std::max(height, 2.0f * radius)), glm::translate(Mat4(1.0f), center) * glm::mat4_cast(rotation), color, layer);
}

std::optional<OutlineHull> HullOf(const Outline& outline) {
    return OutlineHull{outline.GetColor(), outline.Width() * kWorldPerOutlinePixel};
}

// Gives a hull to a single renderer by its render layer, with a fixed width, where HullOf takes
// the width from an Outline component.
std::optional<OutlineHull> LayerOutlineHull(const MeshRenderer& renderer) {
    if (renderer.RenderLayer() != kOutlineLayer || !Outline::HullOutlineEnabled()) return std::nullopt;
    static const PropertyId outlineColor = PropertyId::Of(kOutlineColorProperty);
    return OutlineHull{renderer.GetColorParameter(outlineColor, Color{1.0f, 0.8f, 0.2f, 1.0f}), kOutlineLayerWidth * kWorldPerOutlinePixel};
}

// Searches from the object upwards and stops at the nearest shown outline; a hidden one is passed
// over and the search goes on to the parent.
std::optional<OutlineHull> FindOutlineHull(const SceneObject& object) {
    if (!Outline::HullOutlineEnabled()) return std::nullopt;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
        if (const Outline* outline = o->GetComponent<Outline>(); outline && outline->IsShown()) return HullOf(*outline);
    return std::nullopt;
}

namespace {
// 64-bit FNV-1a over the raw bytes of each value, so the order of Add calls matters. Types with
// padding do not belong here, as their unused bytes could differ between equal values. Comparison
// is by bits: 0.0 and -0.0 hash differently, which costs a rebuild but draws nothing wrong.
struct Hasher {
    std::uint64_t h = 0xcbf29ce484222325ull;
    template <typename T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    }
};
}  // namespace

// Mirrors the choices of CollectMeshes, so that a change to what an object draws shows as a new
// hash. Optional values add a presence flag first, which makes gaining or losing a hull count as a
// change.
std::uint64_t SignatureOf(const SceneObject& object, const std::optional<OutlineHull>& hull, const SceneGeometryOptions& options) {
    Hasher h;
    h.Add(object.GetTransform().LocalToWorld());
    h.Add(object.Layer());
    h.Add(hull.has_value());
    if (hull) {
        h.Add(hull->color);
        h.Add(hull->offset);
    }
    bool renderer = false;
    for (const auto& c : object.Components()) {
        const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
        if (!r || !c->IsAlive() || !r->Enabled()) continue;
        renderer = true;
        h.Add(r->Mesh());
        h.Add(r->DrawColor());
        h.Add(r->m_Center);
        h.Add(r->m_Size);
        const std::optional<OutlineHull> layerHull = LayerOutlineHull(*r);
        h.Add(r->RenderLayer());
        h.Add(layerHull.has_value());
        // The offset is left out because a layer hull's width is constant.
        if (layerHull) h.Add(layerHull->color);
    }
    // With an enabled renderer the colliders are not drawn, so their changes must not push the
    // object into the dynamic part.
    if (renderer) return h.h;
    h.Add(options.drawTriggers);
    for (const auto& c : object.Components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider || !c->IsAlive()) continue;
        h.Add(collider->Enabled());
        h.Add(collider->IsTrigger());
        h.Add(collider->Center());
        if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            h.Add(box->Size());
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
            h.Add(sphere->Radius());
        } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
            h.Add(capsule->Radius());
            h.Add(capsule->Height());
            h.Add(capsule->Direction());
        } else if (auto* controller = dynamic_cast<const CharacterController*>(collider)) {
            h.Add(controller->Radius());
            h.Add(controller->Height());
        } else if (auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
            h.Add(mesh->Primitive());
            // Address and counts stand in for the mesh contents, so the cost per frame does not
            // grow with the size of the mesh.
            h.Add(mesh->Vertices().data());
            h.Add(mesh->Vertices().size());
            h.Add(mesh->Triangles().size());
        }
    }
    return h.h;
}

void SceneGeometry::Collect(World& world, const SceneGeometryOptions& options) {
    Clear();
    for (Scene* scene : world.Scenes())
        for (SceneObject* root : scene->RootObjects())
            if (root->ActiveInHierarchy())
                root->ForEachInHierarchy([&](SceneObject& object) {
                    if (object.ActiveInHierarchy()) CollectObject(object, options, FindOutlineHull(object));
                });
}

// The hull is dropped afterwards so that it cannot leak into the next object or a direct AddMesh
// call.
void SceneGeometry::CollectObject(SceneObject& object, const SceneGeometryOptions& options, const std::optional<OutlineHull>& hull) {
    m_hull = hull;
    CollectMeshes(object, options);
    m_hull.reset();
}

void SceneGeometry::CollectMeshes(SceneObject& object, const SceneGeometryOptions& options) {
    const Mat4& world = object.GetTransform().LocalToWorld();
    const int objectLayer = object.Layer();
    bool drewRenderer = false;
    const std::optional<OutlineHull> objectHull = m_hull;
    for (const MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
        if (!renderer->Enabled()) continue;
        drewRenderer = true;
        const int layer = renderer->RenderLayer();
        // An outline on the object or a parent takes precedence over the renderer's own layer
        // hull. It is chosen anew for each renderer, so one renderer's layer hull does not carry
        // over to the next.
        m_hull = objectHull ? objectHull : LayerOutlineHull(*renderer);
        const Mat4 model = world * renderer->LocalMeshMatrix();
        const Color color = renderer->DrawColor();
        switch (renderer->Mesh()) {
            case MeshShape::Box: AddMesh(CubeMesh(), model, color, layer); break;
            case MeshShape::Sphere: AddMesh(SphereMesh(), model, color, layer); break;
            case MeshShape::Cylinder: AddMesh(CylinderMesh(), model, color, layer); break;
            case MeshShape::Quad: AddMesh(QuadMesh(), model, color, layer); break;
            case MeshShape::Plane: AddMesh(PlaneMesh(), model, color, layer); break;
            case MeshShape::Capsule: {
                // Caps stay round: the radius follows the wider horizontal axis, the height the vertical.
                const Vec3 s = AbsScale(model);
                // A model scale of (1, 1, 0.5) gives radius 0.5 and height 2. The size goes into
                // the capsule itself and only position and rotation are taken from the matrix, as
                // scaling the mesh would flatten its caps.
                AddCapsule(Vec3(model[3]), RotationOf(model), 0.5f * std::max(s.x, s.z), 2.0f * s.y, color, layer);
                break;
            }
        }
    }
    m_hull = objectHull;
    // Colliders stand in only for objects without an enabled renderer; otherwise both shapes would
    // be drawn over each other.
    if (drewRenderer) return;
    const int layer = objectLayer;

    bool hasColor = false;
    Color color;
    // The colour needs a walk up the parents with name searches, so it is worked out at the first
    // collider drawn and reused for the rest.
    auto objectColor = [&]() -> const Color& {
        if (!hasColor) color = ColorForObject(object, options.palette), hasColor = true;
        return color;
    };
    const Vec3 scale = AbsScale(world);
    const Quat rotation = RotationOf(world);
    for (const Collider* collider : object.GetComponents<Collider>()) {
        if (!collider->Enabled() || (collider->IsTrigger() && !options.drawTriggers)) continue;
        const Vec3 center = Vec3(world * Vec4(collider->Center(), 1.0f));
        if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            AddMesh(CubeMesh(), glm::scale(glm::translate(world, box->Center()), box->Size()), objectColor(), layer);
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
            // The largest axis scale sets the diameter, so the sphere stays round: radius 0.5
            // under scale (1, 2, 1) gives 2.
            const float d = 2.0f * sphere->Radius() * std::max({scale.x, scale.y, scale.z});
            AddMesh(SphereMesh(), glm::scale(glm::translate(Mat4(1.0f), center) * glm::mat4_cast(rotation), Vec3(d)), objectColor(), layer);
        } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
            // The direction's enum value doubles as the index into the scale. For axis 2 the
            // height follows scale[2] and the radius the larger of scale[0] and scale[1].
            const int axis = static_cast<int>(capsule->Direction());
            const float along = scale[axis];
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            AddCapsule(center, rotation * AxisRotation(capsule->Direction()), capsule->Radius() * across,
                       capsule->Height() * along, objectColor(), layer);
        } else if (auto* controller = dynamic_cast<const CharacterController*>(collider)) {
            AddCapsule(center, rotation, controller->Radius() * std::max(scale.x, scale.z), controller->Height() * scale.y,
                       objectColor(), layer);
        } else if (auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
            if (mesh->Primitive() != PrimitiveMesh::None) {
                AddMesh(PrimitiveMeshData(mesh->Primitive()), world, objectColor(), layer);
            } else {
                MeshData data;
                data.positions = mesh->Vertices();
                data.indices.reserve(mesh->Triangles().size());
                for (int i : mesh->Triangles())
                    if (i >= 0) data.indices.push_back(static_cast<std::uint32_t>(i));
                data.indices.resize(data.indices.size() / 3 * 3);
                // A collider without triangles leaves the index list empty, and AddMesh then adds
                // nothing.
                AddMesh(data, world, objectColor(), layer);
            }
        }
    }
}

}  // namespace engine::render
