/*
 * Writes a live object tree as JSON that ObjectBuilder can read, collecting pointers to what it
 * wrote. The walk takes an object, its live components, then its children, the same order in which
 * ObjectBuilder fills Created(), so originals lines up with it after a rebuild.
 */
#include "engine/assets/ObjectSnapshot.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

Json Write(const SceneObject& object, ObjectSnapshot& out) {
    out.originals.push_back(const_cast<SceneObject*>(&object));
    out.objects.push_back(&object);
    Json node = {{"name", object.Name()}, {"tag", object.Tag()}, {"layer", object.Layer()}, {"active", object.ActiveSelf()}};
    Json components = Json::array();
    for (const auto& component : object.Components()) {
        if (!component->IsAlive()) continue;
        out.originals.push_back(component.get());
        const TypeInfo& type = component->GetType();
        Json fields = type.WriteFields(dynamic_cast<const void*>(component.get()));
        fields["$type"] = type.Name();
        // Written only when off, since ObjectBuilder takes a missing $enabled as true.
        if (!component->Enabled()) fields["$enabled"] = false;
        components.push_back(std::move(fields));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    // A dead child is left out together with everything below it.
    for (const SceneObject* child : object.Children())
        if (child->IsAlive()) children.push_back(Write(*child, out));
    node["children"] = std::move(children);
    return node;
}

}  // namespace

ObjectSnapshot SnapshotObjectTree(const SceneObject& root) {
    ObjectSnapshot snapshot;
    snapshot.root = Write(root, snapshot);
    return snapshot;
}

}  // namespace engine
