/*
 * Copies a live object tree in two passes. TreeCloner goes depth first: it builds each object
 * detached, copies its component fields, places it and then clones its children under it, while
 * CloneMap records which copy belongs to which original. References are remapped only when the
 * whole tree exists. CloneObjectTree wraps this in a world batch and removes the partial tree if
 * anything throws.
 */
#include "engine/core/ObjectClone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/ContentError.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

class CloneMap final : public ObjectRemap {
public:
    Object* Map(Object* original) const override {
        auto it = clones.find(original);
        // An object outside the cloned tree maps to itself, so references to it keep their target.
        return it == clones.end() ? original : it->second;
    }
    std::unordered_map<const Object*, Object*> clones;
};

class TreeCloner {
public:
    explicit TreeCloner(World& target) : world(target) {}

    SceneObject& Clone(const SceneObject& original, SceneObject* parent, Scene* scene) {
        auto owned = std::make_unique<SceneObject>(original.Name());
        SceneObject& object = *owned;
        object.SetTag(original.Tag());
        object.SetLayer(original.Layer());
        object.SetActive(original.ActiveSelf());  // detached: only the flag changes
        const Transform& pose = original.GetTransform();
        object.GetTransform().SetLocalPose(pose.LocalPosition(), pose.LocalRotation());
        object.GetTransform().SetLocalScale(pose.LocalScale());
        map.clones[&original] = &object;

        for (const auto& component : original.Components()) {
            if (!component->IsAlive()) continue;
            const TypeInfo& type = component->GetType();
            std::unique_ptr<Object> made = type.Create();
            auto* created = dynamic_cast<Component*>(made.get());
            if (!created) throw ContentError("", original.Path(), type.Name(), "cannot be cloned: the type cannot be created");
            // Released only after the cast succeeded; on the throw above, made still owns the
            // object and frees it.
            made.release();
            Component* attached = object.AddComponent(std::unique_ptr<Component>(created));
            // The cast to void* gives the address of the most derived object, which matches the
            // concrete type that GetType reports.
            type.CopyFields(dynamic_cast<void*>(attached), dynamic_cast<const void*>(component.get()));
            // New components start enabled, so only the disabled state needs carrying over.
            if (!component->Enabled()) attached->SetEnabled(false);
            map.clones[component.get()] = attached;
            copied.push_back(attached);
        }

        // Listed before the clone is placed: cloning an object under itself must not clone the clone.
        std::vector<const SceneObject*> children;
        children.reserve(original.ChildCount());
        for (const SceneObject* child : original.Children())
            if (child->IsAlive()) children.push_back(child);

        SceneObject& placed = world.Place(std::move(owned), parent, scene);
        // Set before the children are cloned, so a failure deeper down can still remove everything
        // placed so far.
        if (!root) root = &placed;
        for (const SceneObject* child : children) Clone(*child, &placed, nullptr);
        return placed;
    }

    void RemapReferences() const {
        // Needs the full map: a parent's reference to its child cannot be mapped while the parent
        // is being copied, as the child has no clone yet.
        for (Component* component : copied) component->GetType().RemapFields(dynamic_cast<void*>(component), map);
    }

    SceneObject* root = nullptr;

private:
    World& world;
    CloneMap map;
    std::vector<Component*> copied;
};

}  // namespace

SceneObject& CloneObjectTree(World& world, const SceneObject& original, SceneObject* parent, Scene* scene,
                             const std::function<void(SceneObject& clone)>& beforeWake) {
    TreeCloner cloner(world);
    world.BeginBatch();
    try {
        SceneObject& clone = cloner.Clone(original, parent, scene);
        cloner.RemapReferences();
        if (!parent) {
            const Transform& from = original.GetTransform();
            // Clone copied the local pose, which differs from the world pose if the original has a
            // parent. With an unrotated, unscaled parent at x=10 and local x=2, the clone would
            // land at 2 instead of 12.
            clone.GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
            clone.GetTransform().SetLocalScale(from.LossyScale());
        }
        if (beforeWake) beforeWake(clone);
    } catch (...) {
        // Destroyed before the batch ends, so no half-built tree is left when it closes.
        if (cloner.root) world.DestroyImmediate(*cloner.root);
        world.EndBatch();
        throw;
    }
    world.EndBatch();
    return *cloner.root;
}

}  // namespace engine
