/*
 * Owns a scene's root objects: AddRoot takes ownership and TakeRoot hands it back, and both raise
 * the root generation so that a running iteration notices the change.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(World& world, std::string name, int handle) : m_world(world), m_name(std::move(name)), m_handle(handle) {}

Scene::~Scene() = default;

std::size_t Scene::ObjectCount() const {
    std::size_t n = 0;
    for (const auto& root : m_roots) root->ForEachInHierarchy([&n](SceneObject&) { ++n; });
    return n;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> object, int index) {
    object->m_parent = nullptr;
    // With three roots, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || static_cast<std::size_t>(index) >= m_roots.size()) m_roots.push_back(std::move(object));
    else m_roots.insert(m_roots.begin() + index, std::move(object));
    RootsChanged();
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
    // From the back: unloading and teardown take the last root each time.
    auto it = std::find_if(m_roots.rbegin(), m_roots.rend(), [&object](auto& p) { return p.get() == &object; });
    if (it == m_roots.rend()) return nullptr;
    auto owned = std::move(*it);
    // A reverse iterator's base() is one past its element, hence the step first.
    m_roots.erase(std::next(it).base());
    RootsChanged();
    return owned;
}

}  // namespace engine
