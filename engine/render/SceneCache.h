#pragma once
// SceneCache: the scene pass's geometry kept between frames. The objects that draw are found through
// registries, not by walking the world: the render system's enabled MeshRenderers and the physics
// world's colliders (a world with neither falls back to the walk). Each object keeps a signature of what
// its triangles are made from (world matrix, layer, outline, its renderers' and colliders' settings):
// objects whose signature holds form the static part, built and uploaded once; an object whose
// signature changed moves to the dynamic part, rebuilt and uploaded each frame. A static object that
// changes rebuilds the static part once, and a dynamic one that stays still for a while joins it again.
#include "engine/core/Ref.h"
#include "engine/render/SceneGeometry.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::render {

class SceneCache {
public:
    // Frames an object must keep its signature before it rejoins the static part.
    static constexpr int kSettleFrames = 30;

    struct Changes {
        bool staticPart = false;
        bool dynamicPart = false;
    };
    Changes Refresh(World& world, const SceneGeometryOptions& options);

    const SceneGeometry& StaticPart() const { return m_static; }
    const SceneGeometry& DynamicPart() const { return m_dynamic; }
    std::size_t PrimitiveCount() const { return m_static.PrimitiveCount() + m_dynamic.PrimitiveCount(); }
    std::size_t ObjectCount() const { return m_entries.size(); }
    std::size_t DynamicObjectCount() const { return m_dynamicObjects.size(); }
    std::uint64_t StaticBuilds() const { return m_staticBuilds; }

private:
    struct Entry {
        Ref<SceneObject> object;
        std::uint64_t signature = 0;
        std::uint64_t seenAt = 0;
        int quietFrames = 0;
        bool inStatic = true;
    };
    void Gather(World& world, std::vector<SceneObject*>& out) const;

    std::unordered_map<const SceneObject*, Entry> m_entries;
    std::vector<SceneObject*> m_gathered, m_dynamicObjects;
    SceneGeometry m_static, m_dynamic;
    std::uint64_t m_frame = 0;
    std::uint64_t m_staticBuilds = 0;
    bool m_dynamicWasEmpty = true;
};

}  // namespace engine::render
