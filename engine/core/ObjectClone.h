#pragma once
// Clones a live object tree through the field registry: every reflected field is copied as it stands
// (no text in between, so rotations, colours and infinities come out exactly), and references that point
// into the cloned tree are pointed at the clones; references outside it keep their targets. The clone is
// placed inside a world batch: its hooks run once the whole tree and its references are set.
#include <functional>

namespace engine {

class Scene;
class SceneObject;
class World;

// Under `parent`, or at the root of `scene` (default: the active scene) where it takes the original's
// world pose. `beforeWake` may still move the clone before any hook runs. Throws a ContentError naming the
// object when a component cannot be created (nothing is left placed then).
SceneObject& CloneObjectTree(World& world, const SceneObject& original, SceneObject* parent, Scene* scene,
                             const std::function<void(SceneObject& clone)>& beforeWake = {});

}  // namespace engine
