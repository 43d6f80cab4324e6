#pragma once
// A live object tree written in the template format, for cloning. Every field goes through the
// registry; live references are written as pointers, which the builder maps to the clone's own objects.
#include "engine/reflect/TypeInfo.h"

#include <vector>

namespace engine {

class Object;
class SceneObject;

struct ObjectSnapshot {
    Json root;
    std::vector<Object*> originals;            // objects and components, in the builder's creation order
    std::vector<const SceneObject*> objects;   // the objects alone, in the same order
};

ObjectSnapshot SnapshotObjectTree(const SceneObject& root);

}  // namespace engine
