/*
 * Builds coloured spheres and boxes in the current world through one shared template, which the
 * public functions call with their mesh shape and matching collider type. A world must be current
 * when they are called.
 */
#include "framework/HelperDebug.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace KorvaKit::Utilities::Helper {

namespace {
template <typename ColliderType>
engine::SceneObject& CreatePrimitive(const std::string& name, engine::MeshShape shape, engine::Vec3 pos,
                                     engine::Vec3 size, engine::Color color, engine::Transform* parent,
                                     bool removeCollider) {
    engine::World& world = engine::World::Current();
    engine::SceneObject& object = world.CreateObject(name, parent ? &parent->Object() : nullptr);
    // The parent is already set at creation, so this world position holds whatever the parent's
    // own pose is. The size is a local scale and is multiplied by the parent's: size 2 under a
    // parent scaled by 3 appears 6 units wide.
    object.GetTransform().SetPosition(pos);
    object.GetTransform().SetLocalScale(size);
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(shape);
    renderer->SetColor(color);
    auto* collider = object.AddComponent<ColliderType>();
    // The collider is added in either case and merely disabled here, so it stays on the object and
    // can be enabled later.
    if (removeCollider) collider->SetEnabled(false);
    return object;
}
}  // namespace

engine::SceneObject& CreateDebugSphere(engine::Vec3 pos, float size, engine::Color color, engine::Transform* parent,
                                       bool removeCollider) {
    return CreatePrimitive<engine::SphereCollider>("Sphere", engine::MeshShape::Sphere, pos, engine::Vec3(size), color,
                                                   parent, removeCollider);
}

engine::SceneObject& CreateDebugCube(engine::Vec3 pos, float size, engine::Color color, engine::Transform* parent,
                                     bool removeCollider) {
    // Wrapping the size in a Vec3 selects the overload below; passing the float itself would call
    // this function again without end.
    return CreateDebugCube(pos, engine::Vec3(size), color, parent, removeCollider);
}

engine::SceneObject& CreateDebugCube(engine::Vec3 pos, engine::Vec3 size, engine::Color color, engine::Transform* parent,
                                     bool removeCollider) {
    return CreatePrimitive<engine::BoxCollider>("Cube", engine::MeshShape::Box, pos, size, color, parent,
                                                removeCollider);
}

}  // namespace KorvaKit::Utilities::Helper
