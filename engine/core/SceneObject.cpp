/*
 * Implements the object tree: lookup by name, layers and activity, moves between parents and the
 * attaching of components. The list an object sits in, its parent's m_children or its scene's
 * m_roots, owns it, while m_parent and m_scene are plain back pointers that a move must keep in
 * step with that list. Edits to a child list are followed by ChildrenChanged, so that live
 * ObjectList views can notice them. After a move, activation is refreshed first and the components
 * are told last, when the tree is consistent again.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

// An object outside any scene falls back to the current world, so callers get a reference either
// way.
World& SceneObject::GetWorld() const { return m_scene ? m_scene->GetWorld() : World::Current(); }

// Out-of-range layers are pulled to the nearest end: 40 becomes 31 and -1 becomes 0.
void SceneObject::SetLayer(int layer) { m_layer = std::clamp(layer, 0, 31); }

void SceneObject::SetLayerRecursively(int layer) {
    ForEachInHierarchy([layer](SceneObject& o) { o.SetLayer(layer); });
}

std::string SceneObject::Path() const {
    std::string path = m_name;
    // Walks upwards and prepends, so C under B under A grows as "C", "B/C", "A/B/C".
    for (const SceneObject* p = m_parent; p != nullptr; p = p->m_parent) path = p->m_name + "/" + path;
    return path;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Outside a scene only the object's own flag changes; m_activeInHierarchy is left as it was.
    if (m_scene) m_scene->GetWorld().RefreshActivation(*this);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    std::size_t slash = name.find('/');
    // Without a slash the count is npos, which makes the head the whole name. "a/b" gives head "a"
    // and leaves "b" for the recursion.
    std::string_view head = name.substr(0, slash);
    for (const auto& child : m_children) {
        if (child->m_name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // A dead end does not stop the search: if two children are named "a" and the first has no
        // "b", the second is tried.
        if (SceneObject* deeper = child->FindChild(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

SceneObject* SceneObject::FindInDescendants(std::string_view name) const {
    for (const auto& child : m_children) {
        if (child->m_name == name) return child.get();
        // The search is depth first, so a match deep under the first child wins over a direct
        // second child. Names are compared whole; a slash has no special meaning here.
        if (SceneObject* found = child->FindInDescendants(name)) return found;
    }
    return nullptr;
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    // Starts at the object itself, so it counts as its own child. SetParent relies on this to
    // refuse an object as its own parent.
    for (const SceneObject* p = this; p != nullptr; p = p->m_parent)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::DestroyChildren() {
    if (m_scene) m_scene->GetWorld().DestroyChildren(*this);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    ForEachInHierarchy([scene](SceneObject& o) { o.m_scene = scene; });
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // These are derived through the parent chain, so they must be read before m_parent changes.
    const Vec3 worldPosition = m_transform.Position();
    const Quat worldRotation = m_transform.Rotation();
    const Vec3 worldScale = m_transform.LossyScale();
    SceneObject* const previousParent = m_parent;

    // Take ownership out of the old place.
    std::unique_ptr<SceneObject> self;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.rbegin(), siblings.rend(), [this](auto& p) { return p.get() == this; });
        self = std::move(*it);
        // A reverse iterator's base lies one past its element, so the base of the next one is the
        // element itself. Ownership has already moved into self, so the erase removes only an
        // empty pointer.
        siblings.erase(std::next(it).base());
        m_parent->ChildrenChanged();
    } else if (m_scene) {
        self = m_scene->TakeRoot(*this);
    }
    if (!self) return;  // a detached root cannot be re-parented through itself: its owner holds it

    // A parent brings its own scene, which may be null; a move to the root keeps the current one.
    Scene* newScene = parent ? parent->m_scene : m_scene;
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(std::move(self));
        parent->ChildrenChanged();
    } else if (newScene) {
        newScene->AddRoot(std::move(self));
    }
    if (newScene != m_scene) SetSceneRecursive(newScene);

    if (keepWorldPose) {
        m_transform.SetPosition(worldPosition);
        m_transform.SetRotation(worldRotation);
        Vec3 parentScale = parent ? parent->m_transform.LossyScale() : Vec3(1.0f);
        // m_parent is already the new one, so these setters convert through it. World scale 2
        // under a parent of scale 4 gives local scale 0.5; the lower bound avoids a division by
        // zero when a parent axis is scaled to 0.
        m_transform.SetLocalScale(worldScale / glm::max(parentScale, Vec3(1e-6f)));
    } else {
        m_transform.MarkDirty();
        // Writes back the same local pose to drop the cached world values, which still belong to
        // the old parent.
        m_transform.SetLocalPose(m_transform.LocalPosition(), m_transform.LocalRotation());
    }
    if (m_scene) m_scene->GetWorld().RefreshActivation(*this);
    NotifyPlaceChanged(previousParent);
}

void SceneObject::NotifyPlaceChanged(SceneObject* previousParent) {
    // Indexing with a fresh size check keeps the loop valid if a callback adds a component and the
    // vector reallocates.
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (Component* c = m_components[i].get(); c->IsAlive()) c->OnHierarchyPlaceChanged(previousParent);
}

int SceneObject::SiblingIndex() const {
    const auto* siblings = m_parent ? &m_parent->m_children : (m_scene ? &m_scene->m_roots : nullptr);
    // An object in no list reports 0, the same as a first sibling.
    if (!siblings) return 0;
    auto it = std::find_if(siblings->begin(), siblings->end(), [this](auto& p) { return p.get() == this; });
    return it == siblings->end() ? 0 : static_cast<int>(it - siblings->begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto move = [this, index](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        if (it == list.end()) return;
        auto self = std::move(*it);
        list.erase(it);
        // Clamped after the removal, so the index counts positions among the other siblings: with
        // four in the list, index 10 becomes 3, the end.
        std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    };
    if (m_parent) {
        move(m_parent->m_children);
        m_parent->ChildrenChanged();
    } else if (m_scene) {
        move(m_scene->m_roots);
        m_scene->RootsChanged();
    }
    // A pure reorder passes the current parent as the previous one. Components are told even if
    // the index did not change.
    NotifyPlaceChanged(m_parent);
}

// The huge index is clamped to the end of the list.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before the world hears of it, so OnAttached sees
    // it in place. Both AddComponent forms fill m_hookFlags before they call this.
    raw->m_object = this;
    m_components.push_back(std::move(component));
    if (m_scene) m_scene->GetWorld().OnAttached(*raw);
    return raw;
}

}  // namespace engine
