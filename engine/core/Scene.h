#pragma once
// A loaded scene: a named set of root objects. The world keeps one scene that survives every scene load
// ("persistent"); objects moved there live as long as the process.
#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    int Handle() const { return m_handle; }
    bool IsLoaded() const { return m_loaded; }
    bool IsPersistent() const { return m_persistent; }
    World& GetWorld() const { return m_world; }

    // The live list of root objects (see ObjectList: changing it while iterating stops the game).
    ObjectList RootObjects() const { return ObjectList(m_roots, m_rootGeneration, {"root objects of scene", &m_name}); }
    std::size_t ObjectCount() const;

    template <typename F>
    void ForEachObject(F&& visit) {
        for (std::size_t i = 0; i < m_roots.size(); ++i) m_roots[i]->ForEachInHierarchy(visit);
    }

private:
    friend class World;
    friend class SceneObject;

    void AddRoot(std::unique_ptr<SceneObject> object, int index = -1);
    std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
    void RootsChanged() { ++m_rootGeneration; }

    World& m_world;
    std::string m_name;
    int m_handle;
    bool m_loaded = false;
    bool m_persistent = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::uint64_t m_rootGeneration = 0;
};

}  // namespace engine
