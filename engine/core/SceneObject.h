#pragma once
// SceneObject: a named node of a scene with a transform, a tag, a physics layer, an active flag, child
// objects and components. Objects own their children and components.
#include "engine/core/Component.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class World;

class SceneObject : public Object {
    DORVANE_OBJECT(SceneObject, Object)

public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    // identity
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    // "Root/Child/Grandchild"
    std::string Path() const;

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    // activity
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // hierarchy
    SceneObject* Parent() const { return m_parent; }
    // The live list of children (see ObjectList: changing it while iterating stops the game).
    ObjectList Children() const { return ObjectList(m_children, m_childGeneration, {"children of object", &m_name}); }
    std::size_t ChildCount() const { return m_children.size(); }
    SceneObject* Child(std::size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
    SceneObject* FindChild(std::string_view name) const;   // direct child; "a/b" walks down
    SceneObject* FindInDescendants(std::string_view name) const;
    SceneObject* Root();
    // Moves this object under `parent` (null: to the scene root). Keeps the world pose unless asked not to.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const SceneObject& ancestor) const;
    // Destroys every child at once, as DestroyImmediate would each (hooks now, memory at the end of the
    // frame), in one pass over the list: a list screen clears its cells this way before refilling them.
    void DestroyChildren();

    Scene* GetScene() const { return m_scene; }
    World& GetWorld() const;

    // components
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        raw->m_hookFlags = ComponentHooks<T>::Flags();
        Attach(std::move(component));
        return raw;
    }
    // Adds a component created from its type info (content loading). The world runs its hooks.
    Component* AddComponent(std::unique_ptr<Component> component) {
        component->m_hookFlags = component->GetType().userFlags;
        return Attach(std::move(component));
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o != nullptr; o = o->m_parent) {
            if (!includeInactive && !o->m_activeInHierarchy) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }

    // Visits this object and every descendant, depth first, parents before children.
    template <typename F>
    void ForEachInHierarchy(F&& visit) {
        visit(*this);
        for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->ForEachInHierarchy(visit);
    }

    bool DestroyRequested() const { return m_destroyRequested; }

private:
    friend class World;
    friend class Scene;

    Component* Attach(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
        for (const auto& child : m_children) child->CollectInChildren<T>(out, includeInactive);
    }
    void ChildrenChanged() { ++m_childGeneration; }
    void NotifyPlaceChanged(SceneObject* previousParent);
    void SetSceneRecursive(Scene* scene);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // true once placed in a loaded scene and active up the chain
    bool m_destroyRequested = false;
    Transform m_transform{*this};
    SceneObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::uint64_t m_childGeneration = 0;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <typename T>
T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_object->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/RefCodec.h"  // Ref<T> fields of every component header read through it
