#pragma once
// Creates copies of object templates (and of live objects used as templates) under a parent, keeping
// the source's local pose relative to the new parent.
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace KorvaKit::Utilities::GameObjectUtility {

// Null (with the asset system's error logged) when the template cannot be instantiated.
engine::SceneObject* InstantiatePrefab(const engine::ObjectTemplate& prefab, engine::Transform* parentTransform);
engine::SceneObject* InstantiatePrefab(const std::string& templateKey, engine::Transform* parentTransform);
engine::SceneObject* InstantiatePrefab(const engine::SceneObject& prefab, engine::Transform* parentTransform);
// A component of a template object: the copy's matching component.
template <typename T>
    requires std::is_base_of_v<engine::Component, T>
T* InstantiatePrefab(const T& prefab, engine::Transform* parentTransform) {
    engine::SceneObject* copy = InstantiatePrefab(prefab.GetObject(), parentTransform);
    if (!copy) return nullptr;
    const auto& originals = prefab.GetObject().Components();
    for (std::size_t i = 0; i < originals.size() && i < copy->Components().size(); ++i)
        if (originals[i].get() == &prefab) return dynamic_cast<T*>(copy->Components()[i].get());
    return copy->GetComponent<T>();
}

}  // namespace KorvaKit::Utilities::GameObjectUtility
