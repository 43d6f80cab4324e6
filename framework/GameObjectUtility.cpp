/*
 * Three ways to name the source, a template, a key or a live object, all end in the asset system's
 * Instantiate. A null parent transform is passed on as a null parent object.
 */
#include "framework/GameObjectUtility.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"

namespace KorvaKit::Utilities::GameObjectUtility {

namespace {
engine::SceneObject* ParentObject(engine::Transform* parentTransform) {
    return parentTransform ? &parentTransform->Object() : nullptr;
}
}  // namespace

engine::SceneObject* InstantiatePrefab(const engine::ObjectTemplate& prefab, engine::Transform* parentTransform) {
    engine::Placement placement;
    placement.parent = ParentObject(parentTransform);
    return engine::Assets().Instantiate(prefab, placement);
}

engine::SceneObject* InstantiatePrefab(const std::string& templateKey, engine::Transform* parentTransform) {
    return engine::Assets().Instantiate(templateKey, ParentObject(parentTransform));
}

engine::SceneObject* InstantiatePrefab(const engine::SceneObject& prefab, engine::Transform* parentTransform) {
    engine::SceneObject* copy = engine::Assets().Instantiate(prefab, ParentObject(parentTransform));
    if (!copy) return nullptr;
    const engine::Transform& source = prefab.GetTransform();
    engine::Transform& t = copy->GetTransform();
    // Local values are copied, so the new parent moves the result: a source at local (1, 0, 0)
    // under an unrotated, unscaled parent at (10, 0, 0) ends up at world (11, 0, 0).
    t.SetLocalPosition(source.LocalPosition());
    t.SetLocalRotation(source.LocalRotation());
    t.SetLocalScale(source.LocalScale());
    return copy;
}

}  // namespace KorvaKit::Utilities::GameObjectUtility
